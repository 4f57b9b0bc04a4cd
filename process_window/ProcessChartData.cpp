/*
 * Flattens one characteristic's history into parallel arrays of part numbers, values and moving
 * ranges, one entry per complete part in stage order. It also keeps each stage's StageAnalysis and
 * the parts its rules marked. The first constructor analyses every stage from the records; the
 * second reuses those analyses for another characteristic. Follow appends a single part to the
 * last stage instead of a rebuild, and RefreshLastStage renews that stage's analysis afterwards.
 * BaseOf searches the parts with lower_bound, so part numbers must rise through the arrays.
 */
#include "ProcessChartData.h"

#include <algorithm>
#include <cmath>
#include <limits>

ProcessChartData::ProcessChartData(const ProcessRecords &records, Characteristic characteristic)
    : characteristic_(characteristic) {
    parts_.reserve(records.Parts().size());
    values_.reserve(records.Parts().size());
    ranges_.reserve(records.Parts().size());
    for (const Stages::Stage &s : records.StageList().All()) {
        const std::span<const ProcessPart> parts = records.PartsOf(s);
        Stage stage;
        stage.stage = s;
        stage.analysis = std::make_shared<const StageAnalysis>(parts, records.Reviews().Excluded(s.number),
                                                               records.Reviews().Accepted(s.number));
        stage.firstPart = parts.empty() ? s.firstPart : parts.front().part;
        // An empty stage gets lastPart one below firstPart, the mark of a stage without parts.
        stage.lastPart = parts.empty() ? s.firstPart - 1 : parts.back().part;
        const std::vector<long double> &values = stage.analysis->Values(characteristic_);
        // values[i] is read for each of the stage's parts, so the analysis's values run in the
        // same order and number as its parts.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            parts_.push_back(static_cast<double>(parts[i].part));
            values_.push_back(static_cast<double>(values[i]));
            // NaN at a stage's first part: no range is taken across a stage boundary.
            ranges_.push_back(i == 0 ? std::numeric_limits<double>::quiet_NaN()
                                     : static_cast<double>(std::fabs(values[i] - values[i - 1])));
        }
        for (const auto &signal : Figures(stage).fired) marks_[signal.part].push_back(signal.hit);
        for (const auto &signal : Figures(stage).baseSignals) baseMarks_[signal.part].push_back(signal.rule);
        excluded_.insert(Figures(stage).excluded.begin(), Figures(stage).excluded.end());
        stages_.push_back(std::move(stage));
    }
}

ProcessChartData::ProcessChartData(const ProcessChartData &other, Characteristic characteristic)
    : characteristic_(characteristic), parts_(other.parts_) {
    values_.reserve(parts_.size());
    ranges_.reserve(parts_.size());
    for (const Stage &stage : other.stages_) {
        const std::vector<long double> &values = stage.analysis->Values(characteristic_);
        for (std::size_t i = 0; i < values.size(); ++i) {
            values_.push_back(static_cast<double>(values[i]));
            ranges_.push_back(i == 0 ? std::numeric_limits<double>::quiet_NaN()
                                     : static_cast<double>(std::fabs(values[i] - values[i - 1])));
        }
        for (const auto &signal : Figures(stage).fired) marks_[signal.part].push_back(signal.hit);
        for (const auto &signal : Figures(stage).baseSignals) baseMarks_[signal.part].push_back(signal.rule);
        excluded_.insert(Figures(stage).excluded.begin(), Figures(stage).excluded.end());
        stages_.push_back(stage);
    }
}

bool ProcessChartData::Follow(const ProcessRecords &records, const ProcessPart &part,
                              const std::vector<ProcessMonitor::Signal> &fired) {
    // The part must come after the last one shown; because the arrays are non-empty,
    // values_.back() below exists.
    if (stages_.empty() || parts_.empty() || part.part <= parts_.back()) return false;
    Stage &last = stages_.back();
    // Refused when the records have since begun a new stage or the last stage has no parts yet.
    if (records.StageList().Last().number != last.stage.number || last.lastPart < last.firstPart) return false;
    const CharacteristicFigures &f = Figures(last);
    // Refused while the stage's limits are missing or preliminary.
    if (!f.limits || f.limits->preliminary) return false;
    std::vector<RunRules::Hit> hits;
    // For a characteristic in kMonitoredCharacteristics, the hits are the ones the caller passes
    // in for it.
    if (std::find(kMonitoredCharacteristics.begin(), kMonitoredCharacteristics.end(), characteristic_) !=
        kMonitoredCharacteristics.end()) {
        for (const ProcessMonitor::Signal &s : fired)
            if (s.characteristic == characteristic_) hits.push_back(s.hit);
    } else {
        // The owner watches the roundness and the mean diameter only: the
        // rules of this one run here, as the stage's figures run them, on
        // the stage's values in the records' decimals against its frozen limits.
        const std::span<const ProcessPart> parts = records.PartsOf(last.stage);
        // The records' stage must end at this very part, so the rules below are judged at it.
        if (parts.empty() || parts.back().part != part.part) return false;
        std::vector<long double> values;
        std::vector<bool> excluded;
        values.reserve(parts.size());
        const std::set<long> left(f.excluded.begin(), f.excluded.end());
        for (const ProcessPart &p : parts) {
            values.push_back(static_cast<long double>(p.Of(characteristic_)));
            // The exclusion flags are filled only when the stage excludes some part; otherwise the
            // vector stays empty.
            if (!left.empty()) excluded.push_back(left.count(p.part) > 0);
        }
        const std::optional<ChartLimits> limits = StageAnalysis::Limits(values, characteristic_, excluded);
        if (!limits || !limits->Frozen()) return false;
        hits = RunRules::At(values, values.size() - 1, *limits, Facts(characteristic_).boundedAtZero);
    }
    const double value =
        static_cast<double>(part.Of(characteristic_)) * static_cast<double>(Facts(characteristic_).unit);
    // The new part lies in the same stage as the previous value, so this range is never the NaN of
    // a stage start.
    ranges_.push_back(std::fabs(value - values_.back()));
    parts_.push_back(static_cast<double>(part.part));
    values_.push_back(value);
    last.lastPart = part.part;
    // The stage's figures, base marks and exclusions are left as they were; RefreshLastStage
    // renews only the analysis.
    if (!hits.empty()) marks_[part.part] = hits;
    return true;
}

void ProcessChartData::RefreshLastStage(const ProcessRecords &records) {
    if (stages_.empty()) return;
    Stage &last = stages_.back();
    // Only the analysis is replaced; the arrays and marks keep what Follow or the constructor put
    // there.
    last.analysis = std::make_shared<const StageAnalysis>(records.PartsOf(last.stage),
                                                          records.Reviews().Excluded(last.stage.number),
                                                          records.Reviews().Accepted(last.stage.number));
}

// Finds the stage whose part range holds `part` and counts the part's position from the stage's
// first entry in parts_. The part is in the base when that position is below the limits' end.
// Example: a stage from part 101 with end 25 holds parts 101 to 125 in its base, so 125 (position
// 24) gives the stage and 126 gives none.
const ProcessChartData::Stage *ProcessChartData::BaseOf(long part) const {
    for (const Stage &stage : stages_) {
        if (part < stage.firstPart || part > stage.lastPart) continue;
        const CharacteristicFigures &f = Figures(stage);
        if (!f.limits) return nullptr;
        const auto parts = std::lower_bound(parts_.begin(), parts_.end(), static_cast<double>(stage.firstPart));
        const auto at = std::lower_bound(parts_.begin(), parts_.end(), static_cast<double>(part));
        if (at == parts_.end() || *at != static_cast<double>(part)) return nullptr;
        return at - parts < f.limits->end ? &stage : nullptr;
    }
    return nullptr;
}

const CharacteristicFigures &ProcessChartData::Figures(const Stage &stage) const {
    return stage.analysis->Figures(characteristic_);
}

const std::vector<RunRules::Hit> *ProcessChartData::SignalsAt(long part) const {
    const auto found = marks_.find(part);
    return found == marks_.end() ? nullptr : &found->second;
}
