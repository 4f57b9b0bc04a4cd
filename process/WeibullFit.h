#pragma once

#include <map>
#include <optional>
#include <string>

// A two-parameter Weibull distribution (location 0) fitted by maximum
// likelihood. The gauge's values are whole multiples of its resolution, so
// the data come as distinct values with their counts: ties cost nothing, and
// a fit over a million parts takes as long as one over its few hundred
// distinct values.
class WeibullFit {
public:
    double shape = 0;
    double scale = 0;

    // Values > 0 with their counts. None when there are fewer than two
    // distinct values (the likelihood then has no maximum).
    static std::optional<WeibullFit> Fit(const std::map<long double, long> &counts);
    // The value below which the fraction p of the distribution lies.
    long double Quantile(long double p) const;
    long double Density(long double x) const;
};
