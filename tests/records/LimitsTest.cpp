/*
 * Tests Limits, which reads roundness and diameter limits from text into whole gauge steps, where
 * 149250 steps is 14.9250 mm. It tests PartVerdict, which judges a part's 30 diameter digits
 * against them, and the columns PartRow writes for a judged part. Each digit adds ten-thousandths
 * to 14.9, so 275 is 14.9275, and sample i (from 0) lies at (i+1)·6°. Roundness is half the spread
 * between largest and smallest diameter. Limits::Read takes all three texts or none and names the
 * field it refuses.
 */
#include <gtest/gtest.h>

#include "Limits.h"
#include "PartRow.h"
#include "PartVerdict.h"

namespace {

// A diameter may carry spaces, a comma for the point, leading zeros, a plus sign, and trailing
// zeros beyond 4 decimals. Otherwise at most 4 decimals, inside 14.9000 to 14.9999. Empty input
// means no limit.
TEST(LimitsTest, ReadsDiametersInWholeGaugeStepsWithinWhatTheGaugeReads) {
    using P = Limits::Problem;
    struct Case {
        const char *input;
        P problem;
        const char *text;  // SizeMinText() after reading it as the smallest diameter
    };
    const Case cases[] = {
        {"14.9250", P::None, "14.9250"},
        {" 14.925 ", P::None, "14.9250"},
        {"14,9312", P::None, "14.9312"},
        {"14.93120", P::None, "14.9312"},
        {"014.9", P::None, "14.9000"},
        {"14.9000", P::None, "14.9000"},
        {"14.9999", P::None, "14.9999"},
        {"", P::None, ""},
        {"14.89999", P::TooManyDecimals, ""},
        {"14.92505", P::TooManyDecimals, ""},
        {"14.8999", P::OutOfRange, ""},
        {"15", P::OutOfRange, ""},
        {"15.0000", P::OutOfRange, ""},
        {"149250", P::OutOfRange, ""},
        {"99999999999999999999", P::OutOfRange, ""},
        {"-14.9250", P::OutOfRange, ""},
        {"+14.9250", P::None, "14.9250"},
        {"14.", P::OutOfRange, ""},
        {"14.92.5", P::NotANumber, ""},
        {"1e1", P::NotANumber, ""},
        {".", P::NotANumber, ""},
        {"abc", P::NotANumber, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        // Set beforehand to a value no case yields, so a refusal can be seen to leave it
        // untouched.
        std::optional<long long> steps = 149111;
        EXPECT_EQ(Limits::ReadSize(c.input, steps), c.problem);
        if (c.problem != P::None) {
            EXPECT_EQ(steps, 149111) << "a refused value changes nothing";
            continue;
        }
        Limits limits;
        // The value read becomes the smallest diameter, with no largest and a default tolerance.
        ASSERT_TRUE(limits.Set(Tolerance(), steps, std::nullopt));
        EXPECT_EQ(limits.SizeMinText(), c.text);
        // Only the empty input leaves no limit set.
        EXPECT_EQ(limits.AnySet(), *c.text != '\0');
    }
}

TEST(LimitsTest, ReadsAllThreeOrNoneAndNamesTheFieldItRefuses) {
    using F = Limits::Field;
    using P = Limits::Problem;
    struct Case {
        const char *roundness, *sizeMin, *sizeMax;
        bool ok;
        F field;
        P problem;
        const char *refused;
    };
    const Case cases[] = {
        {"0.0025", "14.9250", "14.9300", true, F::Roundness, P::None, ""},
        {"", "14.9300", "14.9300", true, F::Roundness, P::None, ""},
        {"", "", "", true, F::Roundness, P::None, ""},
        {"0.1", "14.9250", "14.9300", false, F::Roundness, P::OutOfRange, "0.1"},
        {"x", "", "", false, F::Roundness, P::NotANumber, "x"},
        {"0.0000000000001", "", "", false, F::Roundness, P::TooManyDecimals, "0.0000000000001"},
        // At and beyond each bound: 5 decimals for a roundness, 4 and the
        // gauge's range for a diameter.
        {"0.00001", "14.9000", "14.9999", true, F::Roundness, P::None, ""},
        {"0.0000000125", "", "", false, F::Roundness, P::TooManyDecimals, "0.0000000125"},
        {"", "14.8999", "", false, F::SizeMin, P::OutOfRange, "14.8999"},
        {"", "", "15.0000", false, F::SizeMax, P::OutOfRange, "15.0000"},
        {"", "92233720368547.75809", "", false, F::SizeMin, P::TooManyDecimals, "92233720368547.75809"},
        {"", "922337203685477.5809", "", false, F::SizeMin, P::OutOfRange, "922337203685477.5809"},
        {"", " 15.1 ", "", false, F::SizeMin, P::OutOfRange, "15.1"},
        {"", "", "14.93001", false, F::SizeMax, P::TooManyDecimals, "14.93001"},
        {"", "14.9301", "14.9300", false, F::SizeMin, P::MinAboveMax, "14.9301"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.roundness) + " | " + c.sizeMin + " | " + c.sizeMax);
        Limits limits;
        // Limits start from 149100 to 149200 steps, so a refusal can be checked against them.
        ASSERT_TRUE(limits.Set(Tolerance(), 149100, 149200));
        const Limits before = limits;
        Limits::Refusal refusal;
        EXPECT_EQ(Limits::Read(c.roundness, c.sizeMin, c.sizeMax, limits, refusal), c.ok);
        EXPECT_EQ(refusal.problem, c.problem);
        if (c.ok) {
            // Accepted texts read back as given; the roundness keeps its own number of decimals.
            EXPECT_EQ(limits.Roundness().Text(), c.roundness);
            EXPECT_EQ(limits.SizeMinText(), c.sizeMin);
            EXPECT_EQ(limits.SizeMaxText(), c.sizeMax);
            continue;
        }
        EXPECT_EQ(refusal.field, c.field);
        // The refused text is trimmed: " 15.1 " is reported as 15.1.
        EXPECT_EQ(refusal.text, c.refused);
        EXPECT_TRUE(limits == before) << "a refusal keeps the limits as they were";
    }
}

// A part whose diameters are 14.9275 but for 14.9300 at 42° (sample 7) and
// 14.9250 at 90° (sample 15): roundness 0.00250.
std::vector<int> Part() {
    // Index 6 is sample 7 at 42°, and index 14 is sample 15 at 90°; the spread 0.0050 halves to a
    // roundness of 0.00250.
    std::vector<int> digits(30, 275);
    digits[6] = 300;
    digits[14] = 250;
    return digits;
}

// A limit equal to the measured value passes. One step past it fails, with codes joined by ';' in
// the order roundness, size_min, size_max. Roundness is logged with 5 decimals, e.g. 0.00250 >
// 0.00249.
TEST(PartVerdictTest, JudgesOnAndAroundEachLimitInGaugeSteps) {
    struct Case {
        const char *name;
        const char *roundness, *sizeMin, *sizeMax;
        const char *verdict, *codes, *log;
    };
    const Case cases[] = {
        {"NothingSet", "", "", "", "", "", ""},
        // Roundness only: on, one radius step (0.00005) under and over.
        {"RoundnessOn", "0.0025", "", "", "PASS", "", "PASS"},
        {"RoundnessStepUnder", "0.00245", "", "", "FAIL", "roundness", "FAIL (roundness 0.00250 > 0.00245)"},
        {"RoundnessStepOver", "0.00255", "", "", "PASS", "", "PASS"},
        {"RoundnessJustUnder", "0.00249", "", "", "FAIL", "roundness", "FAIL (roundness 0.00250 > 0.00249)"},
        // Size only: the smallest diameter 14.9250 against its limit.
        {"MinOn", "", "14.9250", "", "PASS", "", "PASS"},
        {"MinStepOver", "", "14.9251", "", "FAIL", "size_min", "FAIL (diameter 14.9250 < 14.9251 at 90°)"},
        {"MinStepUnder", "", "14.9249", "", "PASS", "", "PASS"},
        // The largest 14.9300 against its limit.
        {"MaxOn", "", "", "14.9300", "PASS", "", "PASS"},
        {"MaxStepUnder", "", "", "14.9299", "FAIL", "size_max", "FAIL (diameter 14.9300 > 14.9299 at 42°)"},
        {"MaxStepOver", "", "", "14.9301", "PASS", "", "PASS"},
        {"BothSizesOn", "", "14.9250", "14.9300", "PASS", "", "PASS"},
        {"BothSizesStepInside", "", "14.9251", "14.9299", "FAIL", "size_min;size_max",
         "FAIL (diameter 14.9250 < 14.9251 at 90°; diameter 14.9300 > 14.9299 at 42°)"},
        // Roundness and size together.
        {"AllOn", "0.0025", "14.9250", "14.9300", "PASS", "", "PASS"},
        {"AllOneStepInside", "0.00245", "14.9251", "14.9299", "FAIL", "roundness;size_min;size_max",
         "FAIL (roundness 0.00250 > 0.00245; diameter 14.9250 < 14.9251 at 90°; diameter 14.9300 > 14.9299 at 42°)"},
        {"RoundOnlyFails", "0.002", "14.9200", "14.9400", "FAIL", "roundness", "FAIL (roundness 0.00250 > 0.00200)"},
        {"SizeOnlyFails", "0.003", "14.9260", "14.9400", "FAIL", "size_min",
         "FAIL (diameter 14.9250 < 14.9260 at 90°)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Limits limits;
        Limits::Refusal refusal;
        ASSERT_TRUE(Limits::Read(c.roundness, c.sizeMin, c.sizeMax, limits, refusal));
        // true marks the part complete, so it can get a verdict.
        const PartVerdict verdict(Part(), true, limits);
        EXPECT_EQ(verdict.Verdict(), c.verdict);
        EXPECT_EQ(verdict.Codes(), c.codes);
        EXPECT_EQ(verdict.LogText(), c.log);
        EXPECT_EQ(verdict.Failed(), std::string(c.verdict) == "FAIL");
    }
}

// The lowest, 190 at index 28, is reported as 14.9190 at 174°. Two samples share the highest
// value, 340, and the earlier, index 9 at 60°, is named. The size_min reason comes before
// size_max.
TEST(PartVerdictTest, NamesTheDiameterFurthestOutAndTheFirstOnATie) {
    std::vector<int> digits(30, 275);
    digits[3] = 320;   // 24°
    digits[9] = 340;   // 60°, furthest above
    digits[20] = 340;  // 126°, as far, later
    digits[25] = 200;  // 156°
    digits[28] = 190;  // 174°, furthest below
    Limits limits;
    ASSERT_TRUE(limits.Set(Tolerance(), 149250, 149300));
    const PartVerdict verdict(digits, true, limits);
    ASSERT_EQ(verdict.Reasons().size(), 2u);
    const PartVerdict::Reason &low = verdict.Reasons()[0];
    EXPECT_EQ(low.check, PartVerdict::Check::SizeMin);
    EXPECT_EQ(low.value, "14.9190");
    EXPECT_EQ(low.limit, "14.9250");
    EXPECT_EQ(low.angleDeg, 174);
    const PartVerdict::Reason &high = verdict.Reasons()[1];
    EXPECT_EQ(high.check, PartVerdict::Check::SizeMax);
    EXPECT_EQ(high.value, "14.9340");
    EXPECT_EQ(high.angleDeg, 60);
}

TEST(PartVerdictTest, APartNotCompleteGetsNoVerdict) {
    Limits limits;
    Limits::Refusal refusal;
    ASSERT_TRUE(Limits::Read("0.001", "14.9290", "", limits, refusal));
    std::vector<int> digits = Part();
    // Only 12 of 30 samples, marked not complete: no verdict even though 14.9250 is under the
    // 14.9290 limit.
    digits.resize(12);
    const PartVerdict verdict(digits, false, limits);
    EXPECT_EQ(verdict.Verdict(), "");
    EXPECT_TRUE(verdict.Reasons().empty());
    EXPECT_EQ(verdict.LogText(), "");
}

}  // namespace

namespace {

// The row parts.csv gets: the limits it was judged against, the verdict and
// the codes of what failed, in the columns at its end.
TEST(PartRowVerdictTest, TheRowCarriesTheLimitsTheVerdictAndTheReasons) {
    struct Case {
        const char *roundness, *sizeMin, *sizeMax;
        const char *columns;  // tolerance,verdict … revision,size_min_mm,size_max_mm,reasons
    };
    const Case cases[] = {
        {"", "", "", ",|1,,,"},
        {"0.0025", "", "", "0.0025,PASS|1,,,"},
        {"", "", "14.9299", ",FAIL|1,,14.9299,size_max"},
        {"0.002", "14.9251", "14.9300", "0.002,FAIL|1,14.9251,14.9300,roundness;size_min"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns);
        PartRow row;
        row.part = 3;
        row.digits = Part();
        row.complete = true;
        Limits limits;
        Limits::Refusal refusal;
        ASSERT_TRUE(Limits::Read(c.roundness, c.sizeMin, c.sizeMax, limits, refusal));
        // Judge stores the verdict in the row as well as returning it.
        const PartVerdict verdict = row.Judge(limits);
        EXPECT_EQ(row.Verdict(), verdict.Verdict());
        const std::string line = row.Line();
        // Columns 12 and 13 (tolerance, verdict) and the five from revision on (signals empty).
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Splitting on every comma is enough here because this row's free-text fields are empty,
        // so nothing is quoted.
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            fields.push_back(line.substr(start, comma - start));
        fields.push_back(line.substr(start));
        // A part row has 53 columns.
        ASSERT_EQ(fields.size(), 53u);
        const std::string got =
            fields[11] + "," + fields[12] + "|" + fields[45] + "," + fields[46] + "," + fields[47] + "," + fields[48];
        EXPECT_EQ(got, c.columns);
        EXPECT_EQ(fields[49], "");
    }
}

}  // namespace
