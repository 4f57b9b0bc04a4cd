/*
 * Parses an AnsiString as a 32-bit int: decimal with an optional sign, or hexadecimal after a '$',
 * 'x', 'X' or '0x' prefix. Only leading spaces are skipped; trailing spaces, a sign before or
 * after a hex prefix, or any other stray character raise EConvertError through throwNotAnInteger.
 */
#include "SysUtils.h"

#include <cstdint>
#include <string>

namespace {

// The message quotes the whole text as given, leading blanks included.
[[noreturn]] void throwNotAnInteger(const AnsiString &text) {
    // Built from std::string so embedded NULs and control characters survive.
    std::string message = "'";
    message += text.str();
    message += "' is not a valid integer value";
    throw EConvertError(AnsiString(std::move(message)));
}

// Value of one hex digit in either case, or -1 so the caller rejects the character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int StrToInt(const AnsiString &text) {
    const std::string &s = text.str();
    const std::size_t end = s.size();
    std::size_t at = 0;
    while (at < end && s[at] == ' ') ++at;
    if (at == end) throwNotAnInteger(text);

    bool hex = false;
    if (s[at] == '$' || s[at] == 'x' || s[at] == 'X') {
        hex = true;
        at += 1;
    } else if (s[at] == '0' && at + 1 < end && (s[at + 1] == 'x' || s[at + 1] == 'X')) {
        hex = true;
        at += 2;
    }

    if (hex) {
        // Any 32-bit pattern is accepted: $80000000..$FFFFFFFF are read as
        // the two's complement negatives, so every int round-trips through hex.
        if (at == end) throwNotAnInteger(text);
        std::uint32_t value = 0;
        for (; at < end; ++at) {
            const int digit = hexDigit(s[at]);
            // Checked before the shift: a value above 0x0FFFFFFF would lose its top bits, so a
            // ninth significant digit is rejected, while leading zeros such as $000000001 still
            // pass.
            if (digit < 0 || value > 0x0FFFFFFFu) throwNotAnInteger(text);
            value = (value << 4) | static_cast<std::uint32_t>(digit);
        }
        return static_cast<int>(value);
    }

    bool negative = false;
    if (s[at] == '+' || s[at] == '-') {
        negative = s[at] == '-';
        ++at;
    }
    if (at == end) throwNotAnInteger(text);

    // One more than INT_MAX is allowed through for the negative side.
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    std::uint32_t magnitude = 0;
    for (; at < end; ++at) {
        if (!isDecimalDigit(s[at])) throwNotAnInteger(text);
        const auto digit = static_cast<std::uint32_t>(s[at] - '0');
        // Tests magnitude*10+digit <= limit without overflowing: for "-2147483648" at the last
        // digit, (2147483648-8)/10 = 214748364 passes, while for "2147483648" (2147483647-8)/10 =
        // 214748363 fails.
        if (magnitude > (limit - digit) / 10) throwNotAnInteger(text);
        magnitude = magnitude * 10 + digit;
    }
    // For "-2147483648", 0u - 2147483648u is 2147483648u, which is read back as INT_MIN.
    if (negative) return static_cast<int>(0u - magnitude);
    return static_cast<int>(magnitude);
}
