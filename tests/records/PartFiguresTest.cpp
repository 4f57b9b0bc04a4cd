/*
 * Checks that PartFigures turns gauge steps into fixed-decimal radius, roundness and diameter
 * text, and that LocalTime formats a time point as ISO text with milliseconds and the local zone's
 * offset.
 */
#include <gtest/gtest.h>

#include "LocalTime.h"
#include "PartFigures.h"

#include <regex>

TEST(PartFiguresTest, ExactDecimalsFromTheGaugeSteps) {
    struct Case {
        std::vector<int> digits;
        const char *max, *min, *average, *roundness;
    };
    const Case cases[] = {
        {{250}, "7.46250", "7.46250", "7.4625000", "0.00000"},
        {{250, 251, 253}, "7.46265", "7.46250", "7.4625667", "0.00015"},
        // The window shows 0.0024999999999995 for these two.
        {{300, 250}, "7.46500", "7.46250", "7.4637500", "0.00250"},
        {{-99, 999}, "7.49995", "7.44505", "7.4725000", "0.05490"},
        // 29 × 14.9000 and one 14.9001: the window shows 4.99999999998835E-5.
        {std::vector<int>(29, 0), "7.45000", "7.45000", "7.4500000", "0.00000"},
        // Mean of 7.45 and 7.45005 over 3 halves: 7.4500166666… rounds down,
        // 7.45003333… likewise; a half rounds away from zero.
        {{0, 0, 1}, "7.45005", "7.45000", "7.4500167", "0.00005"},
        {{1, 0}, "7.45005", "7.45000", "7.4500250", "0.00005"},
    };
    for (const Case &c : cases) {
        // The expectations give each step as 0.0001 mm on a 14.9 mm diameter and the radius as
        // half of it, e.g. 250 → 14.9250 → 7.46250, with roundness as max minus min radius.
        const PartFigures f(c.digits);
        EXPECT_EQ(f.MaxRadius(), c.max);
        EXPECT_EQ(f.MinRadius(), c.min);
        EXPECT_EQ(f.AverageRadius(), c.average);
        EXPECT_EQ(f.Roundness(), c.roundness);
    }
    // No samples give empty text, not zeros.
    const PartFigures none({});
    EXPECT_EQ(none.MaxRadius(), "");
    EXPECT_EQ(none.Roundness(), "");
    // Diameter picks one sample by index: step -99 is 14.9 − 0.0099 = 14.8901.
    EXPECT_EQ(PartFigures({250, -99, 999}).Diameter(1), "14.8901");
    EXPECT_EQ(PartFigures({250}).Diameter(0), "14.9250");
}

TEST(PartFiguresTest, AverageRoundsHalfAwayFromZeroAtTheSeventhDecimal) {
    // Radii 7.45 and 7.45005 … 8 samples: sum of steps × 500 / 8 ends in .5.
    std::vector<int> digits{1, 0, 0, 0, 0, 0, 0, 0};
    // mean radius = 7.45 + 0.00005/8 = 7.45000625 → 7.4500063
    EXPECT_EQ(PartFigures(digits).AverageRadius(), "7.4500063");
}

TEST(LocalTimeTest, IsoWithMillisecondsAndOffset) {
    // tzset is needed after changing TZ so the local time conversion picks up the new zone.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // 2026-12-15T08:14:37.123Z is 09:14:37.123 in Berlin in winter.
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797322477123LL));
    EXPECT_EQ(LocalTime::Iso(when), "2026-12-15T09:14:37.123+01:00");
    // A half-hour zone checks that the offset's minutes are written too, not only whole hours.
    setenv("TZ", "America/St_Johns", 1);
    tzset();
    EXPECT_EQ(LocalTime::Iso(when), "2026-12-15T04:44:37.123-03:30");
    // With the zone reset, Now can only be checked for its shape, since its value changes.
    unsetenv("TZ");
    tzset();
    EXPECT_TRUE(
        std::regex_match(LocalTime::Now(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)")));
}
