#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "ProcessMonitor.h"
#include "StageAnalysis.h"

namespace {

ProcessPart Part(long number, long long roundness, long long diameter) {
    ProcessPart p;
    p.part = number;
    p.roundness = roundness;
    p.diameter = diameter;
    return p;
}

// A stage that settles for 30 parts, then drifts: the roundness creeps up
// (the wheel wears) and the diameter jumps once.
std::vector<ProcessPart> Drifting() {
    std::vector<ProcessPart> parts;
    for (long i = 0; i < 80; ++i) {
        const long long noise = (i * 7919) % 11 - 5;
        const long long roundness = 200 + 5 * noise + (i >= 30 ? 4 * (i - 30) : 0);
        const long long diameter = 149200000 + 1000 * noise + (i == 50 ? 40000 : 0);
        parts.push_back(Part(1001 + i, roundness, diameter));
    }
    return parts;
}

TEST(ProcessMonitorTest, SignalsAsPartsCompleteAreTheReportsSignals) {
    const std::vector<ProcessPart> parts = Drifting();
    ProcessMonitor monitor;
    monitor.NewStage(1, parts.front().part);
    std::vector<std::pair<long, ProcessMonitor::Signal>> live;
    for (const ProcessPart &p : parts)
        for (const auto &s : monitor.Add(p)) live.push_back({p.part, s});

    const StageAnalysis report(parts);
    std::vector<std::pair<long, ProcessMonitor::Signal>> reported;
    for (const CharacteristicFigures *f : {&report.Roundness(), &report.Diameter()})
        for (const auto &s : f->fired) reported.push_back({s.part, {f->characteristic, s.hit}});
    auto order = [](const auto &a, const auto &b) {
        return std::tie(a.first, a.second.characteristic, a.second.hit.rule) <
               std::tie(b.first, b.second.characteristic, b.second.hit.rule);
    };
    std::sort(live.begin(), live.end(), order);
    std::sort(reported.begin(), reported.end(), order);
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(live, reported);
    // The jump is R1 on the diameter, at its part and not before.
    EXPECT_NE(std::find(live.begin(), live.end(),
                        std::pair<long, ProcessMonitor::Signal>{1051, {Characteristic::Diameter, {1, true}}}),
              live.end());
}

TEST(ProcessMonitorTest, ARevisionReplacesThePartsResultAndANewStageStartsAfresh) {
    ProcessMonitor monitor;
    monitor.NewStage(1, 1);
    for (long p = 1; p <= 30; ++p) monitor.Add(Part(p, 200 + (p % 2) * 20, 149200000));
    // Far above the limits, and far from the part before: R1 and MR;
    // completed again with a usual value: nothing.
    EXPECT_EQ(ProcessMonitor::Column(monitor.Add(Part(31, 900, 149200000))), "roundness:R1;roundness:MR");
    EXPECT_EQ(ProcessMonitor::Column(monitor.Add(Part(31, 210, 149200000))), "");
    EXPECT_EQ(monitor.Parts(), 31);

    monitor.NewStage(2, 32);
    EXPECT_EQ(monitor.Stage(), 2);
    EXPECT_EQ(monitor.Parts(), 0);
    // No limits yet in the new stage: no signal, however far the part is.
    EXPECT_EQ(ProcessMonitor::Column(monitor.Add(Part(32, 900, 149200000))), "");
}

TEST(ProcessMonitorTest, ColumnForParts) {
    EXPECT_EQ(ProcessMonitor::Column({}), "");
    EXPECT_EQ(ProcessMonitor::Column({{Characteristic::Roundness, {4, true}},
                                      {Characteristic::Diameter, {1, false}},
                                      {Characteristic::Diameter, {RunRules::kMovingRange, true}}}),
              "roundness:R4;diameter:R1;diameter:MR");
}

TEST(ProcessMonitorTest, ABaseWithPointsToReviewIsSaidOnceAsItCompletes) {
    // Diameters alternate by 0.002 mm but part 10's, 0.011 mm off: beyond the
    // base's limit, and the moving ranges to and from it beyond theirs.
    ProcessMonitor monitor;
    monitor.NewStage(1, 1);
    std::vector<std::pair<long, ProcessMonitor::ToReview>> said;
    for (long p = 1; p <= 40; ++p) {
        monitor.Add(Part(p, 100 + 10 * (p % 5), p == 10 ? 149300000 : p % 2 ? 149190000 : 149210000));
        for (const ProcessMonitor::ToReview &r : monitor.BaseToReview()) said.push_back({p, r});
    }
    // The steady roundness has nothing to review.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].first, 25);
    EXPECT_EQ(said[0].second.characteristic, Characteristic::Diameter);
    EXPECT_EQ(said[0].second.points, 3);
}

}  // namespace
