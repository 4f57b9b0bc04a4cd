/*
 * Table tests for StrToInt and IntToStr. Valid texts cover signs, leading spaces, leading zeros
 * that keep a number decimal, and the 32-bit limits. They also cover hex written with $, x, X, 0x
 * or 0X, which takes no sign and maps any 32-bit pattern to an int through two's complement. Every
 * invalid text must raise EConvertError with a message that quotes the whole text byte for byte,
 * tabs, line ends and NULs included. Test names print each text through quoted so that such bytes
 * stay readable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <string_view>

#include "SysUtils.h"

using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

// Quoted, with every byte outside printable ASCII as \xNN, so that the
// test names stay on one line.
std::string quoted(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char ch : text) {
        // Read as unsigned char so that bytes of 0x80 and above fail the printable test and index
        // hex with their own value, not a negative one.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            // The high nibble, then the low one: a tab, 0x09, becomes \x09.
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out + "\"";
}

struct ValidCase {
    std::string_view text;
    int expected;
};

const ValidCase kValid[] = {
    {"0", 0},
    {"7", 7},
    {"-0", 0},
    {"+0", 0},
    {"+42", 42},
    {"-42", -42},
    {"007", 7},  // a leading zero keeps it decimal
    {"010", 10},
    {"   12", 12},
    {" -3", -3},
    {"2147483647", INT_MAX},
    {"-2147483648", INT_MIN},
    {"0000000000002147483647", INT_MAX},
    {"$1F", 31},
    {"x1F", 31},
    {"X1f", 31},
    {"0x1F", 31},
    {"0X1f", 31},
    {"  $ff", 255},
    {"$0", 0},
    {"0x0", 0},
    {"$AbCdEf", 0xABCDEF},
    {"$7FFFFFFF", INT_MAX},
    // Hex takes any 32-bit pattern; the top half is two's complement.
    {"$80000000", INT_MIN},
    {"$FFFFFFFF", -1},
    {"0xfffffffe", -2},
    {"$000000000FF", 255},
};

void PrintTo(const ValidCase &c, std::ostream *os) { *os << quoted(c.text); }

class StrToIntValid : public testing::TestWithParam<ValidCase> {};

TEST_P(StrToIntValid, Converts) {
    const ValidCase &c = GetParam();
    EXPECT_EQ(StrToInt(AnsiString(c.text)), c.expected) << quoted(c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, StrToIntValid, testing::ValuesIn(kValid));

struct InvalidCase {
    std::string_view text;
};

void PrintTo(const InvalidCase &c, std::ostream *os) { *os << quoted(c.text); }

// The sv literals keep embedded NUL bytes as part of the text. "\0" "1"sv is split into two
// literals so that it reads as NUL then the digit 1, not as one octal escape \01.
const InvalidCase kInvalid[] = {
    {""sv},
    {"   "sv},
    {"+"sv},
    {"-"sv},
    {" - 1"sv},
    {"$"sv},
    {"x"sv},
    {"X"sv},
    {"0x"sv},
    {"0X"sv},
    {"\t1"sv},
    {"\n1"sv},
    {"1 "sv},
    {"1 2"sv},
    {"1\r\n"sv},
    {"1\n"sv},
    {"1\0"sv},
    {"\0"
     "1"sv},
    {"1.0"sv},
    {"1,0"sv},
    {"1e3"sv},
    {"--1"sv},
    {"+-1"sv},
    {"-+1"sv},
    {"++1"sv},
    {"-$1F"sv},  // hex takes no sign
    {"+0x1"sv},
    {"$-1"sv},
    {"$ 1"sv},
    {"0x 1"sv},
    {"$1G"sv},
    {"0xg"sv},
    {"0b1"sv},
    {"00x1"sv},
    {"$$1"sv},
    {"0$1"sv},
    {"abc"sv},
    {"A"sv},
    {"1A"sv},
    {"\xEF\xBC\x91"sv},  // a fullwidth digit one
    {"2147483648"sv},
    {"-2147483649"sv},
    {"4294967296"sv},
    {"99999999999999999999"sv},
    {"-99999999999999999999"sv},
    {"$100000000"sv},
    {"0x1FFFFFFFF"sv},
    {"$FFFFFFFFFFFFFFFFF"sv},
};

class StrToIntInvalid : public testing::TestWithParam<InvalidCase> {};

TEST_P(StrToIntInvalid, RaisesWithTheWholeText) {
    // Copied into std::string so the text, NULs included, passes whole to AnsiString and into the
    // expected message.
    const std::string text(GetParam().text);
    try {
        const int value = StrToInt(AnsiString(text));
        ADD_FAILURE() << "accepted " << quoted(text) << " as " << value;
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message().str(), "'" + text + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StrToIntInvalid, testing::ValuesIn(kInvalid));

TEST(StrToIntMessage, KeepsControlCharactersAndNulsByteForByte) {
    try {
        // The s suffix keeps the NUL and the bytes after it; a plain C literal would end at the
        // NUL.
        StrToInt(AnsiString("\t1\0\r\n"s));
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message().str(), "'\t1\0\r\n' is not a valid integer value"s);
        // what() returns a C string, so it stops at the first NUL, while Message() keeps every
        // byte.
        EXPECT_STREQ(e.what(), "'\t1");
    }
}

struct IntToStrCase {
    long long value;
    const char *expected;
};

// LLONG_MIN is the one value here whose magnitude does not fit in long long.
const IntToStrCase kIntToStr[] = {
    {0, "0"},
    {7, "7"},
    {-1, "-1"},
    {INT_MAX, "2147483647"},
    {INT_MIN, "-2147483648"},
    {LLONG_MIN, "-9223372036854775808"},
};

void PrintTo(const IntToStrCase &c, std::ostream *os) { *os << c.value; }

class IntToStrTable : public testing::TestWithParam<IntToStrCase> {};

TEST_P(IntToStrTable, WritesPlainDecimal) { EXPECT_EQ(IntToStr(GetParam().value).str(), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, IntToStrTable, testing::ValuesIn(kIntToStr));

}  // namespace
