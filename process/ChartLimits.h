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

    // From the first kFrozenParts values of a stage (all of them when fewer)
    // that are not excluded (excluded[i] true; empty for none), the moving
    // ranges between those; none below kMinimumParts. A characteristic
    // bounded at zero gets no lower limit below zero. For WeibullQuantile,
    // values below `censoredBelow` are censored there in the fit.
    static std::optional<ChartLimits> From(const std::vector<long double> &stageValues, bool boundedAtZero,
                                           Method method = Method::Normal, long double censoredBelow = 0,
                                           const std::vector<bool> &excluded = {});
    // The values of the base, in order.
    static std::vector<long double> Base(const std::vector<long double> &stageValues,
                                         const std::vector<bool> &excluded = {});
    bool Frozen() const { return !preliminary; }
    // "normal" or "weibull-quantile", as --json names it.
    const char *MethodName() const;
    // Every line multiplied by `unit`.
    ChartLimits Scaled(long double unit) const;
};
