#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "StageAnalysis.h"

// The figures of a stage as one JSON object, for the quality engineer's
// scripts: numbers in mm as JSON numbers, null where a figure cannot be given
// (the reason in the characteristic's "notes", in English).
class ProcessJson {
public:
    struct Stage {
        std::string records;  // the folder
        int number = 1;
        long firstPart = 0;
        std::string started, reason;
    };

    static void Write(std::ostream &out, const Stage &stage, const StageAnalysis &analysis);
    // A JSON string; bytes that are no UTF-8 (a Latin-1 reason, a torn
    // character) become \ufffd each, so the output is valid whatever the
    // records hold.
    static std::string String(const std::string &text);
    static std::string Number(std::optional<long double> value);
};
