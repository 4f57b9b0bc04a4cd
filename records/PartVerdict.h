#pragma once

#include <string>
#include <vector>

#include "Limits.h"

// The verdict on a complete part: PASS when its roundness is within the
// tolerance and every diameter lies within the size limits, each judged only
// when set, exactly in gauge steps (a value on its limit passes); else FAIL
// with the checks that failed. A part still being measured, or one with no
// limit set, gets no verdict.
class PartVerdict {
public:
    enum class Check { Roundness, SizeMin, SizeMax };
    // One failed check with the figures that say why, as the records write them.
    struct Reason {
        Check check = Check::Roundness;
        std::string value;  // the part's: roundness "0.00560" or diameter "14.9312"
        std::string limit;  // the limit it breaks: "0.00500" or "14.9300"
        int angleDeg = 0;   // where the diameter lies (6 … 180°); 0 for the roundness
    };

    // No verdict.
    PartVerdict() = default;
    // digits: the gauge digits of the accepted readings, in order.
    PartVerdict(const std::vector<int> &digits, bool complete, const Limits &limits);

    // "PASS", "FAIL" or empty (no verdict).
    const std::string &Verdict() const { return verdict_; }
    bool Failed() const { return !reasons_.empty(); }
    // In the order roundness, smallest diameter, largest diameter; for the
    // size, the diameter furthest beyond the limit (the first such on a tie).
    const std::vector<Reason> &Reasons() const { return reasons_; }
    // The column reasons of parts.csv: "roundness;size_max"; empty for a pass.
    std::string Codes() const;
    // The headless logger's words: "PASS", "FAIL (diameter 14.9312 > 14.9300
    // at 42°)", several failures joined by "; "; empty without a verdict.
    std::string LogText() const;

    static const char *Code(Check check);

private:
    std::string verdict_;
    std::vector<Reason> reasons_;
};
