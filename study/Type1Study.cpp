#include "Type1Study.h"

#include <cmath>

#include "Tails.h"

Type1Study Type1Study::Compute(const Setup &setup) {
    Type1Study r;
    r.n = static_cast<int>(setup.values.size());
    r.reference = setup.reference;
    r.tolerance = setup.tolerance;
    // Sums of the differences to the first value: equal values give exactly 0,
    // never a rounding residue that would pass for a spread.
    const long double origin = setup.values.front();
    long double sum = 0;
    for (long double v : setup.values) sum += v - origin;
    const long double shift = sum / r.n;
    r.mean = origin + shift;
    long double squares = 0;
    for (long double v : setup.values) squares += (v - origin - shift) * (v - origin - shift);
    r.sd = std::sqrt(squares / (r.n - 1));
    r.bias = r.mean - r.reference;
    if (setup.step) r.resolutionPercent = 100 * *setup.step / r.tolerance;
    // Equal values: the spread is below the gauge's step, nothing to divide by.
    if (r.sd > 0) {
        r.t = r.bias / (r.sd / std::sqrt(static_cast<long double>(r.n)));
        r.pValue = Tails::TTwoSided(*r.t, r.n - 1);
        r.cg = 0.2L * r.tolerance / (6 * r.sd);
        r.cgk = (0.1L * r.tolerance - std::fabs(r.bias)) / (3 * r.sd);
    } else {
        r.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy",
                                             "every value is equal: the resolution is too coarse to judge the "
                                             "repeatability (no s, t, Cg, Cgk)"),
                           {}});
    }
    if (r.resolutionPercent && *r.resolutionPercent >= kResolutionLimit)
        r.notes.push_back(
            {QT_TRANSLATE_NOOP("GaugeStudy", "the gauge step is %1 % of the tolerance (5 % or more)"), {[&] {
                 char text[32];
                 std::snprintf(text, sizeof text, "%.2Lf", *r.resolutionPercent);
                 return std::string(text);
             }()}});
    if (!setup.step)
        r.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy", "the gauge step was not given: no resolution figure"), {}});
    if (r.n < 10)
        r.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy", "only %1 values: a type 1 study wants 10 to 100 (50 usual)"),
                           {std::to_string(r.n)}});
    // A coarse step or a low index is a finding on its own; capable needs all three.
    if (r.resolutionPercent && *r.resolutionPercent >= kResolutionLimit) r.capable = false;
    else if (r.cg && r.cgk && (*r.cg < kMinimum || *r.cgk < kMinimum)) r.capable = false;
    else if (r.cg && r.cgk && r.resolutionPercent) r.capable = true;
    return r;
}
