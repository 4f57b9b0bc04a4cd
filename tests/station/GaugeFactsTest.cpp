/*
 * Checks, for the digit values 0, 1, 500 and 999, that the gauge-facts functions and each consumer
 * turn one reading's three digits into the same diameter text, radius and number. The consumers
 * are TMeasurement, PartFigures, FormAnalysis, ReadingRow and PartLog with ReportBuilder. The
 * expected text is built separately with snprintf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "FormAnalysis.h"
#include "GaugeFacts.h"
#include "PartFigures.h"
#include "PartLog.h"
#include "ReadingRow.h"
#include "ReportBuilder.h"
#include "TMeasurement.h"
#include "TRecordingCanvas.h"

namespace {

class GaugeFactsTest : public testing::TestWithParam<int> {};

// Every consumer of the gauge's facts gives one reading the same diameter,
// radius and text.
TEST_P(GaugeFactsTest, EveryConsumerReadsTheDigitsAlike) {
    const int digits = GetParam();
    char expected[16];
    // "14.9" plus the digits zero-padded to three places: 1 gives "14.9001", 500 gives "14.9500".
    std::snprintf(expected, sizeof expected, "14.9%03d", digits);
    EXPECT_EQ(Gauge::DiameterText(digits), expected);

    TMeasurement measurement;
    TRecordingCanvas canvas;
    // The text ends in CR LF like a line from the gauge. It must be Accepted, or the checks below
    // would be about an empty measurement.
    ASSERT_EQ(measurement.PacketReceived(AnsiString(std::string(expected) + "\r\n"), canvas).outcome,
              TMeasurement::Outcome::Accepted);
    EXPECT_EQ(measurement.AcceptedDigits(), std::vector<int>{digits});
    // The window keeps the original's double arithmetic, which may miss the
    // exact radius by an ulp; it is the same number of 0.00005 mm steps.
    EXPECT_EQ(std::llround(measurement.CurrentRadius * 20000), Gauge::DiameterSteps(digits));
    // The 1e-12 mm margin allows for the rounding gap between the window's double radius and
    // RadiusMm converted to double.
    EXPECT_NEAR(measurement.CurrentRadius, static_cast<double>(Gauge::RadiusMm(digits)), 1e-12);
    // The radian angle converted to degrees must equal AngleDeg(1) exactly, not within a
    // tolerance.
    EXPECT_EQ(measurement.SampleAngle * 180 / 3.141592653589793, Gauge::AngleDeg(1)) << "6° for the first sample";

    const PartFigures figures({digits});
    EXPECT_EQ(figures.Diameter(0), expected);
    // With one reading, the largest radius is that reading's radius. DiameterSteps counts radius
    // steps of 0.00005 mm, so times 5 it counts 0.00001 mm: 500 digits give 149500, then 747500,
    // which is 7.475 mm.
    EXPECT_EQ(figures.MaxRadius(), Gauge::Fixed(Gauge::DiameterSteps(digits) * 5, 5));

    EXPECT_EQ(FormAnalysis::DiametersMm({digits}), std::vector<double>{static_cast<double>(Gauge::DiameterMm(digits))});

    ReadingRow row;
    row.part = 1;
    row.index = 1;
    row.digits = digits;
    // The diameter must be a whole comma-delimited field of the row's line, not just a part of
    // one.
    EXPECT_NE(row.Line().find(std::string(",") + expected + ","), std::string::npos) << row.Line();

    PartLog log(nullptr, 1, [](const Failure &) { return std::string(); });
    MeasurementEvents::Reading reading;
    reading.index = 1;
    reading.angleDeg = Gauge::AngleDeg(1);
    reading.digits = digits;
    log.Hear(reading);
    EXPECT_EQ(ReportBuilder::Build(log, "", "").readings, std::vector<std::string>{expected});
}

// 0 and 999 are the gauge's two ends, 14.9000 and 14.9999 mm. 1 and 500 lie inside.
INSTANTIATE_TEST_SUITE_P(Digits, GaugeFactsTest, testing::Values(0, 1, 500, 999));

}  // namespace
