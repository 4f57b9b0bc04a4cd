#pragma once

#include <string>
#include <vector>

// The values of one characteristic in a crossed study: every part measured
// by every operator the same number of times. value(p, o, t) with the parts
// and operators in the order they were first named.
struct StudyTable {
    std::vector<std::string> parts, operators;
    int trials = 0;
    std::vector<long double> values;  // part-major, then operator, then trial

    long double &At(std::size_t part, std::size_t op, int trial) {
        return values[(part * operators.size() + op) * static_cast<std::size_t>(trials) +
                      static_cast<std::size_t>(trial)];
    }
    long double At(std::size_t part, std::size_t op, int trial) const {
        return values[(part * operators.size() + op) * static_cast<std::size_t>(trials) +
                      static_cast<std::size_t>(trial)];
    }
};
