#pragma once

#include <optional>
#include <vector>

#include "ProcessNote.h"

// A type 1 study: one master measured n times by one gauge, its
// repeatability and bias against the master's reference value x_m and the
// tolerance T (VDA 5 / Bosch booklet 10 with the usual constants):
//   Cg  = 0.2·T / (6·s)
//   Cgk = (0.1·T − |x̄ − x_m|) / (3·s)
// with the t-test of the bias (n − 1 degrees of freedom). Capable when Cg and
// Cgk are at least 1.33 and the gauge step is below 5 % of T.
struct Type1Study {
    struct Setup {
        std::vector<long double> values;
        long double reference = 0, tolerance = 0;
        std::optional<long double> step;  // the gauge's resolution, unknown: nullopt
    };
    static constexpr long double kMinimum = 1.33L;
    static constexpr long double kResolutionLimit = 5;  // % of T

    // Needs two values and a tolerance above 0 (the caller checks).
    static Type1Study Compute(const Setup &setup);

    int n = 0;
    long double mean = 0, sd = 0, reference = 0, tolerance = 0, bias = 0;
    std::optional<long double> t, pValue, cg, cgk, resolutionPercent;
    std::optional<bool> capable;
    std::vector<ProcessNote> notes;  // QT_TRANSLATE_NOOP("GaugeStudy", ...)
};
