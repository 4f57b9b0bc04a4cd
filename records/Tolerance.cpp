/*
 * Turns tolerance text into an exact decimal numerator_ / 10^decimals_, writes it back as text,
 * and judges roundness with integer arithmetic only. Read does the parsing; Parse turns its
 * Problem into a Failure carrying the trimmed text. Text and Passes rely on Read's rules: a set
 * value is above 0, below 0.1, and has at most kMaxDecimals decimals.
 */
#include "Tolerance.h"

#include <cctype>

namespace {

// Only called with counts up to kMaxDecimals, so at most 100000 here.
long long Power10(int n) {
    long long p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

std::string Trimmed(const std::string &text) {
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}
}  // namespace

Tolerance::Problem Tolerance::Read(const std::string &input, Tolerance &out) {
    std::string text = Trimmed(input);
    if (text.empty()) {
        out = Tolerance();
        return Problem::None;
    }
    // Zeros at the end of the decimals say nothing: 0.002500 is 0.0025.
    if (text.find_first_of(".,") != std::string::npos)
        while (text.back() == '0') text.pop_back();
    long long whole = 0, fraction = 0;
    int decimals = 0, wholeDigits = 0;
    bool point = false;
    for (char c : text) {
        // Only the first '.' or ',' is the point. A second one falls to the else, so "0.0.1" is
        // NotANumber.
        if ((c == '.' || c == ',') && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (point) {
                // Counted after the trailing zeros are dropped, so "0.002500" has 4 decimals and
                // passes, while "0.000001" has 6 and fails.
                if (decimals == kMaxDecimals) return Problem::TooManyDecimals;
                fraction = fraction * 10 + (c - '0');
                ++decimals;
            } else {
                // Stops at the seventh whole digit; the check below then says NotANumber, which
                // keeps whole small.
                if (++wholeDigits > 6) break;
                whole = whole * 10 + (c - '0');
            }
        } else {
            return Problem::NotANumber;
        }
    }
    // A lone "." or "," leaves no digits at all.
    if (wholeDigits + decimals == 0 || wholeDigits > 6) return Problem::NotANumber;
    const long long numerator = whole * Power10(decimals) + fraction;
    // Below 0.1 mm: numerator / 10^decimals < 1 / 10
    if (numerator <= 0 || numerator * 10 >= Power10(decimals)) return Problem::OutOfRange;
    // out changes only here or on empty text; on any problem it stays as it was.
    out.set_ = true;
    out.numerator_ = numerator;
    out.decimals_ = decimals;
    return Problem::None;
}

bool Tolerance::Parse(const std::string &input, Tolerance &out, Failure &why) {
    // Trimmed here as well so the failure quotes the text without its spaces.
    const std::string text = Trimmed(input);
    switch (Read(text, out)) {
        case Problem::None: return true;
        case Problem::NotANumber: why = Failure(Failure::Code::ToleranceNotANumber, {text}); break;
        case Problem::TooManyDecimals: why = Failure(Failure::Code::ToleranceTooManyDecimals, {text}); break;
        case Problem::OutOfRange: why = Failure(Failure::Code::ToleranceOutOfRange, {text}); break;
    }
    return false;
}

std::string Tolerance::Text() const { return Text(0); }

std::string Tolerance::Text(int atLeastDecimals) const {
    if (!set_) return "";
    // For numerator 25 and decimals 4: "25" is padded to "00025", whole is 1, and the result is
    // "0.0025".
    std::string digits = std::to_string(numerator_);
    if (static_cast<int>(digits.size()) <= decimals_)
        digits.insert(0, static_cast<std::size_t>(decimals_) + 1 - digits.size(), '0');
    const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals_);
    digits = digits.substr(0, whole) + '.' + digits.substr(whole);
    // Above 0, so a digit other than 0 stays after the point.
    while (digits.back() == '0') digits.pop_back();
    const int decimals = static_cast<int>(digits.size() - whole - 1);
    // Text(5) of 0.0025 appends one zero: "0.00250".
    if (decimals < atLeastDecimals) digits.append(static_cast<std::size_t>(atLeastDecimals - decimals), '0');
    return digits;
}

bool Tolerance::Passes(long long roundnessHundredThousandths) const {
    // No tolerance passes every part. For 0.0025 and a roundness of 250: 250 × 10^4 = 2500000 ≤ 25
    // × 100000, so it passes.
    if (!set_) return true;
    // r / 10^5 <= n / 10^d  <=>  r × 10^d <= n × 10^5, both below 2^63 here.
    return roundnessHundredThousandths * Power10(decimals_) <= numerator_ * 100000;
}
