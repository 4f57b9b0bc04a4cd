#pragma once

#include <string>
#include <string_view>

// The part ID a gauge study's measurement carries in parts.csv,
// "study-4/3/B/2" (study, part, operator, trial): the row stays in the
// records with its readings, and the process leaves it out of its history,
// charts and figures.
class StudyMark {
public:
    static std::string For(long study, const std::string &part, const std::string &op, int trial);
    // "study-", a number and '/' begin the ID.
    static bool Is(std::string_view id);
};
