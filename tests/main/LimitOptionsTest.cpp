// --size-min and --size-max: exact diameters in gauge steps, or a refusal in words.

#include <gtest/gtest.h>

#include "TCommandLine.h"

namespace {

TEST(LimitOptionsTest, ReadsDiametersInGaugeStepsOrSaysWhyNot) {
    struct Case {
        std::vector<std::string> arguments;
        const char *sizeMin;  // nullptr: not given
        const char *sizeMax;
        const char *error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--size-min", "14.925", "--size-max=14,9300"}, "14.9250", "14.9300", ""},
        {{"--size-max", "14.9300", "--size-min", "14.9300"}, "14.9300", "14.9300", ""},
        {{"--size-max="}, nullptr, "", ""},
        {{"--size-min", "14.9301", "--size-max", "14.9300"},
         nullptr,
         nullptr,
         "option '--size-min': 14.9301 mm is above the largest diameter"},
        {{"--size-min", "14.92501"},
         nullptr,
         nullptr,
         "option '--size-min': 14.92501 mm is finer than the gauge's step of 0.0001 mm"},
        {{"--size-max", "15.0"},
         nullptr,
         nullptr,
         "option '--size-max': 15.0 mm is outside what the gauge reads, 14.9000 to 14.9999 mm"},
        {{"--size-max", "big"}, nullptr, nullptr, "option '--size-max': 'big' is not a number in mm"},
        {{"--size-min"}, nullptr, nullptr, "option '--size-min' needs a diameter in mm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        const TCommandLine parsed = TCommandLine::Parse(c.arguments);
        EXPECT_EQ(parsed.error, c.error);
        if (*c.error) {
            EXPECT_EQ(parsed.action, TCommandLine::Action::Error);
            continue;
        }
        EXPECT_EQ(parsed.sizeMin.has_value(), c.sizeMin != nullptr);
        if (c.sizeMin) {
            EXPECT_EQ(*parsed.sizeMin, c.sizeMin);
        }
        EXPECT_EQ(parsed.sizeMax.has_value(), c.sizeMax != nullptr);
        if (c.sizeMax) {
            EXPECT_EQ(*parsed.sizeMax, c.sizeMax);
        }
    }
    EXPECT_NE(TCommandLine::Usage("roundness").find("--size-min MM"), std::string::npos);
    EXPECT_NE(TCommandLine::Usage("roundness").find("--size-max MM"), std::string::npos);
}

}  // namespace
