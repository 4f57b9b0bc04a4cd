/*
 * Checks StageAnalysis, which takes a stage's parts (and, optionally, parts excluded from the base
 * and a flag accepting the base) and yields CharacteristicFigures for roundness and mean diameter.
 * Those figures are control limits, capability indices with intervals, a roundness Weibull fit,
 * stability, base signals and notes. Parts are built in integer units: roundness 100 is 0.00100 mm
 * and diameter 149200000 is 14.9200 mm. Expectations are derived by hand or are exact note texts
 * read through Say(). Each test builds its own analysis, so no state is shared between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "StageAnalysis.h"

namespace {

// Marks a tolerance or size limit as not set; rows below pass it wherever the analysis must cope
// without that limit.
constexpr long long kNotSet = ProcessPart::kNotSet;

// Parts whose mean diameter alternates 14.9190 / 14.9210 mm and whose
// roundness cycles through 0.00100, 0.00110, 0.00120, 0.00105, 0.00115 mm:
// a stable stage.
std::vector<ProcessPart> Parts(int n, long long tolerance = 500, long long sizeMin = 149100000,
                               long long sizeMax = 149300000) {
    std::vector<ProcessPart> parts;
    for (int i = 0; i < n; ++i) {
        ProcessPart p;
        // Part numbers start at 101, so the counts asserted on n are counts of parts, not part
        // numbers.
        p.part = 101 + i;
        // Worked: for i = 0..4, (2i) % 5 is 0, 2, 4, 1, 3, giving roundness 100, 110, 120, 105,
        // 115 units of 0.00001 mm, repeating every five parts.
        p.roundness = 100 + 5 * ((2 * i) % 5);
        // Odd indices get 14.9210 mm and even ones 14.9190 mm, so any even count of parts has a
        // mean of exactly 14.9200 mm and every moving range is 0.002 mm.
        p.diameter = i % 2 ? 149210000 : 149190000;
        // Tolerance 500 is 0.00500 mm in roundness units; the default size limits are 14.9100 and
        // 14.9300 mm, 0.01 mm either side of the mean.
        p.tolerance = tolerance;
        p.sizeMin = sizeMin;
        p.sizeMax = sizeMax;
        parts.push_back(p);
    }
    return parts;
}

// Collects each note's rendered text in order, so the tests compare the exact wording the analysis
// produces.
std::vector<std::string> Notes(const CharacteristicFigures &f) {
    std::vector<std::string> notes;
    for (const ProcessNote &n : f.notes) notes.push_back(n.Say());
    return notes;
}

// True only on an exact match of a whole note, so changing any word of a note fails the test.
bool HasNote(const CharacteristicFigures &f, const std::string &text) {
    const auto notes = Notes(f);
    return std::find(notes.begin(), notes.end(), text) != notes.end();
}

// Rows trace the part-count thresholds. Below 10 parts there are no limits. Limits are preliminary
// at 12 parts but not at 29. Capability values, intervals and the roundness Weibull fit appear
// only at 30.
TEST(StageAnalysisTest, LimitsFromTenPartsCapabilityFromThirty) {
    struct Row {
        int parts;
        bool limits, preliminary, capability;
        const char *note;
    };
    const std::vector<Row> rows = {
        {9, false, false, false, "control limits need 10 parts: 9 so far"},
        {12, true, true, false, "capability needs 30 parts: 12 so far"},
        {29, true, false, false, "capability needs 30 parts: 29 so far"},
        {30, true, false, true, nullptr},
    };
    for (const Row &row : rows) {
        const StageAnalysis a(Parts(row.parts));
        // Both characteristics are held to the same row, so roundness and diameter must share the
        // thresholds.
        for (const CharacteristicFigures *f : {&a.Roundness(), &a.Diameter()}) {
            EXPECT_EQ(f->n, row.parts);
            const std::string key = Key(f->characteristic);
            EXPECT_EQ(f->limits.has_value(), row.limits) << row.parts << " " << key;
            if (f->limits) {
                EXPECT_EQ(f->limits->preliminary, row.preliminary) << row.parts;
            }
            // Indices lists each index the characteristic has, as name, words and pointer; a value
            // and its interval must appear or be missing together.
            for (const auto &[name, words, index] : f->capability.Indices(f->characteristic)) {
                EXPECT_EQ(index->value.has_value(), row.capability) << row.parts << " " << key << " " << name;
                EXPECT_EQ(index->interval.has_value(), row.capability) << row.parts << " " << key << " " << name;
            }
            // The 30-part row expects no particular note, so its nullptr skips the check.
            if (row.note) {
                EXPECT_TRUE(HasNote(*f, row.note)) << row.parts << " " << key;
            }
        }
        EXPECT_EQ(a.Roundness().weibull.has_value(), row.capability);
    }
}

TEST(StageAnalysisTest, DiameterCapabilityAgainstTheSizeLimitsThatAreSet) {
    // Mean 14.9200, moving range 0.002: σ within 0.002 / 1.128; the overall
    // s of 15 + 15 points ±0.001 is 0.001 · √(30/29).
    const long double sw = 0.002L / 1.128L, s = 0.001L * std::sqrt(30.0L / 29.0L);
    struct Row {
        const char *name;
        long long sizeMin, sizeMax;
        std::optional<long double> cp, cpk, pp, ppk;
        const char *note;
    };
    const std::vector<Row> rows = {
        {"both", 149100000, 149300000, 0.02L / (6 * sw), 0.01L / (3 * sw), 0.02L / (6 * s), 0.01L / (3 * s), nullptr},
        {"off centre", 149100000, 149250000, 0.015L / (6 * sw), 0.005L / (3 * sw), 0.015L / (6 * s), 0.005L / (3 * s),
         nullptr},
        {"largest only", kNotSet, 149250000, std::nullopt, 0.005L / (3 * sw), std::nullopt, 0.005L / (3 * s),
         "no smallest diameter set: cp and pp need both size limits; cpk and ppk are from the largest alone"},
        {"smallest only", 149100000, kNotSet, std::nullopt, 0.01L / (3 * sw), std::nullopt, 0.01L / (3 * s),
         "no largest diameter set: cp and pp need both size limits; cpk and ppk are from the smallest alone"},
        {"none", kNotSet, kNotSet, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         "no size limits set: cp, cpk, pp and ppk need them"},
    };
    for (const Row &row : rows) {
        const StageAnalysis a(Parts(30, 500, row.sizeMin, row.sizeMax));
        const CharacteristicFigures &d = a.Diameter();
        // Each index is bound by reference into this row's figures, so the loop reads what this
        // row's analysis produced.
        const std::vector<std::tuple<const char *, std::optional<long double>, const CapabilityIndex &>> expected = {
            {"cp", row.cp, d.capability.cp},
            {"cpk", row.cpk, d.capability.cpk},
            {"pp", row.pp, d.capability.pp},
            {"ppk", row.ppk, d.capability.ppk}};
        for (const auto &[name, value, index] : expected) {
            const std::optional<long double> ours = index.value;
            // ASSERT ends the test on a mismatch, because the line below dereferences ours
            // whenever an expected value exists.
            ASSERT_EQ(ours.has_value(), value.has_value()) << row.name << " " << name;
            if (value) {
                EXPECT_NEAR(static_cast<double>(*ours), static_cast<double>(*value), 1e-9) << row.name << " " << name;
            }
        }
        if (row.note) {
            EXPECT_TRUE(HasNote(d, row.note)) << row.name;
        }
        // The size limits affect only the indices; the mean is 14.92 in every row.
        EXPECT_NEAR(static_cast<double>(*d.mean), 14.92, 1e-12);
    }
}

TEST(StageAnalysisTest, RoundnessWithoutToleranceHasAFitButNoIndices) {
    // With no roundness tolerance, 40 parts still give a Weibull fit, but there is no upper limit
    // and no index has a value.
    const StageAnalysis a(Parts(40, kNotSet));
    const CharacteristicFigures &r = a.Roundness();
    EXPECT_TRUE(r.weibull);
    EXPECT_FALSE(r.upperLimit);
    for (const auto &[name, words, index] : r.capability.Indices(r.characteristic)) EXPECT_FALSE(index->value) << name;
    EXPECT_TRUE(HasNote(r, "no roundness tolerance set: Ppk, Ppu and Cpu need it"));
}

TEST(StageAnalysisTest, ZerosAreCensoredAndTooFewValuesAboveTheStepGiveNoFit) {
    struct Row {
        const char *name;
        std::vector<int> steps;  // roundness in gauge steps; the rest of the 40 parts are 0
        bool fit;
        const char *note;
    };
    const std::vector<Row> rows = {
        {"five above the step",
         {1, 2, 1, 3, 2},
         true,
         "35 of 40 roundness values are below the gauge's step of 0.00005 mm; the Weibull fit takes them as "
         "left-censored there"},
        {"four above the step",
         {1, 2, 1, 3},
         false,
         "no Weibull fit and no ppk: it needs 5 roundness values at or above the gauge's step of 0.00005 mm, there "
         "are 4"},
        {"ties among twenty above the step",
         {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2},
         true,
         "20 of 40 roundness values are below the gauge's step of 0.00005 mm; the Weibull fit takes them as "
         "left-censored there"},
        {"all zero",
         {},
         false,
         "no Weibull fit and no ppk: it needs 5 roundness values at or above the gauge's step of 0.00005 mm, there "
         "are 0"},
    };
    for (const Row &row : rows) {
        std::vector<ProcessPart> parts = Parts(40);
        // The listed entries get 5 units per gauge step (0.00005 mm); the remaining parts get 0,
        // which is below the step and counted as censored.
        for (std::size_t i = 0; i < parts.size(); ++i) parts[i].roundness = i < row.steps.size() ? 5 * row.steps[i] : 0;
        const CharacteristicFigures r = StageAnalysis(parts).Roundness();
        ASSERT_EQ(r.weibull.has_value(), row.fit) << row.name;
        EXPECT_EQ(r.capability.ppk.value.has_value(), row.fit) << row.name;
        if (r.weibull) {
            // Worked: "five above the step" leaves 35 zeros, so censored is 35, the same count its
            // note states.
            EXPECT_EQ(r.weibull->censored, 40 - static_cast<long>(row.steps.size()));
            // Every fitted row, including the one whose twenty values are only ties of 1 and 2
            // steps, must give a finite, positive shape.
            EXPECT_TRUE(std::isfinite(r.weibull->shape) && r.weibull->shape > 0) << row.name;
        }
        EXPECT_TRUE(HasNote(r, row.note)) << row.name;
    }

    // Values all alike above the step and none censored: the likelihood has no maximum.
    std::vector<ProcessPart> parts = Parts(40);
    // Every roundness is 100 units, twenty steps up: nothing is censored and nothing is spread, so
    // no fit is made and the note gives that reason.
    for (ProcessPart &p : parts) p.roundness = 100;
    const CharacteristicFigures flat = StageAnalysis(parts).Roundness();
    EXPECT_FALSE(flat.weibull);
    EXPECT_TRUE(HasNote(flat,
                        "no Weibull fit and no ppk: the likelihood has no maximum (the roundness values above the "
                        "gauge's step are all alike)"));
}

// The first 25 parts (indices 0–24) are identical in both characteristics, so the base's mean
// moving range is 0 and below each gauge's step. Later parts vary, yet neither characteristic may
// show limits, fired signals or stability.
TEST(StageAnalysisTest, ABaseWithoutSpreadGivesNoLimitsAndNoSignals) {
    std::vector<ProcessPart> parts = Parts(60);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].roundness = i < 25 ? 0 : 5 * static_cast<long long>(i % 7);
        // After the base, diameter varies by 0, 1000 or 2000 units (up to 0.0002 mm) and roundness
        // by 0 to 30 units.
        parts[i].diameter = i < 25 ? 149200000 : 149200000 + 1000 * static_cast<long long>(i % 3);
    }
    const StageAnalysis a(parts);
    for (const CharacteristicFigures *f : {&a.Roundness(), &a.Diameter()}) {
        EXPECT_FALSE(f->limits);
        EXPECT_STREQ(f->LimitsStatus(), "none");
        EXPECT_TRUE(f->fired.empty());
        EXPECT_FALSE(f->stability);
    }
    EXPECT_TRUE(HasNote(a.Roundness(),
                        "no control limits: the base's mean moving range, 0.0000000 mm, is below the gauge's step of "
                        "0.00005 mm; its spread is a question for a gauge study, not a process signal"));
    EXPECT_TRUE(HasNote(a.Diameter(),
                        "no control limits: the base's mean moving range, 0.000000 mm, is below the gauge's step of "
                        "0.0001 mm; its spread is a question for a gauge study, not a process signal"));
}

TEST(StageAnalysisTest, AStageNotStableHasNoCpButItsPp) {
    // The diameter 0.01 mm up after the base: every later part beyond the
    // upper limit.
    std::vector<ProcessPart> parts = Parts(40);
    // Indices 25–39 rise by 100000 units, 0.01 mm, to 14.929 or 14.931 mm, above the base's UCL of
    // 14.92 + 2.66 · 0.002 = 14.92532 mm. Only the range from index 24 to 25 jumps.
    for (std::size_t i = 25; i < parts.size(); ++i) parts[i].diameter += 100000;
    const StageAnalysis a(parts);
    const CharacteristicFigures &d = a.Diameter();
    ASSERT_TRUE(d.stability);
    EXPECT_FALSE(d.stability->stable);
    EXPECT_EQ(d.stability->beyond, 15);
    // The jump's moving range is counted apart from the points.
    EXPECT_TRUE(HasNote(d, "process not stable: 15 points beyond the limits, 1 moving ranges beyond theirs"));
    // Without stability, the within-σ indices cp and cpk are withheld, while the overall pp and
    // ppk are still given.
    EXPECT_FALSE(d.capability.cp.value || d.capability.cpk.value);
    EXPECT_TRUE(d.capability.pp.value && d.capability.ppk.value);
    // Roundness was left unchanged, so it stays stable and keeps its cpu.
    ASSERT_TRUE(a.Roundness().stability);
    EXPECT_TRUE(a.Roundness().stability->stable);
    EXPECT_TRUE(a.Roundness().capability.cpu.value);
}

TEST(StageAnalysisTest, RoundnessLimitsAreWeibullQuantilesUnlessTheBaseCannotBeFitted) {
    // A base of 25 drawn from a Weibull of shape 2: quantile limits, upper side only.
    std::vector<ProcessPart> parts = Parts(30);
    // Thirty counts of gauge steps; each becomes 5 units of roundness.
    const int steps[] = {30, 45, 12, 60, 22, 38, 51, 17, 40, 28, 66, 33, 9,  47, 25,
                         36, 55, 20, 42, 31, 14, 58, 27, 39, 48, 35, 21, 44, 30, 26};
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i].roundness = 5 * steps[i];
    const ChartLimits weibull = *StageAnalysis(parts).Roundness().limits;
    // Roundness gets quantile limits with no lower limit and three rising upper lines, while the
    // diameter of the same parts keeps normal limits.
    EXPECT_EQ(std::string(weibull.MethodName()), "weibull-quantile");
    EXPECT_FALSE(weibull.hasLcl);
    EXPECT_LT(weibull.upperOne, weibull.upperTwo);
    EXPECT_LT(weibull.upperTwo, weibull.ucl);
    EXPECT_EQ(std::string(StageAnalysis(parts).Diameter().limits->MethodName()), "normal");
    // The same base gives the same limits: the bootstrap has a fixed seed.
    EXPECT_EQ(StageAnalysis(parts).Roundness().limits->ucl, weibull.ucl);

    // Four values above the step in the base, far enough apart that its mean
    // moving range (7 × 0.0002 / 24 mm) is above the gauge's step: normal
    // limits, said.
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i].roundness = i % 7 == 0 ? 20 : 0;
    // Indices 0, 7, 14 and 21 hold 20 units inside the base of 25; the fifth, index 28, falls
    // after it. The base therefore has four values above the step, one short of a fit.
    const CharacteristicFigures r = StageAnalysis(parts).Roundness();
    ASSERT_TRUE(r.limits);
    EXPECT_EQ(std::string(r.limits->MethodName()), "normal");
    EXPECT_TRUE(HasNote(r,
                        "normal control limits: the base cannot be fitted by a Weibull distribution (it needs 5 "
                        "values at or above the gauge's step)"));
}

// Part 10 far off in both characteristics; part 38's diameter above what the
// other base parts give. Diameters alternate 14.9190 / 14.9210 mm by part.
std::vector<ProcessPart> OutlierInTheBase() {
    std::vector<ProcessPart> parts;
    for (long p = 1; p <= 40; ++p) {
        ProcessPart part;
        part.part = p;
        // Part 10 has roundness 400, against 100–140 elsewhere cycling with p % 5.
        part.roundness = p == 10 ? 400 : 100 + 10 * (p % 5);
        // Odd parts are 14.9190 and even parts 14.9210 mm, the opposite phase to Parts; part 10 is
        // 14.9300 and part 38 is 14.9260 mm.
        part.diameter = p == 10 ? 149300000 : p == 38 ? 149260000 : p % 2 ? 149190000 : 149210000;
        part.tolerance = 500;
        part.sizeMin = 149100000;
        part.sizeMax = 149300000;
        parts.push_back(part);
    }
    return parts;
}

// True if a base signal names this part with this rule string, such as "R1" or "MR" as used here.
bool Has(const std::vector<CharacteristicFigures::BaseSignal> &signals, long part, const std::string &rule) {
    return std::any_of(signals.begin(), signals.end(), [&](const auto &s) { return s.part == part && s.rule == rule; });
}

// Searches the fired signals, whose rule is a number, for rule 1 at this part.
bool FiresR1(const CharacteristicFigures &f, long part) {
    return std::any_of(f.fired.begin(), f.fired.end(),
                       [&](const auto &s) { return s.part == part && s.hit.rule == 1; });
}

TEST(StageAnalysisTest, BaseSignalsAreReviewedByExcludingOrAccepting) {
    const std::vector<ProcessPart> parts = OutlierInTheBase();
    // Unreviewed: the base's mean 14.92032, MR̄ 0.00275 (22 ranges of 0.002, two of 0.011), so UCL 14.927635
    // and the moving ranges' limit 0.0089843: part 10 is beyond both, and so is the range to part 11.
    const StageAnalysis unreviewed(parts);
    const CharacteristicFigures &d = unreviewed.Diameter();
    EXPECT_NEAR(static_cast<double>(d.limits->ucl), 14.927635, 1e-9);
    EXPECT_EQ(d.baseSignals.size(), 3u);
    EXPECT_TRUE(Has(d.baseSignals, 10, "R1") && Has(d.baseSignals, 10, "MR") && Has(d.baseSignals, 11, "MR"));
    // The roundness's Weibull fit takes part 10 in and reaches above it; its moving ranges do not.
    EXPECT_TRUE(Has(unreviewed.Roundness().baseSignals, 10, "MR"));
    EXPECT_STREQ(d.LimitsStatus(), "review");
    // Part 38 at 14.9260 is below the unreviewed UCL of 14.927635, so the outlier in the base
    // hides it.
    EXPECT_FALSE(FiresR1(d, 38));

    // Part 10 excluded: the base is parts 1-9 and 11-26, mean 14.91996, MR̄ 23 × 0.002 / 24, UCL 14.9250583;
    // part 10 stays on the chart, and part 38 is now beyond the limit.
    const StageAnalysis reviewed(parts, {10});
    const CharacteristicFigures &e = reviewed.Diameter();
    EXPECT_NEAR(static_cast<double>(e.limits->cl), 14.91996, 1e-9);
    // 2.66 · 0.046/24 ≈ 0.0050983 above the centre; part 38 at 14.9260 exceeds 14.9250583.
    EXPECT_NEAR(static_cast<double>(e.limits->ucl), 14.91996 + 2.66 * 0.046 / 24, 1e-9);
    // The base takes part 26 to keep 25 points, so it now ends at part 26.
    EXPECT_EQ(e.limits->n, 25);
    EXPECT_EQ(e.limits->end, 26);
    EXPECT_TRUE(e.baseSignals.empty());
    EXPECT_EQ(e.excluded, std::vector<long>{10});
    EXPECT_STREQ(e.LimitsStatus(), "frozen");
    // Excluding a part changes only the base: all 40 diameters stay on the chart.
    EXPECT_EQ(reviewed.DiameterValues().size(), 40u);
    EXPECT_TRUE(FiresR1(e, 38));
    EXPECT_TRUE(reviewed.Roundness().baseSignals.empty());
    // Dropping the 400-unit roundness of part 10 also lowers the roundness UCL.
    EXPECT_LT(reviewed.Roundness().limits->ucl, unreviewed.Roundness().limits->ucl);

    // Accepted as it is: the signals stay listed, nothing left to review.
    const StageAnalysis accepted(parts, {}, true);
    EXPECT_EQ(accepted.Diameter().baseSignals.size(), 3u);
    EXPECT_STREQ(accepted.Diameter().LimitsStatus(), "frozen");
    EXPECT_EQ(accepted.Diameter().limits->ucl, d.limits->ucl);
}

}  // namespace
