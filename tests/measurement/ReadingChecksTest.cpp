// The window's checks on readings: the strict form of a reading, and when
// the line counts as garbled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GarbledLineWatch.h"
#include "MeasurementTestSupport.h"
#include "StrictReading.h"

using namespace measurement_test;

namespace {

using Verdict = StrictReading::Verdict;

// The verdicts outline Check's rules. A trailing CR, LF or CR LF is allowed, and a leading '+' and
// leading zeros are taken. A reading needs a point and at least four decimals, and its value must
// lie from 14.9000 to 14.9999, so 14.92501 passes while 14.99991 and -14.9250 are OutOfRange. Any
// other character makes it NotANumber, including a space, a unit, a second point or a byte above
// 127.
TEST(StrictReading, TakesOnlyANumberWithFourDecimalsWithinTheGaugesRange) {
    const struct {
        const char *reading;
        Verdict verdict;
    } cases[] = {
        {"14.9250\r\n", Verdict::Reading},
        {"14.9250", Verdict::Reading},
        {"14.9000\r", Verdict::Reading},
        {"14.9999\n", Verdict::Reading},
        {"+014.9123\r\n", Verdict::Reading},
        {"14.92501\r\n", Verdict::Reading},
        {"14.99990\r\n", Verdict::Reading},
        {"14.925\r\n", Verdict::FewerDecimals},
        {"14.92", Verdict::FewerDecimals},
        {"14.\r\n", Verdict::FewerDecimals},
        {"149250\r\n", Verdict::NoPoint},
        {"-14.9250\r\n", Verdict::OutOfRange},
        {"15.0000", Verdict::OutOfRange},
        {"14.8999", Verdict::OutOfRange},
        {"14.99991", Verdict::OutOfRange},
        {"4.9250", Verdict::OutOfRange},
        {"114.9250", Verdict::OutOfRange},
        {"+014.9123 mm", Verdict::NotANumber},
        {" 14.9250", Verdict::NotANumber},
        {"14.9 25", Verdict::NotANumber},
        {"14.9250.5", Verdict::NotANumber},
        {"1.0x1F", Verdict::NotANumber},
        {".9250", Verdict::NotANumber},
        {"\r\n", Verdict::NotANumber},
        {"", Verdict::NotANumber},
        {"14.9\xB2"
         "50",
         Verdict::NotANumber},
    };
    for (const auto &c : cases) EXPECT_EQ(StrictReading::Check(c.reading), c.verdict) << Quoted(c.reading);
    // WithoutLineEnd drops only the trailing run of CR and LF, here three characters, and keeps
    // both the sign and a CR inside the reading.
    EXPECT_EQ(StrictReading::WithoutLineEnd("-14.9250\r\n"), AnsiString("-14.9250"));
    EXPECT_EQ(StrictReading::WithoutLineEnd("14.9\r5\n\r"), AnsiString("14.9\r5"));
}

// 'x' rejected, '.' taken; the verdict after each.
TEST(GarbledLineWatch, FiveRejectedInARowOrTenOfTheLastTwenty) {
    const struct {
        const char *name;
        std::string readings;
        std::string garbled;  // after each reading: 'G' garbled, '-' not
    } cases[] = {
        {"four in a row", "xxxx", "----"},
        {"five in a row", "xxxxx", "----G"},
        {"a good reading ends a run", "xxxxx.", "----G-"},
        {"the sixth in a row", "xxxxxx", "----GG"},
        // Never five in a row: the tenth of the last twenty, until the
        // first of them drops out.
        {"ten of twenty", "x.x.x.x.x.x.x.x.x.x..", "------------------GG-"},
        {"good readings only", "..........", "----------"},
    };
    // In the ten-of-twenty case the tenth 'x' is the nineteenth reading. The twentieth reading
    // still leaves ten in the window, and the twenty-first pushes the first 'x' out, leaving nine.
    for (const auto &c : cases) {
        GarbledLineWatch watch;
        std::string got;
        for (const char r : c.readings) got += watch.Note(r == 'x') ? 'G' : '-';
        EXPECT_EQ(got, c.garbled) << c.name;
        // Garbled() reports the same verdict as the latest Note.
        EXPECT_EQ(watch.Garbled(), got.back() == 'G') << c.name;
    }
}

}  // namespace
