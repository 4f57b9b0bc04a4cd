#pragma once

#include <array>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "CharacteristicFigures.h"
#include "ProcessPart.h"

// The figures of one stage from its complete parts, in part order.
class StageAnalysis {
public:
    // Capability is given from this many complete parts of a stage.
    static constexpr long kCapabilityParts = 30;
    // The fraction of the distribution below X99.865 and X50.
    static constexpr long double kUpperQuantile = 0.99865L, kMedian = 0.5L;

    // What is kept beside the figures: the charts' values (Values()), or
    // nothing for a report of the figures alone (a year of parts' values is
    // 64 MB, and on a virtual machine fresh memory costs time to touch).
    enum class Keep { ChartValues, FiguresOnly };

    // `excluded`: parts the base's review left out of it; `accepted`: the
    // review kept the base as it is.
    explicit StageAnalysis(std::span<const ProcessPart> parts, const std::set<long> &excluded = {},
                           bool accepted = false, Keep keep = Keep::ChartValues);

    const CharacteristicFigures &Roundness() const { return Figures(Characteristic::Roundness); }
    const CharacteristicFigures &Diameter() const { return Figures(Characteristic::Diameter); }
    // The values the charts show, in mm, one per part (none with Keep::FiguresOnly).
    const std::vector<long double> &RoundnessValues() const { return Values(Characteristic::Roundness); }
    const std::vector<long double> &DiameterValues() const { return Values(Characteristic::Diameter); }

    const CharacteristicFigures &Figures(Characteristic c) const { return figures_[Index(c)]; }
    const std::vector<long double> &Values(Characteristic c) const { return values_[Index(c)]; }

    // The limits of a stage's chart from its values in whole units of the
    // records' decimals: the roundness's from a Weibull fit, the diameter's
    // normal; none for a base without spread the gauge resolves.
    static std::optional<ChartLimits> Limits(const std::vector<long double> &values, Characteristic c,
                                             const std::vector<bool> &excluded = {});

    // The points of the base beyond its own limits, and the moving ranges
    // between its parts above theirs.
    static std::vector<CharacteristicFigures::BaseSignal> BaseSignals(const std::vector<long double> &values,
                                                                      const std::vector<long> &partNumbers,
                                                                      const std::vector<bool> &excluded,
                                                                      const ChartLimits &limits);
    // The run rules at every part after the parts the frozen limits come from.
    static std::vector<CharacteristicFigures::Signal> Signals(const std::vector<long double> &values,
                                                              const std::vector<long> &partNumbers,
                                                              const ChartLimits &limits, bool upperOnly);
    // Roundness values (whole units of the records) with their counts, as the
    // Weibull fit takes them.
    static std::optional<WeibullFit> FitRoundness(const std::vector<std::pair<long long, long>> &tally);

private:
    void Chart(CharacteristicFigures &f, const std::vector<long double> &values);
    void Stability(CharacteristicFigures &f, std::size_t values);
    void RoundnessCapability(std::span<const ProcessPart> parts);
    void DiameterCapability(std::span<const ProcessPart> parts, Characteristic c);
    // The parts beyond the limits, and the fraction the fitted distribution puts there.
    static void OutOfTolerance(CharacteristicFigures &f, std::span<const ProcessPart> parts);

    std::vector<long> partNumbers_;
    std::vector<bool> excluded_;
    std::array<std::vector<long double>, kCharacteristics.size()> values_;
    std::array<CharacteristicFigures, kCharacteristics.size()> figures_;
};
