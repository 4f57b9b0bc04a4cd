#pragma once

#include <string>

#include "Failure.h"

// A roundness tolerance in mm, held as the exact decimal the user gave, so
// that a part is judged without binary rounding.
class Tolerance {
public:
    Tolerance() = default;

    // The records, the process view and the database keep a roundness to
    // 0.00001 mm: a tolerance finer than that could not be judged by them.
    static constexpr int kMaxDecimals = 5;

    // Why a text is no tolerance; the window words it in the user's language.
    enum class Problem { None, NotANumber, TooManyDecimals, OutOfRange };

    // Reads "0.0025", ".003" or "0,0025"; empty text is no tolerance. Anything
    // else, including values that are not positive or not below 0.1 mm, or
    // with more than kMaxDecimals decimals (zeros at the end aside), is a
    // problem and leaves out as it was.
    static Problem Read(const std::string &text, Tolerance &out);
    // The same, false with the reason as a failure code for anything else.
    static bool Parse(const std::string &text, Tolerance &out, Failure &why);

    bool IsSet() const { return set_; }
    // The value as a plain decimal with '.', or empty when not set.
    std::string Text() const;
    // The value with at least that many decimals ("0.00250" for 5), as the
    // records write a roundness; empty when not set.
    std::string Text(int atLeastDecimals) const;
    // True when a roundness of n × 0.00001 mm lies within the tolerance.
    bool Passes(long long roundnessHundredThousandths) const;

private:
    bool set_ = false;
    long long numerator_ = 0;  // value = numerator_ / 10^decimals_
    int decimals_ = 0;
};
