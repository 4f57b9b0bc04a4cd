#pragma once

#include <optional>
#include <vector>

#include "CapabilityFigures.h"
#include "Characteristic.h"
#include "ChartLimits.h"
#include "ProcessNote.h"
#include "RunRules.h"
#include "WeibullFit.h"

// What a stage says about one characteristic: its chart, the rules that
// fired, whether it is stable, and its capability. A figure that cannot be
// given is empty, with a note saying why.
struct CharacteristicFigures {
    struct Signal {
        long part = 0;
        RunRules::Hit hit;
    };
    // The points beyond a control limit (R1) and the moving ranges beyond
    // theirs (MR) after the base, each tested against the rate an in-control
    // process gives by chance (one-sided binomial test).
    struct Stability {
        static constexpr long double kSignificance = 0.01L;
        long tested = 0;  // parts after the base
        long beyond = 0, movingRanges = 0;
        long double beyondP = 1, movingRangesP = 1;  // the tests' p-values
        bool stable = true;
    };

    Characteristic characteristic = Characteristic::Roundness;
    long n = 0;
    std::optional<long double> mean, sd;
    std::optional<ChartLimits> limits;
    std::optional<long double> lowerLimit, upperLimit;  // the tolerance or the size limits
    std::vector<Signal> fired;
    std::optional<Stability> stability;  // judged once the limits are frozen
    CapabilityFigures capability;
    std::optional<WeibullFit> weibull;
    std::vector<ProcessNote> notes;

    // "none", "preliminary" or "frozen": what the chart's limits are.
    const char *LimitsStatus() const;
};
