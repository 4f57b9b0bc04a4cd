#pragma once

#include <string>

// One measurement of a study as a file gives it.
struct StudyRow {
    long line = 0;
    std::string part, op;
    int trial = 0;  // from 1
    long double value = 0;
};
