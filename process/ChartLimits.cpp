/*
 * Computes individuals and moving-range chart limits from a stage's base. Base picks the first
 * kFrozenParts values not excluded, and MeanMovingRange gives MR̄. From builds normal limits from
 * the mean and MR̄; for WeibullQuantile it then swaps in the fitted median and upper quantiles
 * when WeibullLimits can fit the base. Scaled multiplies every line by a unit.
 */
#include "ChartLimits.h"

#include <algorithm>
#include <cmath>

#include "WeibullLimits.h"

std::vector<long double> ChartLimits::Base(const std::vector<long double> &stageValues,
                                           const std::vector<bool> &excluded) {
    std::vector<long double> base;
    // An excluded vector shorter than the values treats the rest as kept.
    for (std::size_t i = 0; i < stageValues.size() && base.size() < kFrozenParts; ++i)
        if (i >= excluded.size() || !excluded[i]) base.push_back(stageValues[i]);
    return base;
}

long double ChartLimits::MeanMovingRange(const std::vector<long double> &values, std::size_t n) {
    n = std::min(n, values.size());
    if (n < 2) return 0;
    long double ranges = 0;
    // E.g. values 1, 3, 2 give ranges 2 and 1, so MR̄ = 1.5.
    for (std::size_t i = 1; i < n; ++i) ranges += std::fabs(values[i] - values[i - 1]);
    return ranges / static_cast<long double>(n - 1);
}

std::optional<ChartLimits> ChartLimits::From(const std::vector<long double> &stageValues, bool boundedAtZero,
                                             Method method, long double censoredBelow,
                                             const std::vector<bool> &excluded, long double resolution) {
    const std::vector<long double> base = Base(stageValues, excluded);
    const int n = static_cast<int>(base.size());
    if (n < kMinimumParts) return std::nullopt;
    ChartLimits limits;
    limits.n = n;
    limits.preliminary = n < kFrozenParts;
    // end runs to just past the n-th kept value: with the second value excluded and n = 10, end =
    // 11.
    for (int taken = 0; taken < n; ++limits.end)
        if (static_cast<std::size_t>(limits.end) >= excluded.size() || !excluded[limits.end]) ++taken;
    // Before either method: a base the gauge shows no spread in gets no limits.
    limits.mrBar = MeanMovingRange(base, base.size());
    if (limits.mrBar < resolution) return std::nullopt;
    long double sum = 0;
    for (int i = 0; i < n; ++i) sum += base[i];
    limits.cl = sum / n;
    // E.g. cl 10 and MR̄ 1 give UCL 12.66, LCL 7.34, an MR UCL of 3.267 and a σ within of about
    // 0.887.
    limits.ucl = limits.cl + kE2 * limits.mrBar;
    limits.lcl = limits.cl - kE2 * limits.mrBar;
    limits.hasLcl = !(boundedAtZero && limits.lcl < 0);
    limits.mrUcl = kD4 * limits.mrBar;
    limits.sigmaWithin = limits.mrBar / kD2;
    const long double s = limits.sigmaWithin;
    limits.upperTwo = limits.cl + 2 * s;
    limits.upperOne = limits.cl + s;
    limits.lowerOne = limits.cl - s;
    limits.lowerTwo = limits.cl - 2 * s;
    if (method == Method::WeibullQuantile) {
        // σ within, MR̄ and the MR limit stay the normal ones; only the individuals lines and the
        // rates change.
        if (const std::optional<WeibullLimits> w = WeibullLimits::From(base, censoredBelow)) {
            limits.method = Method::WeibullQuantile;
            limits.r1Rate = kWeibullR1Rate;
            limits.mrRate = kWeibullMrRate;
            limits.cl = w->median;
            limits.ucl = w->ucl;
            limits.upperTwo = w->upperTwo;
            limits.upperOne = w->upperOne;
            // The distribution has no lower tail worth a limit: roundness is
            // judged on the upper side only.
            limits.hasLcl = false;
            limits.lcl = limits.lowerOne = limits.lowerTwo = 0;
        } else {
            // The normal lines computed above stay in place.
            limits.weibullRefused = true;
        }
    }
    return limits;
}

const char *ChartLimits::MethodName() const {
    return method == Method::WeibullQuantile ? "weibull-quantile" : "normal";
}

ChartLimits ChartLimits::Scaled(long double unit) const {
    ChartLimits l = *this;
    // n, end, the flags and the rates are counts or fractions and stay unscaled.
    for (long double *x : {&l.cl, &l.mrBar, &l.ucl, &l.lcl, &l.mrUcl, &l.sigmaWithin, &l.upperTwo, &l.upperOne,
                           &l.lowerOne, &l.lowerTwo})
        *x *= unit;
    return l;
}
