#pragma once

#include <optional>
#include <string>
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

    // A point of the base beyond the base's own limits: "R1" (the value) or
    // "MR" (the moving range ending at it, between base parts).
    struct BaseSignal {
        long part = 0;
        std::string rule;
        bool upward = true;
    };

    Characteristic characteristic = Characteristic::Roundness;
    long n = 0;
    std::optional<long double> mean, sd;
    std::optional<ChartLimits> limits;
    std::optional<long double> lowerLimit, upperLimit;  // the tolerance or the size limits
    std::vector<Signal> fired;
    std::vector<BaseSignal> baseSignals;
    std::vector<long> excluded;          // parts left out of the base by its review
    bool baseAccepted = false;           // the review kept the base, signals and all
    std::optional<Stability> stability;  // judged once the limits are frozen
    CapabilityFigures capability;
    std::optional<WeibullFit> weibull;
    std::vector<ProcessNote> notes;

    // What the chart's limits are: "none" (too few parts, or no spread the
    // gauge resolves), "review" while the base has signals nobody accepted,
    // else "preliminary" or "frozen".
    const char *LimitsStatus() const;
};
