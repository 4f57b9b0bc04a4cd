#pragma once

#include <string>

#include "Failure.h"

// A roundness tolerance in mm, held as the exact decimal the user gave, so
// that a part is judged without binary rounding.
class Tolerance {
public:
    Tolerance() = default;

    // Reads "0.0025", ".003" or "0,0025"; empty text is no tolerance. Returns
    // false with the reason for anything else, including values that are not
    // positive or not below 0.1 mm.
    static bool Parse(const std::string &text, Tolerance &out, Failure &why);

    bool IsSet() const { return set_; }
    // The value as a plain decimal with '.', or empty when not set.
    std::string Text() const;
    // True when a roundness of n × 0.00001 mm lies within the tolerance.
    bool Passes(long long roundnessHundredThousandths) const;

private:
    bool set_ = false;
    long long numerator_ = 0;  // value = numerator_ / 10^decimals_
    int decimals_ = 0;
};
