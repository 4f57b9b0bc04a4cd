/*
 * Checks the gauge's fixed-point helpers: gauge digits become diameter text, millimetres and a
 * radius, a sample number becomes an angle, and a scaled integer becomes decimal text. The parse
 * goes the other way, from text to a scaled integer, and must either be exact or refuse. Near the
 * limit of a long long, the parse must refuse rather than wrap to a negative value.
 */
#include <gtest/gtest.h>

#include "GaugeFacts.h"

TEST(GaugeFacts, DiameterAndAngleOfDigits) {
    struct Case {
        int digits;
        const char *diameter;
    };
    // The digits run from 0 to 999, standing for 14.9000 to 14.9999 mm. For example, 500 gives
    // 14.9500.
    for (const Case &c : {Case{0, "14.9000"}, Case{1, "14.9001"}, Case{500, "14.9500"}, Case{999, "14.9999"}}) {
        EXPECT_EQ(Gauge::DiameterText(c.digits), c.diameter);
        EXPECT_EQ(Gauge::DiameterMm(c.digits), std::stold(c.diameter)) << c.digits;
        // The radius must be exactly half the diameter, with no rounding.
        EXPECT_EQ(Gauge::RadiusMm(c.digits) * 2, Gauge::DiameterMm(c.digits));
    }
    // Each sample is 6° on from the one before, so sample 1 is at 6° and the last sample,
    // kMaxSamples, is at 180°.
    EXPECT_EQ(Gauge::AngleDeg(1), 6);
    EXPECT_EQ(Gauge::AngleDeg(Gauge::kMaxSamples), 180);
}

TEST(GaugeFacts, FixedWritesExactDecimals) {
    // The decimal point is placed at the given number of decimals, with zeros to pad. For example,
    // 250 with 5 decimals gives 0.00250.
    EXPECT_EQ(Gauge::Fixed(250, 5), "0.00250");
    EXPECT_EQ(Gauge::Fixed(149250, 4), "14.9250");
    EXPECT_EQ(Gauge::Fixed(-15, 1), "-1.5");
    EXPECT_EQ(Gauge::Fixed(7, 0), "7");
    EXPECT_EQ(Gauge::Fixed(0, 3), "0.000");
}

TEST(GaugeFacts, ParseDecimalIsExactOrRefuses) {
    struct Case {
        const char *text;
        int decimals;
        bool ok;
        long long scaled;
    };
    // Text is scaled by 10 to the power of the decimals, so ".003" with 5 decimals gives 300. The
    // parse refuses more decimals than allowed, empty text, a lone sign or point, exponents,
    // spaces, commas and values too large for a long long.
    const Case cases[] = {
        {"14.9250", 4, true, 149250},
        {"0.00250", 5, true, 250},
        {".003", 5, true, 300},
        {"-1.5", 1, true, -15},
        {"+2", 2, true, 200},
        {"3.", 1, true, 30},
        {"14.92501", 4, false, 0},
        {"", 4, false, 0},
        {"-", 4, false, 0},
        {".", 4, false, 0},
        {"1.2.3", 4, false, 0},
        {"1e3", 4, false, 0},
        {" 1", 4, false, 0},
        {"1,5", 1, false, 0},
        {"99999999999999999999", 0, false, 0},
        // At and beyond what a long long holds: refused, never wrapped to a negative.
        {"92233720368547.75807", 5, true, 9223372036854775807LL},
        {"92233720368547.75808", 5, false, 0},
        {"92233720368547.75809", 5, false, 0},
        {"-92233720368547.75807", 5, true, -9223372036854775807LL},
        {"922337203685477.5807", 5, false, 0},  // the scaling overflows
        {"9223372036854775807", 0, true, 9223372036854775807LL},
        {"9223372036854775808", 0, false, 0},
        // 18 digits fit whatever they are; their scaling may not.
        {"999999999999999999", 0, true, 999999999999999999LL},
        {"99999999999999999.9", 1, true, 999999999999999999LL},
        {"999999999999999999", 1, false, 0},
    };
    for (const Case &c : cases) {
        long long scaled = 0;
        // The scaled value is compared only on success, because nothing is checked about what it
        // holds after a refusal.
        EXPECT_EQ(Gauge::ParseDecimal(c.text, c.decimals, scaled), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(scaled, c.scaled) << c.text;
        }
    }
}
