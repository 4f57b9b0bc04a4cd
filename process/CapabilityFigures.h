#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "Characteristic.h"
#include "ProcessNote.h"

// A capability index and its two-sided 95 % confidence interval; either can
// be missing (a note says why).
struct CapabilityIndex {
    std::optional<long double> value;
    std::optional<std::pair<long double, long double>> interval;
};

// The capability of one characteristic over a stage. Cp, Cpk and Cpu take σ
// within, MR̄ / 1.128 over the stage's parts; Pp, Ppk and Ppu the overall s;
// the roundness's Ppk the quantiles of its fitted Weibull distribution.
struct CapabilityFigures {
    std::optional<long double> sigmaWithin;
    CapabilityIndex cp, cpk, cpu, pp, ppk, ppuNormal;
    // The parts beyond the limits and their share in parts per million, and
    // the share the fitted distribution puts beyond them (Weibull for
    // roundness, normal with the overall s for the diameters).
    std::optional<long> observedOut;
    std::optional<long double> observedPpm, expectedPpm;

    struct Listed {
        const char *name;   // as the JSON names it
        const char *words;  // as people read it, marked for translation in the context "ProcessReport"
        const CapabilityIndex *index;
    };
    // The indices a characteristic gives, in the order they are shown: ppk,
    // ppu_normal and cpu for roundness; cp, cpk, pp and ppk for the diameters.
    std::vector<Listed> Indices(Characteristic c) const;
};
