#pragma once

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
    // A roundness of 0 (all diameters equal to the gauge's step) stands for
    // the interval [0, 0.00005) mm; the Weibull fit takes it as the interval's
    // middle, 0.000025 mm, since ln 0 has no value.
    static constexpr long double kZeroRoundnessMm = 0.000025L;
    // The fraction of the distribution below X99.865 and X50.
    static constexpr long double kUpperQuantile = 0.99865L, kMedian = 0.5L;

    explicit StageAnalysis(std::span<const ProcessPart> parts);

    const CharacteristicFigures &Roundness() const { return roundness_; }
    const CharacteristicFigures &Diameter() const { return diameter_; }
    // The values the charts show, in mm, one per part.
    const std::vector<long double> &RoundnessValues() const { return roundnessValues_; }
    const std::vector<long double> &DiameterValues() const { return diameterValues_; }

    const CharacteristicFigures &Figures(Characteristic c) const {
        return c == Characteristic::Roundness ? roundness_ : diameter_;
    }
    const std::vector<long double> &Values(Characteristic c) const {
        return c == Characteristic::Roundness ? roundnessValues_ : diameterValues_;
    }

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
    void DiameterCapability(std::span<const ProcessPart> parts);

    std::vector<long> partNumbers_;
    std::vector<long double> roundnessValues_, diameterValues_;
    CharacteristicFigures roundness_, diameter_;
};
