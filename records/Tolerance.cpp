#include "Tolerance.h"

#include <cctype>

namespace {
constexpr int kMaxDecimals = 12;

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

bool Tolerance::Parse(const std::string &input, Tolerance &out, Failure &why) {
    const std::string text = Trimmed(input);
    if (text.empty()) {
        out = Tolerance();
        return true;
    }
    long long whole = 0, fraction = 0;
    int decimals = 0, wholeDigits = 0;
    bool point = false;
    for (char c : text) {
        if ((c == '.' || c == ',') && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (point) {
                if (decimals == kMaxDecimals) {
                    why = Failure(Failure::Code::ToleranceTooManyDecimals, {text});
                    return false;
                }
                fraction = fraction * 10 + (c - '0');
                ++decimals;
            } else {
                if (++wholeDigits > 6) break;
                whole = whole * 10 + (c - '0');
            }
        } else {
            why = Failure(Failure::Code::ToleranceNotANumber, {text});
            return false;
        }
    }
    if (wholeDigits + decimals == 0 || wholeDigits > 6) {
        why = Failure(Failure::Code::ToleranceNotANumber, {text});
        return false;
    }
    const long long numerator = whole * Power10(decimals) + fraction;
    // Below 0.1 mm: numerator / 10^decimals < 1 / 10
    if (numerator <= 0 || numerator * 10 >= Power10(decimals)) {
        why = Failure(Failure::Code::ToleranceOutOfRange, {text});
        return false;
    }
    out.set_ = true;
    out.numerator_ = numerator;
    out.decimals_ = decimals;
    return true;
}

std::string Tolerance::Text() const {
    if (!set_) return "";
    std::string digits = std::to_string(numerator_);
    if (static_cast<int>(digits.size()) <= decimals_)
        digits.insert(0, static_cast<std::size_t>(decimals_) + 1 - digits.size(), '0');
    const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals_);
    digits = digits.substr(0, whole) + '.' + digits.substr(whole);
    while (digits.back() == '0') digits.pop_back();
    return digits;
}

bool Tolerance::Passes(long long roundnessHundredThousandths) const {
    if (!set_) return true;
    // r / 10^5 <= n / 10^d  <=>  r × 10^d <= n × 10^5, both below 2^63 here.
    return roundnessHundredThousandths * Power10(decimals_) <= numerator_ * 100000;
}
