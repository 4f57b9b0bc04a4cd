// The words of a verdict and of a refused limit, as the status line and the
// Limits dialog show them.

#include <gtest/gtest.h>

#include "VerdictTexts.h"

namespace {

// 30 diameters of 14.9280 but for one of 14.9312 at 42° and one of 14.9256 at 90°:
// roundness 0.00280.
std::vector<int> Part() {
    // All diameters are 14.9280, except one of 14.9312 at 42° (sample 7) and one of 14.9256 at 90°
    // (sample 15). The roundness is (14.9312 − 14.9256) / 2 = 0.00280.
    std::vector<int> digits(30, 280);
    digits[6] = 312;
    digits[14] = 256;
    return digits;
}

TEST(VerdictTextsTest, TheStatusLineSaysWhatFailedWithTheRecordsFigures) {
    struct Case {
        const char *roundness, *sizeMin, *sizeMax;
        bool complete;
        QString status;
    };
    // Empty limits give an empty status, and limits that are met give PASS. Failures are listed as
    // roundness first, then below the smallest size, then above the largest, joined by " · ". An
    // incomplete part gives an empty status even when its limits would fail.
    const Case cases[] = {
        {"", "", "", true, ""},
        {"0.005", "14.9200", "14.9400", true, "PASS"},
        {"", "", "14.9300", true, QString::fromUtf8("FAIL · diameter 14.9312 mm above 14.9300 at 42°")},
        {"0.0025", "", "", true, QString::fromUtf8("FAIL · roundness 0.00280 mm above 0.00250")},
        {"0.0025", "14.9260", "14.9300", true,
         QString::fromUtf8("FAIL · roundness 0.00280 mm above 0.00250 · diameter 14.9256 mm below 14.9260 at 90° · "
                           "diameter 14.9312 mm above 14.9300 at 42°")},
        {"0.0025", "14.9260", "14.9300", false, ""},
    };
    for (const Case &c : cases) {
        Limits limits;
        Limits::Refusal refusal;
        // Every case's limits have to be accepted, so only the status text is under test.
        ASSERT_TRUE(Limits::Read(c.roundness, c.sizeMin, c.sizeMax, limits, refusal));
        EXPECT_EQ(VerdictTexts::Status(PartVerdict(Part(), c.complete, limits)).toStdString(), c.status.toStdString());
    }
}

TEST(VerdictTextsTest, ARefusalNamesTheFieldAndTheReason) {
    struct Case {
        const char *roundness, *sizeMin, *sizeMax;
        const char *words;
    };
    // Each refusal names its field. The faults covered are a tolerance out of range, a comma or
    // other text, a step finer than 0.0001 mm, a value outside the gauge's range, and limits that
    // are crossed.
    const Case cases[] = {
        {"0.2", "", "", "Roundness tolerance: 0.2 mm is not above 0 and below 0.1 mm"},
        {"", "14,93x", "", "Smallest diameter: '14,93x' is not a number in mm"},
        {"", "", "14.93005", "Largest diameter: 14.93005 mm is finer than the gauge's step of 0.0001 mm"},
        {"", "", "15.0", "Largest diameter: 15.0 mm is outside what the gauge reads, 14.9000 to 14.9999 mm"},
        {"", "14.9400", "14.9300", "Smallest diameter: 14.9400 mm is above the largest diameter"},
    };
    for (const Case &c : cases) {
        Limits limits;
        Limits::Refusal refusal;
        // Read must refuse each of these, and the words are compared only once it has.
        ASSERT_FALSE(Limits::Read(c.roundness, c.sizeMin, c.sizeMax, limits, refusal)) << c.words;
        EXPECT_EQ(VerdictTexts::Refusal(refusal).toStdString(), c.words);
    }
}

}  // namespace
