// The statistics a run of samples builds up: radius, extremes, average,
// angles, polar offsets and the trend chart that follows them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MeasurementTestSupport.h"

using namespace measurement_test;
using Outcome = TMeasurement::Outcome;

namespace {

TEST(FirstSample, SetsEveryValueAndDrawsTheFirstTrendSegment) {
    TMeasurement m;
    TRecordingCanvas canvas;
    SmudgePen(canvas);

    EXPECT_EQ(m.PacketReceived("14.9250", canvas).outcome, Outcome::Accepted);

    EXPECT_EQ(LabelsOf(m), (Labels{"1", "7.4625", "7.4625", "7.4625", "7.4625"}));
    EXPECT_EQ(m.RawReading, 250);
    EXPECT_EQ(m.RadiusSum, m.CurrentRadius);
    EXPECT_EQ(m.SampleAngle, 0x1.acee9f37bebd5p-4);    // 6°
    EXPECT_NEAR(m.PolarX[0], 0.745891421526, 1e-12);   // 0.75 cos 6°
    EXPECT_NEAR(m.PolarY[0], 0.0783963474508, 1e-12);  // 0.75 sin 6°
    for (int i = 1; i < TMeasurement::MaxSamples; ++i) {
        EXPECT_EQ(m.PolarX[i], 0.0) << i;
        EXPECT_EQ(m.PolarY[i], 0.0) << i;
    }
    // 150 - 5.00000000000078 truncates to 144.
    EXPECT_EQ(Describe(canvas), TrendStep(50, 130, 60, 144));
    EXPECT_EQ(m.TrendLastX, 60.0);
    EXPECT_EQ(m.TrendLastY, 144.0);
}

// The labels after each packet of one run: the extremes move only for a new
// maximum or minimum and the average divides by the samples so far.
TEST(SampleStatistics, FollowEachPacket) {
    struct Step {
        int digits;
        Labels labels;
    };
    const Step steps[] = {
        {250, {"1", "7.4625", "7.4625", "7.4625", "7.4625"}},
        {251, {"2", "7.46255", "7.46255", "7.4625", "7.462525"}},
        {253, {"3", "7.46265", "7.46265", "7.4625", "7.46256666666667"}},
        {200, {"4", "7.46", "7.46265", "7.46", "7.461925"}},
        {300, {"5", "7.465", "7.465", "7.46", "7.46254"}},
        {150, {"6", "7.4575", "7.465", "7.4575", "7.4617"}},
        {250, {"7", "7.4625", "7.465", "7.4575", "7.46181428571429"}},
    };
    TMeasurement m;
    for (const Step &step : steps) {
        SCOPED_TRACE(Packet(step.digits).str());
        ASSERT_EQ(Feed(m, Packet(step.digits)).outcome, Outcome::Accepted);
        EXPECT_EQ(LabelsOf(m), step.labels);
    }
}

// Thirty samples at 7.4625, 0.0025 above the reference: each lands in its
// own slot at 6° per sample and continues the trend line one step right.
TEST(SampleStatistics, PlacesEachOfThirtySamplesAtItsAngle) {
    // 6n° with π as a double and 1/180 held in extended precision.
    const double angles[TMeasurement::MaxSamples] = {
        0x1.acee9f37bebd5p-4, 0x1.acee9f37bebd5p-3, 0x1.41b2f769cf0ep-2,  0x1.acee9f37bebd5p-2, 0x1.0c152382d7365p-1,
        0x1.41b2f769cf0ep-1,  0x1.7750cb50c6e5bp-1, 0x1.acee9f37bebd5p-1, 0x1.e28c731eb695p-1,  0x1.0c152382d7365p+0,
        0x1.26e40d7653223p+0, 0x1.41b2f769cf0ep+0,  0x1.5c81e15d4af9dp+0, 0x1.7750cb50c6e5bp+0, 0x1.921fb54442d18p+0,
        0x1.acee9f37bebd5p+0, 0x1.c7bd892b3aa93p+0, 0x1.e28c731eb695p+0,  0x1.fd5b5d123280dp+0, 0x1.0c152382d7365p+1,
        0x1.197c987c952c4p+1, 0x1.26e40d7653223p+1, 0x1.344b827011181p+1, 0x1.41b2f769cf0ep+1,  0x1.4f1a6c638d03fp+1,
        0x1.5c81e15d4af9dp+1, 0x1.69e9565708efcp+1, 0x1.7750cb50c6e5bp+1, 0x1.84b8404a84db9p+1, 0x1.921fb54442d18p+1,
    };
    const double pi = 3.141592653589793;
    TMeasurement m;
    int lastX = 50, lastY = 130;
    for (int n = 1; n <= TMeasurement::MaxSamples; ++n) {
        SCOPED_TRACE("sample " + std::to_string(n));
        TRecordingCanvas canvas;
        ASSERT_EQ(m.PacketReceived("14.9250", canvas).outcome, Outcome::Accepted);
        EXPECT_EQ(m.SampleCount, n);
        EXPECT_EQ(m.SampleAngle, angles[n - 1]);
        EXPECT_EQ(m.SampleCos, std::cos(angles[n - 1]));
        EXPECT_EQ(m.SampleSin, std::sin(angles[n - 1]));
        EXPECT_NEAR(m.PolarX[n - 1], 0.75 * std::cos(6 * n * pi / 180), 1e-12);
        EXPECT_NEAR(m.PolarY[n - 1], 0.75 * std::sin(6 * n * pi / 180), 1e-12);
        if (n < TMeasurement::MaxSamples) {
            EXPECT_EQ(m.PolarX[n], 0.0);
            EXPECT_EQ(m.PolarY[n], 0.0);
        }
        const int x = 10 * n + 50;
        EXPECT_EQ(Describe(canvas), TrendStep(lastX, lastY, x, 144));
        lastX = x;
        lastY = 144;
    }
    EXPECT_EQ(FloatToStr(m.AverageRadius, '.').str(), "7.4625");
}

// The chart row of a radius is 150 - (radius - 7.46) * 2000, truncated
// toward zero, and the polar offset is zero exactly at the reference.
TEST(SampleStatistics, PutsTheRadiusOnItsChartRow) {
    struct Case {
        int digits;
        const char *radius;
        int row;
    };
    const Case cases[] = {
        {250, "7.4625", 144},  // 144.99999999999922
        {360, "7.468", 133},   // 133.99999999999999
        {0, "7.45", 169},      // 169.99999999999957
        {999, "7.49995", 70},  // 70.09999999999970
        {200, "7.46", 150},   {150, "7.4575", 154}, {-99, "7.44505", 179},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("digits " + std::to_string(c.digits));
        TMeasurement m;
        TRecordingCanvas canvas;
        ASSERT_EQ(
            m.PacketReceived(c.digits < 0 ? AnsiString("1.0" + std::to_string(c.digits)) : Packet(c.digits), canvas)
                .outcome,
            Outcome::Accepted);
        EXPECT_EQ(FloatToStr(m.CurrentRadius, '.').str(), c.radius);
        EXPECT_EQ(Describe(canvas), TrendStep(50, 130, 60, c.row));
        EXPECT_EQ(m.TrendLastY, c.row);
        if (c.digits == 200) {
            EXPECT_EQ(m.PolarX[0], 0.0);
            EXPECT_EQ(m.PolarY[0], 0.0);
        }
    }
}

}  // namespace
