#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <set>
#include <vector>

#include "ChartLimits.h"
#include "RunRules.h"
#include "StageAnalysis.h"

// "R4 up" in a failure's message.
void PrintTo(const RunRules::Hit &hit, std::ostream *out) {
    *out << RunRules::Name(hit.rule) << (hit.upward ? " up" : " down");
}

namespace {

using Hit = RunRules::Hit;

// Centre line 10, σ 1, control limits 10 ± 3: the rows give points as
// offsets in σ after ten points on the centre line, which break every run.
ChartLimits UnitLimits() {
    ChartLimits l;
    // Marked as frozen: the Signals test below counts on these limits coming from kFrozenParts
    // parts and gives nothing once they are preliminary.
    l.n = ChartLimits::kFrozenParts;
    l.cl = 10;
    l.sigmaWithin = 1;
    // MR̄ is d2 so that MR̄ / d2 matches sigmaWithin = 1, and the moving-range limit becomes D4 ×
    // d2 in σ.
    l.mrBar = ChartLimits::kD2;
    l.ucl = 13;
    l.lcl = 7;
    l.mrUcl = ChartLimits::kD4 * l.mrBar;
    // Zone lines at ±2σ and ±1σ, which R2 and R3 count beyond; a point exactly on a line does not
    // count.
    l.upperTwo = 12;
    l.upperOne = 11;
    l.lowerOne = 9;
    l.lowerTwo = 8;
    return l;
}

// The leading points sit on the centre line, so they start no run: R4 needs points strictly off
// the line and R5 breaks on a tie. For example, {0.5} gives ten 10s followed by 10.5.
std::vector<long double> Series(const std::vector<long double> &offsets) {
    std::vector<long double> v(10, 10.0L);
    for (long double o : offsets) v.push_back(10 + o);
    return v;
}

struct RuleRow {
    const char *name;
    std::vector<long double> offsets;
    // Roundness mode: only upper-side and increasing hits count, but MR fires on a fall too.
    bool upperOnly;
    std::vector<Hit> expected;
};

// MR's flag is true even for a fall, as the rows for a fall expect.
const Hit R1up{1, true}, R1down{1, false}, R2up{2, true}, R2down{2, false}, R3up{3, true}, R3down{3, false},
    R4up{4, true}, R4down{4, false}, R5up{5, true}, R5down{5, false}, MR{RunRules::kMovingRange, true};

// The expected hits are compared as vectors, so their order is part of the check: R2up comes
// before R4up, and R1up before MR.
const std::vector<RuleRow> kRows = {
    {"R1 above the upper limit", {3.5}, false, {R1up}},
    {"R1 on the upper limit is no signal", {3.0}, false, {}},
    {"R1 below the lower limit", {-3.5}, false, {R1down}},
    {"R1 on the lower limit is no signal", {-3.0}, false, {}},
    {"R2 two of three beyond 2 sigma above", {2.5, 0, 2.5}, false, {R2up}},
    {"R2 two beyond 2 sigma four apart is no signal", {2.5, 0, 0, 2.5}, false, {}},
    {"R2 the third point back inside is no signal", {2.5, 2.5, 0}, false, {}},
    {"R2 on opposite sides is no signal", {-2.5, 0, 2.5}, false, {}},
    {"R2 two beyond 2 sigma below", {-2.5, -2.5}, false, {R2down}},
    {"R2 on the 2 sigma line is no signal", {-2.0, -2.5}, false, {}},
    {"R3 four of five beyond 1 sigma above", {1.5, 1.5, 0, 1.5, 1.5}, false, {R3up}},
    {"R3 three of five is no signal", {1.5, 0, 1.5, 0, 1.5, 1.5}, false, {}},
    {"R3 four of five beyond 1 sigma below", {-1.5, -1.5, -1.5, 0, -1.5}, false, {R3down}},
    {"R3 on the 1 sigma line is no signal", {-1.5, -1.0, -1.5, 0, -1.5}, false, {}},
    {"R4 eight above the centre line", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, false, {R4up}},
    {"R4 seven above is no signal", {-0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, false, {}},
    {"R4 eight below the centre line", {-0.5, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5}, false, {R4down}},
    {"R4 a point on the centre line breaks the run", {-0.5, -0.5, -0.5, 0, -0.5, -0.5, -0.5, -0.5}, false, {}},
    {"R5 six increasing", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, false, {R5up}},
    {"R5 a tie breaks the run", {0.1, 0.2, 0.3, 0.3, 0.4, 0.5}, false, {}},
    {"R5 five increasing is no signal", {0.3, 0.2, 0.3, 0.4, 0.5, 0.6}, false, {}},
    {"R5 six decreasing", {-0.1, -0.2, -0.3, -0.4, -0.5, -0.6}, false, {R5down}},
    {"R5 five decreasing is no signal", {-0.3, -0.2, -0.3, -0.4, -0.5, -0.6}, false, {}},
    {"several rules at one point", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 2.5, 2.5}, false, {R2up, R4up}},
    // The moving-range limit is 3.267 MR̄ = 3.685 σ here.
    {"MR a jump above the moving ranges' limit", {3.69}, false, {R1up, MR}},
    {"MR just inside its limit is no signal", {3.68}, false, {R1up}},
    {"MR a fall within the control limits", {2.0, -1.8}, false, {MR}},
    {"roundness MR a fall counts", {2.0, -1.8}, true, {MR}},
    // Roundness: only the upper side and increasing runs.
    {"roundness R1 above", {3.5}, true, {R1up}},
    {"roundness R1 on the limit", {3.0}, true, {}},
    {"roundness R2 above", {2.5, 0, 2.5}, true, {R2up}},
    {"roundness R3 above", {1.5, 1.5, 0, 1.5, 1.5}, true, {R3up}},
    {"roundness R4 above", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, true, {R4up}},
    {"roundness R5 increasing", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, true, {R5up}},
    {"roundness R1 below counts not", {-3.5}, true, {}},
    {"roundness R2 below counts not", {-2.5, -2.5}, true, {}},
    {"roundness R3 below counts not", {-1.5, -1.5, -1.5, 0, -1.5}, true, {}},
    {"roundness R4 below counts not", {-0.5, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5, -0.5}, true, {}},
    {"roundness R5 decreasing counts not", {-0.1, -0.2, -0.3, -0.4, -0.5, -0.6}, true, {}},
};

TEST(RunRulesTest, FiresAtThePointThatCompletesThePatternAndNotAtANearMiss) {
    for (const RuleRow &row : kRows) {
        const std::vector<long double> v = Series(row.offsets);
        // Only the last index is judged, so a pattern completed earlier in the series would not
        // appear.
        EXPECT_EQ(RunRules::At(v, v.size() - 1, UnitLimits(), row.upperOnly), row.expected) << row.name;
    }
}

TEST(RunRulesTest, LooksNoFurtherBackThanTheStageStart) {
    // Seven points above at the start of a stage: R4 needs eight, R5 six points.
    const std::vector<long double> v = {10.5, 10.5, 10.5, 10.5, 10.5, 10.5, 10.5};
    EXPECT_TRUE(RunRules::At(v, v.size() - 1, UnitLimits(), false).empty());
    const std::vector<long double> rising = {10.1, 10.2, 10.3, 10.4, 10.5};
    EXPECT_TRUE(RunRules::At(rising, rising.size() - 1, UnitLimits(), false).empty());
    const std::vector<long double> two = {12.5, 12.5};
    // Two points are enough for R2: two of three beyond 2σ is met before a third point exists.
    EXPECT_EQ(RunRules::At(two, 1, UnitLimits(), false), std::vector<Hit>{R2up});
}

TEST(RunRulesTest, SignalsOnlyAfterThePartsTheFrozenLimitsComeFrom) {
    // Eight parts above the centre line at parts 19 ... 26: the limits come
    // from parts 1 ... 25, so the first signal is part 26's, though the
    // pattern was complete at part 25 already.
    std::vector<long double> v(18, 10.0L);
    // Parts 19 to 30 sit at 10.5. Eight above the line first holds at part 26 (19 to 26), and the
    // run keeps holding at 27 to 30, so there are five R4up signals.
    v.resize(30, 10.5L);
    std::vector<long> parts;
    for (long p = 1; p <= 30; ++p) parts.push_back(p);
    const auto fired = StageAnalysis::Signals(v, parts, UnitLimits(), false);
    ASSERT_EQ(fired.size(), 5u);
    EXPECT_EQ(fired[0].part, 26);
    EXPECT_EQ(fired[0].hit, R4up);
    EXPECT_EQ(fired[4].part, 30);

    // The same series with limits marked preliminary from 20 parts gives no signal at all.
    ChartLimits preliminary = UnitLimits();
    preliminary.n = 20;
    preliminary.preliminary = true;
    EXPECT_TRUE(StageAnalysis::Signals(v, parts, preliminary, false).empty());
}

// Along hands only some points to At: it must find every hit At finds.
// Series that fire every rule (noise with drifts, jumps and steady runs)
// against normal limits, the skewed quantile limits of roundness (no lower
// limit), and from a later first point.
TEST(RunRulesTest, AlongAStageFindsWhatEachPointGives) {
    // Quantile limits are not symmetric about the centre line. With no lower limit, the lower
    // lines are zeroed.
    ChartLimits skewed = UnitLimits();
    skewed.method = ChartLimits::Method::WeibullQuantile;
    skewed.cl = 9.6;
    skewed.upperOne = 10.8;
    skewed.upperTwo = 12.3;
    skewed.ucl = 14.2;
    skewed.hasLcl = false;
    skewed.lcl = skewed.lowerOne = skewed.lowerTwo = 0;
    ChartLimits noLcl = UnitLimits();
    noLcl.hasLcl = false;
    struct Case {
        const char *name;
        ChartLimits limits;
        bool upperOnly;
        std::size_t first;
    };
    const std::vector<Case> cases = {{"normal limits", UnitLimits(), false, 0},
                                     {"normal limits from part 26", UnitLimits(), false, 25},
                                     {"no lower limit", noLcl, false, 25},
                                     {"upper side only", UnitLimits(), true, 25},
                                     {"quantile limits, upper side only", skewed, true, 25}};
    // The fixed seed makes the series the same on every run. A slow sine drift, a large jump every
    // 97th point and a ten-point ramp in each 500 together fire all six rules.
    std::mt19937_64 random(20261216);
    std::normal_distribution<double> noise(0, 1);
    std::vector<long double> v;
    for (int i = 0; i < 20000; ++i) {
        long double x = 10 + 1.5L * std::sin(i / 40.0L) + noise(random);
        if (i % 97 == 0) x += 4 * noise(random);
        // A steady run now and then, up or down.
        if (i % 500 >= 490) x = 10 + (i % 1000 < 500 ? 1 : -1) * 0.2L * (i % 500 - 490);
        v.push_back(x);
    }
    for (const Case &c : cases) {
        std::vector<std::pair<std::size_t, Hit>> expected;
        // The reference is At called at every index from the case's first point, in index order.
        for (std::size_t i = c.first; i < v.size(); ++i)
            for (const Hit &hit : RunRules::At(v, i, c.limits, c.upperOnly)) expected.emplace_back(i, hit);
        EXPECT_EQ(RunRules::Along(v, c.first, c.limits, c.upperOnly), expected) << c.name;
        std::set<int> rules;
        for (const auto &[i, hit] : expected) rules.insert(hit.rule);
        // Six distinct rules means R1 to R5 and MR, so no rule goes untested by the comparison
        // with Along.
        EXPECT_EQ(rules.size(), 6u) << c.name << ": the series fires every rule";
    }
}

}  // namespace
