#pragma once

#include <optional>
#include <vector>

#include "WeibullFit.h"

// The individuals limits of a characteristic bounded at zero and skewed
// (roundness): quantiles of the Weibull distribution (location 0) fitted to
// the base, the upper control limit where 0.135 % of the parts lie above it,
// the zones of the run rules where 2.275 % and 15.866 % do (the tail
// probabilities of a normal's 3σ, 2σ and 1σ), the centre line at the median.
//
// The plain quantiles of a fit to 25 parts are too low on average: a future
// part lies above the fitted 99.865 % quantile about 0.6 % of the time, not
// 0.135 %, through the base's own estimation error. The limits are therefore
// prediction bounds: each quantile's probability is calibrated by a
// parametric bootstrap of the base (kResamples bases of the same size drawn
// from the fit, censored at the same step, fitted again) so that the
// expected fraction of parts above it, averaged over the bases' fits, is
// the nominal tail. ln X of a Weibull variable is a location-scale family,
// so without censoring this expected fraction does not depend on the true
// shape and scale and the bootstrap calibration is exact up to its Monte
// Carlo error; unlike a table of constants it also holds for bases with
// censored values and for preliminary bases of 10 to 24 parts. A fixed seed
// makes the same base give the same limits.
class WeibullLimits {
public:
    static constexpr int kResamples = 400;
    static constexpr unsigned long long kSeed = 0x5eed0fba5e11ULL;
    // Tail probabilities of the normal beyond 3σ, 2σ and 1σ.
    static constexpr long double kTail3 = 0.00135L, kTail2 = 0.02275L, kTail1 = 0.15866L;

    WeibullFit fit;
    long double median = 0;
    long double ucl = 0, upperTwo = 0, upperOne = 0;  // calibrated
    long double plainUcl = 0;                         // the fit's own 99.865 % quantile

    // From the base's values (their unit throughout); those below
    // `censoredBelow` are censored there. None when the base cannot be fitted.
    // `calibrated` false gives the plain quantiles (for the benchmark).
    static std::optional<WeibullLimits> From(const std::vector<long double> &base, long double censoredBelow,
                                             bool calibrated = true);
};
