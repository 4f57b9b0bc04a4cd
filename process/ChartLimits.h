#pragma once

#include <optional>
#include <string>
#include <vector>

// The limits of an individuals and moving-range chart, computed from the
// first parts of a stage and then kept: limits recomputed at every part
// would follow the drift they are there to catch.
struct ChartLimits {
    // Limits come from this many parts of a stage and are then frozen;
    // from fewer (but at least kMinimumParts) they are preliminary.
    static constexpr int kFrozenParts = 25;
    static constexpr int kMinimumParts = 10;
    // The constants of a chart of individuals with moving ranges of two.
    static constexpr long double kE2 = 2.660L;
    static constexpr long double kD4 = 3.267L;
    static constexpr long double kD2 = 1.128L;

    // How the individuals limits are found: from the mean and MR̄ (a normal
    // characteristic), or as calibrated quantiles of a Weibull distribution
    // fitted to the base (see WeibullLimits), for roundness.
    enum class Method { Normal, WeibullQuantile };

    int n = 0;    // parts the limits come from
    int end = 0;  // the index after the last of them in the stage's values (n plus the parts excluded before it)
    bool preliminary = false;
    Method method = Method::Normal;
    bool weibullRefused = false;  // asked for WeibullQuantile, the base could not be fitted: Normal
    long double cl = 0;           // the mean of those parts (the fitted median for WeibullQuantile)
    long double mrBar = 0;        // their mean moving range
    long double ucl = 0;          // cl + 2.660 MR̄
    long double lcl = 0;          // cl - 2.660 MR̄; see hasLcl
    bool hasLcl = true;           // false when bounded at zero and lcl would be below it
    long double mrUcl = 0;        // 3.267 MR̄
    long double sigmaWithin = 0;  // MR̄ / 1.128
    // The zone lines of the run rules R2 and R3 above the centre line (cl +
    // 2σ, cl + σ; for WeibullQuantile the quantiles of the same tail
    // probabilities) and below it.
    long double upperTwo = 0, upperOne = 0, lowerOne = 0, lowerTwo = 0;
    // How often an in-control process fires R1 and MR against limits found
    // this way from 25 parts: what a count of signals is tested against.
    long double r1Rate = kNormalR1Rate, mrRate = kNormalMrRate;

    // Normal limits: R1 at the nominal 0.27 % beyond x̄ ± 3σ. MR at the rate
    // bench/python/normal_rates.py measures with the limit from a 25-part base
    // (1.787 % of 10,000,000 moving ranges of a normal process; with σ known
    // it would be 0.92 %).
    static constexpr long double kNormalR1Rate = 0.0027L;
    static constexpr long double kNormalMrRate = 0.01787L;
    // Weibull-quantile limits: R1 at the rate bench_weibull_limits measures
    // for the calibrated limits from a 25-part base of Weibull processes
    // (0.137 % of parts at shape 1.5, 0.119 % at 2, 0.118 % at 3), rounded up.
    // The moving-range limit is the same 3.267 MR̄ as for normal limits, so its
    // rate is the normal one: no better figure is measured for it.
    static constexpr long double kWeibullR1Rate = 0.0014L;
    static constexpr long double kWeibullMrRate = kNormalMrRate;

    // From the first kFrozenParts values of a stage (all of them when fewer)
    // that are not excluded (excluded[i] true; empty for none), the moving
    // ranges between those; none below kMinimumParts, and none when their
    // mean moving range is below `resolution` (the gauge's step: a spread it
    // does not resolve gives no limits, not limits of zero width), whatever
    // the method. A characteristic bounded at zero gets no lower limit below
    // zero. For WeibullQuantile, values below `censoredBelow` are censored
    // there in the fit.
    static std::optional<ChartLimits> From(const std::vector<long double> &stageValues, bool boundedAtZero,
                                           Method method = Method::Normal, long double censoredBelow = 0,
                                           const std::vector<bool> &excluded = {}, long double resolution = 0);
    // The values of the base, in order.
    static std::vector<long double> Base(const std::vector<long double> &stageValues,
                                         const std::vector<bool> &excluded = {});
    // The mean moving range of values[0 .. n).
    static long double MeanMovingRange(const std::vector<long double> &values, std::size_t n);
    bool Frozen() const { return !preliminary; }
    // "normal" or "weibull-quantile", as --json names it.
    const char *MethodName() const;
    // Every line multiplied by `unit`.
    ChartLimits Scaled(long double unit) const;
};
