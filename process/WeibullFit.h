#pragma once

#include <map>
#include <optional>
#include <string>

// A two-parameter Weibull distribution (location 0) fitted by maximum
// likelihood. The gauge's values are whole multiples of its resolution, so
// the data come as distinct values with their counts: ties cost nothing, and
// a fit over a million parts takes as long as one over its few hundred
// distinct values.
//
// A value below the gauge's step (a roundness of 0) says only that the true
// value lies below the step: it enters the likelihood left-censored there,
// with the probability F(step), not as an invented value.
class WeibullFit {
public:
    // The gauge's step of roundness, mm: values below it are censored.
    static constexpr long double kGaugeStepMm = 0.00005L;
    // A fit needs this many values at or above the step.
    static constexpr long kMinimumObserved = 5;

    double shape = 0;
    double scale = 0;
    long censored = 0;  // values below the step, taken as censored there

    // Values ≥ 0 with their counts; those below `censoredBelow` (in the
    // values' unit) are left-censored at it. None with fewer than
    // kMinimumObserved values at or above it, or when the likelihood has no
    // maximum (all of them equal and none censored).
    static std::optional<WeibullFit> Fit(const std::map<long double, long> &counts,
                                         long double censoredBelow = kGaugeStepMm);
    // The value below which the fraction p of the distribution lies.
    long double Quantile(long double p) const;
    long double Density(long double x) const;
    // The fraction of the distribution above x.
    long double Exceedance(long double x) const;
};
