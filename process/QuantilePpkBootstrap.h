#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "WeibullFit.h"

// The 95 % confidence interval of the roundness's quantile Ppk,
// (U − X50) / (X99.865 − X50) of a fitted Weibull distribution, by a
// parametric bootstrap: stages of the same size drawn from the fit, each
// value rounded to the gauge's step as the gauge reports it, fitted again;
// the interval is the 2.5 % and 97.5 % quantiles of their Ppk (percentile
// method). A fixed seed makes it the same for the same folder.
//
// A drawn stage is only its count at each gauge step (a multinomial drawn as
// one binomial per step), so a resample costs as many steps as the fit has
// distinct values, whatever the number of parts. The stages are drawn in
// turn from the one seeded stream, then fitted on every core: the interval is
// the same whatever the number of threads.
class QuantilePpkBootstrap {
public:
    static constexpr int kResamples = 1000;
    static constexpr std::uint64_t kSeed = 20261215;

    // Values in whole units of the records (multiples of the step), with their counts.
    using Tally = std::vector<std::pair<long long, long>>;
    // The fit the stage's figures use, of such a tally; called from several
    // threads at once.
    using Fitter = std::function<std::optional<WeibullFit>(const Tally &)>;

    // None when fewer than 95 % of the resamples can be fitted. `threads`: at
    // most that many fit at once; 0 for one per core.
    static std::optional<std::pair<long double, long double>> Interval(const WeibullFit &fit, long n, long double upper,
                                                                       long long step, long double unit,
                                                                       const Fitter &fitter, unsigned threads = 0);
    // (U − X50) / (X99.865 − X50)
    static long double Ppk(const WeibullFit &fit, long double upper);
};
