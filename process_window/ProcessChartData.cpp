#include "ProcessChartData.h"

#include <cmath>
#include <limits>

ProcessChartData::ProcessChartData(const ProcessRecords &records, const std::string &key) : key_(key) {
    const bool roundness = key == "roundness";
    parts_.reserve(records.Parts().size());
    values_.reserve(records.Parts().size());
    ranges_.reserve(records.Parts().size());
    for (const Stages::Stage &s : records.StageList().All()) {
        const std::span<const ProcessPart> parts = records.PartsOf(s);
        Stage stage;
        stage.stage = s;
        stage.analysis = std::make_shared<const StageAnalysis>(parts);
        stage.firstPart = parts.empty() ? s.firstPart : parts.front().part;
        stage.lastPart = parts.empty() ? s.firstPart - 1 : parts.back().part;
        const std::vector<long double> &values =
            roundness ? stage.analysis->RoundnessValues() : stage.analysis->DiameterValues();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            parts_.push_back(static_cast<double>(parts[i].part));
            values_.push_back(static_cast<double>(values[i]));
            ranges_.push_back(i == 0 ? std::numeric_limits<double>::quiet_NaN()
                                     : static_cast<double>(std::fabs(values[i] - values[i - 1])));
        }
        for (const auto &signal : Figures(stage).fired) marks_[signal.part].push_back(signal.hit);
        stages_.push_back(std::move(stage));
    }
}

const CharacteristicFigures &ProcessChartData::Figures(const Stage &stage) const {
    return key_ == "roundness" ? stage.analysis->Roundness() : stage.analysis->Diameter();
}

const std::vector<RunRules::Hit> *ProcessChartData::SignalsAt(long part) const {
    const auto found = marks_.find(part);
    return found == marks_.end() ? nullptr : &found->second;
}
