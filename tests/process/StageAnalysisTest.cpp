#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "StageAnalysis.h"

namespace {

constexpr long long kNotSet = ProcessPart::kNotSet;

// Parts whose mean diameter alternates 14.9190 / 14.9210 mm and whose
// roundness cycles through 0.00100, 0.00110, 0.00120, 0.00105, 0.00115 mm:
// a stable stage.
std::vector<ProcessPart> Parts(int n, long long tolerance = 500, long long sizeMin = 149100000,
                               long long sizeMax = 149300000) {
    std::vector<ProcessPart> parts;
    for (int i = 0; i < n; ++i) {
        ProcessPart p;
        p.part = 101 + i;
        p.roundness = 100 + 5 * ((2 * i) % 5);
        p.diameter = i % 2 ? 149210000 : 149190000;
        p.tolerance = tolerance;
        p.sizeMin = sizeMin;
        p.sizeMax = sizeMax;
        parts.push_back(p);
    }
    return parts;
}

std::vector<std::string> Notes(const CharacteristicFigures &f) {
    std::vector<std::string> notes;
    for (const ProcessNote &n : f.notes) notes.push_back(n.Say());
    return notes;
}

bool HasNote(const CharacteristicFigures &f, const std::string &text) {
    const auto notes = Notes(f);
    return std::find(notes.begin(), notes.end(), text) != notes.end();
}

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
        for (const CharacteristicFigures *f : {&a.Roundness(), &a.Diameter()}) {
            EXPECT_EQ(f->n, row.parts);
            const std::string key = Key(f->characteristic);
            EXPECT_EQ(f->limits.has_value(), row.limits) << row.parts << " " << key;
            if (f->limits) {
                EXPECT_EQ(f->limits->preliminary, row.preliminary) << row.parts;
            }
            for (const auto &[name, index] : f->capability.Indices(f->characteristic)) {
                EXPECT_EQ(index->value.has_value(), row.capability) << row.parts << " " << key << " " << name;
                EXPECT_EQ(index->interval.has_value(), row.capability) << row.parts << " " << key << " " << name;
            }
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
        const std::vector<std::tuple<const char *, std::optional<long double>, const CapabilityIndex &>> expected = {
            {"cp", row.cp, d.capability.cp},
            {"cpk", row.cpk, d.capability.cpk},
            {"pp", row.pp, d.capability.pp},
            {"ppk", row.ppk, d.capability.ppk}};
        for (const auto &[name, value, index] : expected) {
            const std::optional<long double> ours = index.value;
            ASSERT_EQ(ours.has_value(), value.has_value()) << row.name << " " << name;
            if (value) {
                EXPECT_NEAR(static_cast<double>(*ours), static_cast<double>(*value), 1e-9) << row.name << " " << name;
            }
        }
        if (row.note) {
            EXPECT_TRUE(HasNote(d, row.note)) << row.name;
        }
        EXPECT_NEAR(static_cast<double>(*d.mean), 14.92, 1e-12);
    }
}

TEST(StageAnalysisTest, RoundnessWithoutToleranceHasAFitButNoIndices) {
    const StageAnalysis a(Parts(40, kNotSet));
    const CharacteristicFigures &r = a.Roundness();
    EXPECT_TRUE(r.weibull);
    EXPECT_FALSE(r.upperLimit);
    for (const auto &[name, index] : r.capability.Indices(r.characteristic)) EXPECT_FALSE(index->value) << name;
    EXPECT_TRUE(HasNote(r, "no roundness tolerance set: ppk, ppu_normal and cpu need it"));
}

TEST(StageAnalysisTest, ZerosAndTiesDoNotBreakTheFitAndAreSaid) {
    std::vector<ProcessPart> parts = Parts(60);
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i].roundness = i % 3 == 0 ? 0 : (i % 3) * 5;
    const StageAnalysis a(parts);
    const CharacteristicFigures &r = a.Roundness();
    ASSERT_TRUE(r.weibull);
    EXPECT_TRUE(std::isfinite(r.weibull->shape) && r.weibull->shape > 0);
    EXPECT_TRUE(r.capability.ppk.value);
    EXPECT_TRUE(HasNote(r,
                        "20 of 60 roundness values are 0 (below the gauge's resolution of 0.00005 mm); the "
                        "Weibull fit takes them as 0.000025 mm"));

    // All alike: no fit and no spread, said rather than computed.
    for (ProcessPart &p : parts) p.roundness = 0;
    const StageAnalysis flat(parts);
    EXPECT_FALSE(flat.Roundness().weibull);
    EXPECT_FALSE(flat.Roundness().capability.ppk.value);
    EXPECT_TRUE(HasNote(flat.Roundness(), "no Weibull fit: it needs at least two different roundness values"));
}

TEST(StageAnalysisTest, ABaseWithoutSpreadGivesNoLimitsAndNoSignals) {
    std::vector<ProcessPart> parts = Parts(60);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].roundness = i < 25 ? 0 : 5 * static_cast<long long>(i % 7);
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
    for (std::size_t i = 25; i < parts.size(); ++i) parts[i].diameter += 100000;
    const StageAnalysis a(parts);
    const CharacteristicFigures &d = a.Diameter();
    ASSERT_TRUE(d.stability);
    EXPECT_FALSE(d.stability->stable);
    EXPECT_EQ(d.stability->beyond, 15);
    EXPECT_TRUE(HasNote(d, "process not stable: 16 points beyond the limits"));  // and the jump's moving range
    EXPECT_FALSE(d.capability.cp.value || d.capability.cpk.value);
    EXPECT_TRUE(d.capability.pp.value && d.capability.ppk.value);
    ASSERT_TRUE(a.Roundness().stability);
    EXPECT_TRUE(a.Roundness().stability->stable);
    EXPECT_TRUE(a.Roundness().capability.cpu.value);
}

TEST(StageAnalysisTest, LowerControlLimitOfRoundnessNotBelowZero) {
    std::vector<ProcessPart> parts = Parts(30);
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i].roundness = i % 2 ? 200 : 20;
    const StageAnalysis a(parts);
    ASSERT_TRUE(a.Roundness().limits && a.Diameter().limits);
    EXPECT_FALSE(a.Roundness().limits->hasLcl);
    EXPECT_TRUE(HasNote(a.Roundness(), "no lower control limit: the centre line minus 2.660 MR̄ is below 0"));
    // The same spread far from zero keeps its lower limit.
    for (ProcessPart &p : parts) p.roundness += 1000;
    EXPECT_TRUE(StageAnalysis(parts).Roundness().limits->hasLcl);
    EXPECT_TRUE(a.Diameter().limits->hasLcl);
}

}  // namespace
