/*
 * Checks the tolerance type at its three steps: Parse (and Read) turn a written value into a
 * Tolerance or a failure code, Text writes it back in a normal form, and Passes judges a roundness
 * given as a whole number of 0.00001 mm gauge steps. Parse accepts a comma or a point, surrounding
 * spaces and a missing leading zero, and drops trailing zeros. An empty input parses to an empty
 * text, and a default Tolerance passes any value.
 */
#include <gtest/gtest.h>

#include "Tolerance.h"

TEST(ToleranceTest, ReadsPositiveDecimalsBelowATenth) {
    using Code = Failure::Code;
    // why defaults to None, so accepted cases need not name a code.
    struct Case {
        const char *input;
        bool ok;
        const char *text;
        Code why = Code::None;
    };
    // Accepted values lie strictly between 0 and 0.1. All-zero text counts as out of range even
    // with six decimals, while 0.000001 is too many decimals. Signs, exponents, doubled points and
    // an eight-digit whole number are reported as not a number.
    const Case cases[] = {
        {"0.0025", true, "0.0025"},
        {" .003 ", true, "0.003"},
        {"0,0025", true, "0.0025"},
        {"0.09999", true, "0.09999"},
        {"0.002500", true, "0.0025"},
        {"", true, ""},
        {"0.1", false, "", Code::ToleranceOutOfRange},
        {"0", false, "", Code::ToleranceOutOfRange},
        {"0.0", false, "", Code::ToleranceOutOfRange},
        {"-0.002", false, "", Code::ToleranceNotANumber},
        {"1e-3", false, "", Code::ToleranceNotANumber},
        {"abc", false, "", Code::ToleranceNotANumber},
        {".", false, "", Code::ToleranceNotANumber},
        {"0.00.1", false, "", Code::ToleranceNotANumber},
        // The records keep a roundness to 0.00001 mm: at that step and beyond.
        {"0.00001", true, "0.00001"},
        {"0,000010000", true, "0.00001"},
        {"0.00002", true, "0.00002"},
        {"0.000015", false, "", Code::ToleranceTooManyDecimals},
        {"0.0000000125", false, "", Code::ToleranceTooManyDecimals},
        {"0.0000000000001", false, "", Code::ToleranceTooManyDecimals},
        {"0.000001", false, "", Code::ToleranceTooManyDecimals},
        {"0.000000", false, "", Code::ToleranceOutOfRange},
        {"12345678", false, "", Code::ToleranceNotANumber},
    };
    for (const Case &c : cases) {
        Tolerance t;
        Failure why;
        // Both the returned flag and the failure code are checked, so a reject with the wrong
        // reason fails.
        EXPECT_EQ(Tolerance::Parse(c.input, t, why), c.ok) << c.input;
        EXPECT_EQ(why.code, c.why) << c.input;
        if (c.ok) {
            EXPECT_EQ(t.Text(), c.text) << c.input;
        } else {
            // The text as written goes with the reason, for the words.
            EXPECT_EQ(why.args.size(), 1u) << c.input;
        }
    }
}

// Text(5) pads to five decimals, so 0.05 becomes 0.05000. A value that already has five, such as
// 0.00005, is kept as written, and an empty one stays empty.
TEST(ToleranceTest, WritesAtLeastTheDecimalsOfTheRecords) {
    const std::pair<const char *, const char *> cases[] = {
        {"0.0025", "0.00250"},  {"0.002500", "0.00250"}, {".003", "0.00300"},
        {"0.00005", "0.00005"}, {"0.05", "0.05000"},     {"", ""},
    };
    for (const auto &[input, text] : cases) {
        Tolerance t;
        ASSERT_EQ(Tolerance::Read(input, t), Tolerance::Problem::None) << input;
        EXPECT_EQ(t.Text(5), text) << input;
    }
}

TEST(ToleranceTest, JudgesExactlyInGaugeSteps) {
    Tolerance t;
    Failure error;
    ASSERT_TRUE(Tolerance::Parse("0.0025", t, error));
    // 0.0025 mm is 250 steps of 0.00001 mm; 250 is at the limit and passes, 255 is above it.
    EXPECT_TRUE(t.Passes(250));   // 0.00250 <= 0.0025
    EXPECT_FALSE(t.Passes(255));  // 0.00255
    ASSERT_TRUE(Tolerance::Parse("0.00004", t, error));
    EXPECT_TRUE(t.Passes(4));   // at the tolerance
    EXPECT_FALSE(t.Passes(5));  // one step 0.00005 is above it
    EXPECT_TRUE(t.Passes(0));
    EXPECT_TRUE(Tolerance().Passes(999999)) << "no tolerance judges nothing";
}
