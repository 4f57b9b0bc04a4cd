#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ChartLimits.h"
#include "ProcessNote.h"
#include "RunRules.h"
#include "WeibullFit.h"

// What a stage says about one characteristic: its chart, the rules that
// fired, and its capability. A figure that cannot be given is empty, with a
// note saying why.
struct CharacteristicFigures {
    struct Signal {
        long part = 0;
        RunRules::Hit hit;
    };

    // A point of the base beyond the base's own limits: "R1" (the value) or
    // "MR" (the moving range ending at it, between base parts).
    struct BaseSignal {
        long part = 0;
        std::string rule;
        bool upward = true;
    };

    std::string key;  // "roundness" or "diameter", as scripts and parts.csv name it
    long n = 0;
    std::optional<long double> mean, sd;
    std::optional<ChartLimits> limits;
    std::optional<long double> lowerLimit, upperLimit;  // the tolerance or the size limits
    std::vector<Signal> fired;
    std::vector<BaseSignal> baseSignals;
    std::vector<long> excluded;  // parts left out of the base by its review
    bool baseAccepted = false;   // the review kept the base, signals and all
    // In the order they are shown: ppk, ppu_normal, cpu for roundness; cp, cpk, pp, ppk for the diameter.
    std::vector<std::pair<std::string, std::optional<long double>>> capability;
    std::optional<WeibullFit> weibull;
    std::vector<ProcessNote> notes;

    std::optional<long double> Capability(const std::string &name) const;
    // "review" while the base has signals nobody accepted, else "preliminary"
    // or "frozen"; empty without limits.
    std::string LimitsStatus() const;
};
