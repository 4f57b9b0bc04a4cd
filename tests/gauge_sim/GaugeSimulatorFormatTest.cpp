/*
 * Checks GaugeSimulator's static helpers: the text FormatReading makes for a diameter, also under
 * a locale with a decimal comma, and the time per character from CharTimeFor.
 */
#include "GaugeSimulator.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

using gauge_sim::GaugeSimulator;
using namespace std::chrono_literals;

namespace {

struct FormatCase {
    double diameter;
    const char *text;
};

// Rounding is to four places: 14.91236 goes up to 14.9124, and 14.99996 carries to 15.0000. The
// sign is kept for -0.25.
const FormatCase kFormatCases[] = {
    {14.925, "14.9250\r\n"},   {14.9, "14.9000\r\n"},       {14.91234, "14.9123\r\n"},
    {14.91236, "14.9124\r\n"}, {14.99996, "15.0000\r\n"},   {0.0, "0.0000\r\n"},
    {7.5, "7.5000\r\n"},       {123.45678, "123.4568\r\n"}, {-0.25, "-0.2500\r\n"},
};

}  // namespace

TEST(GaugeSimulatorFormat, ReadingHasFourDecimalsAndCrLf) {
    for (const FormatCase &c : kFormatCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GaugeSimulator::FormatReading(c.diameter), c.text);
    }
}

// The program runs under the user's locale; a gauge sends '.' regardless.
TEST(GaugeSimulatorFormat, DecimalPointDoesNotFollowTheLocale) {
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    const std::string reading = GaugeSimulator::FormatReading(14.925);
    // Restored before the check, so a failure does not leave later tests under the German locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(reading, "14.9250\r\n");
}

TEST(GaugeSimulatorFormat, CharTimeCoversTheWholeFrame) {
    struct Case {
        unsigned baud;
        unsigned bits;
        std::chrono::nanoseconds expected;
    };
    const Case cases[] = {
        {9600, 11, 1'145'833ns},  // 7E2: start + 7 data + parity + 2 stop
        {9600, 10, 1'041'667ns}, {115200, 10, 86'806ns}, {300, 11, 36'666'667ns}, {0, 11, 0ns},  // no pacing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.baud) + " baud, " + std::to_string(c.bits) + " bits");
        EXPECT_EQ(GaugeSimulator::CharTimeFor(c.baud, c.bits), c.expected);
    }
    // Without a bit count, the 11-bit frame is used.
    EXPECT_EQ(GaugeSimulator::CharTimeFor(9600), 1'145'833ns);
}
