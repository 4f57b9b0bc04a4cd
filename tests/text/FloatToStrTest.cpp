/*
 * Table tests for FloatToStr with an explicit separator. Each case gives a double and the exact
 * text expected, and each case runs twice: once with a point, once with a comma put in place of
 * each point. The table pins down the format: at most 15 significant digits with trailing zeros
 * dropped, plain notation from 0.0001 up to 15 integer digits and E notation outside that, and
 * ties rounded away from zero. Negative zero prints with no sign, and the special values print as
 * NAN, INF and -INF.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <limits>
#include <string>

#include "SysUtils.h"

namespace {

struct FloatCase {
    const char *what;
    double value;
    const char *expected;
};

// Readings are stored as double, averaged and differenced in long double and
// the result stored as double again.
double meanOfThree(double a, double b, double c) {
    // a is cast first, so b and c are promoted and the whole sum is taken in long double; only the
    // quotient is rounded to double, and the expected text depends on this order of steps.
    return static_cast<double>((static_cast<long double>(a) + b + c) / 3);
}
// As with meanOfThree, only the final difference is rounded to double, which gives the trailing
// digits expected for the two difference cases.
double difference(double a, double b) { return static_cast<double>(static_cast<long double>(a) - b); }

// After E the exponent has no plus sign and no leading zeros, as in 5E-5 and 1E15; a carry can
// move a value across the boundary, as 9.999999999999999e-5 printing as 0.0001 shows.
const FloatCase kCases[] = {
    {"zero", 0.0, "0"},
    {"negative zero", -0.0, "0"},
    {"one", 1.0, "1"},
    {"minus one", -1.0, "-1"},
    {"a half", 0.5, "0.5"},
    {"reading", 7.4625, "7.4625"},
    {"fraction", 123.456, "123.456"},
    {"tenth", 0.1, "0.1"},
    {"third", 1.0 / 3, "0.333333333333333"},
    {"two thirds", 2.0 / 3, "0.666666666666667"},
    {"negative fraction", -2.0 / 3, "-0.666666666666667"},
    {"mean of three readings", meanOfThree(7.4625, 7.46255, 7.46265), "7.46256666666667"},
    {"difference of readings", difference(7.465, 7.4625), "0.0024999999999995"},
    {"small difference", difference(7.46255, 7.4625), "4.99999999998835E-5"},

    // Where plain notation ends.
    {"smallest plain", 0.0001, "0.0001"},
    {"just below plain", 0.00009999, "9.999E-5"},
    {"exponent below plain", 0.00005, "5E-5"},
    {"negative exponent below plain", -0.00005, "-5E-5"},
    {"thousandth", 0.001, "0.001"},
    {"integer with zeros", 120.0, "120"},
    {"ten to the 14", 1e14, "100000000000000"},
    {"largest plain", 999999999999999.0, "999999999999999"},
    {"fifteen digits", 123456789012345.0, "123456789012345"},
    {"ten to the 15", 1e15, "1E15"},
    {"above plain", 1.5e15, "1.5E15"},
    {"twenty digits", 12345678901234567890.0, "1.23456789012346E19"},
    {"ten to the 100", 1e100, "1E100"},
    {"tiny negative", -1.5e-10, "-1.5E-10"},
    {"largest double", std::numeric_limits<double>::max(), "1.79769313486232E308"},
    {"smallest normal", std::numeric_limits<double>::min(), "2.2250738585072E-308"},
    {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},

    // Rounding that carries into a new leading digit, also across the
    // boundary between the notations.
    {"carry to ten", 9.999999999999999, "10"},
    {"carry to ten, negative", -9.999999999999999, "-10"},
    {"carry into plain", 9.999999999999999e-5, "0.0001"},
    {"carry to 10^14", 99999999999999.99, "100000000000000"},

    // Exact ties: these doubles are exactly 16 significant digits ending in
    // 5, which must round away from zero (printf's round-half-even would not).
    {"tie, integer part", 100000000000000.5, "100000000000001"},
    {"tie, negative", -100000000000000.5, "-100000000000001"},
    {"tie, odd 15th digit", 100000000000002.5, "100000000000003"},
    {"tie, exponent notation", 1000000000000005.0, "1.00000000000001E15"},
    {"tie that carries", 999999999999999.5, "1E15"},
    {"tie below one", 0.1000518798828125, "0.100051879882813"},
    {"tie, negative exponent", 1.239776611328125e-05, "1.23977661132813E-5"},

    // Exactly ...4|95... and ...4|9998...: rounding to 17 digits first would
    // make these ties and round them up.
    {"below tie 1", 9.883447461352235, "9.88344746135223"},
    {"below tie 2", 2.421072493769445, "2.42107249376944"},

    {"not a number", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"negative not a number", -std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"infinity", std::numeric_limits<double>::infinity(), "INF"},
    {"negative infinity", -std::numeric_limits<double>::infinity(), "-INF"},
};

// gtest finds this overload by argument-dependent lookup and uses it to name each parameter in
// test output, so a failure shows the case's description.
void PrintTo(const FloatCase &c, std::ostream *os) { *os << c.what; }

class FloatToStrTable : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatToStrTable, FormatsWithPoint) {
    const FloatCase &c = GetParam();
    EXPECT_EQ(FloatToStr(c.value, '.').str(), c.expected) << c.what;
}

TEST_P(FloatToStrTable, FormatsWithCommaInPlaceOfEveryPoint) {
    const FloatCase &c = GetParam();
    std::string expected = c.expected;
    // Only the separator changes; E, signs and digits stay, so 1.5E15 is expected as 1,5E15 and
    // NAN as NAN.
    for (char &ch : expected)
        if (ch == '.') ch = ',';
    EXPECT_EQ(FloatToStr(c.value, ',').str(), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, FloatToStrTable, testing::ValuesIn(kCases));

}  // namespace
