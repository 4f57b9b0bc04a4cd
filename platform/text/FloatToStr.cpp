#include "SysUtils.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kSignificantDigits = 15;

// Enough fraction digits for "%.*e" to print any double exactly (the longest
// exact expansion has 767 significant digits), so glibc never rounds and the
// digit after the 15th is the true one, not a rounded one.
constexpr int kExactPrecision = 767;

struct Decimal {
    std::string digits;  // d1..dn, d1 != '0', no trailing zeros
    int exponent = 0;    // value = 0.d1..dn * 10^exponent
};

// |value| rounded to 15 significant digits, a half away from zero.
Decimal roundTo15Digits(double magnitude) {
    char buffer[kExactPrecision + 32];
    std::snprintf(buffer, sizeof buffer, "%.*e", kExactPrecision, magnitude);

    // The radix printf writes follows the global locale, which a GUI toolkit
    // may have changed; pick out the digits instead of relying on '.'.
    Decimal result;
    char next = '0';
    const char *p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (static_cast<int>(result.digits.size()) < kSignificantDigits) {
            result.digits += *p;
        } else {
            next = *p;
            break;
        }
    }
    while (*p != 'e') ++p;
    result.exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10)) + 1;

    // A tie rounds up as well: the magnitude moves away from zero.
    if (next >= '5') {
        int i = kSignificantDigits - 1;
        while (i >= 0 && result.digits[static_cast<std::size_t>(i)] == '9') {
            result.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++result.digits[static_cast<std::size_t>(i)];
        } else {
            result.digits.insert(result.digits.begin(), '1');
            result.digits.pop_back();
            ++result.exponent;
        }
    }

    const auto last = result.digits.find_last_not_of('0');
    result.digits.erase(last + 1);
    return result;
}

}  // namespace

AnsiString FloatToStr(double value, char decimalSeparator) {
    if (std::isnan(value)) return AnsiString("NAN");
    if (std::isinf(value)) return AnsiString(value < 0 ? "-INF" : "INF");
    if (value == 0) return AnsiString("0");  // also -0.0

    const Decimal d = roundTo15Digits(std::fabs(value));
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;

    std::string out;
    if (value < 0) out += '-';
    if (e >= -3 && e <= 15) {
        if (e >= 1) {
            if (n <= e) {
                out += d.digits;
                out.append(static_cast<std::size_t>(e - n), '0');
            } else {
                out.append(d.digits, 0, static_cast<std::size_t>(e));
                out += decimalSeparator;
                out.append(d.digits, static_cast<std::size_t>(e));
            }
        } else {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-e), '0');
            out += d.digits;
        }
    } else {
        out += d.digits[0];
        if (n > 1) {
            out += decimalSeparator;
            out.append(d.digits, 1);
        }
        out += 'E';
        out += std::to_string(e - 1);
    }
    return AnsiString(std::move(out));
}

AnsiString FloatToStr(double value) { return FloatToStr(value, DecimalSeparator()); }

char DecimalSeparator() {
    // Taken from the environment, not from the global locale, which a GUI
    // toolkit may switch after start-up.
    static const char separator = [] {
        locale_t numeric = newlocale(LC_NUMERIC_MASK, "", nullptr);
        if (numeric == nullptr) return '.';
        const char *radix = nl_langinfo_l(RADIXCHAR, numeric);
        // A multi-byte radix cannot be returned as one char; stay with '.'.
        const char c = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
        freelocale(numeric);
        return c;
    }();
    return separator;
}
