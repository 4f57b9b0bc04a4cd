#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ProcessMonitor.h"
#include "ProcessRecords.h"
#include "StageAnalysis.h"

// What the process charts show of one characteristic over the whole history:
// every complete part's value and moving range (none at a stage's first
// part), each stage's limits and the rules that fired, by part.
class ProcessChartData {
public:
    struct Stage {
        Stages::Stage stage;
        long firstPart = 0, lastPart = 0;  // of its complete parts; lastPart < firstPart: none
        std::shared_ptr<const StageAnalysis> analysis;
    };

    ProcessChartData() = default;
    ProcessChartData(const ProcessRecords &records, Characteristic characteristic);
    // Another characteristic of the same history, sharing its stages' figures.
    ProcessChartData(const ProcessChartData &other, Characteristic characteristic);

    // A new part at the end of the last stage, whose limits are frozen:
    // taken up at once, with the rules that fired at it (run once, by the
    // process's owner, for the characteristics it watches; here for the others). False when it cannot be (a revision, a
    // new stage, limits still forming): then build afresh. The stage's figures follow with RefreshLastStage.
    bool Follow(const ProcessRecords &records, const ProcessPart &part,
                const std::vector<ProcessMonitor::Signal> &fired);
    // The last stage's figures (capability, counts) from the records again.
    void RefreshLastStage(const ProcessRecords &records);

    Characteristic Of() const { return characteristic_; }
    const std::vector<double> &Parts() const { return parts_; }
    const std::vector<double> &Values() const { return values_; }
    const std::vector<double> &MovingRanges() const { return ranges_; }  // NaN at a stage's first part
    const std::vector<Stage> &StageList() const { return stages_; }
    const CharacteristicFigures &Figures(const Stage &stage) const;
    // The rules that fired at a part, if any.
    const std::vector<RunRules::Hit> *SignalsAt(long part) const;
    const std::map<long, std::vector<RunRules::Hit>> &Signals() const { return marks_; }
    // The base's points to review (beyond the base's own limits: "R1", "MR"), by part.
    const std::map<long, std::vector<std::string>> &BaseSignals() const { return baseMarks_; }
    // The parts left out of their stage's base (drawn hollow).
    const std::set<long> &Excluded() const { return excluded_; }
    // The stage whose base holds the part (its limits come from it), or none.
    const Stage *BaseOf(long part) const;

private:
    Characteristic characteristic_ = Characteristic::Roundness;
    std::vector<double> parts_, values_, ranges_;
    std::vector<Stage> stages_;
    std::map<long, std::vector<RunRules::Hit>> marks_;
    std::map<long, std::vector<std::string>> baseMarks_;
    std::set<long> excluded_;
};
