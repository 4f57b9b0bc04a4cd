#pragma once

#include <optional>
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

    int n = 0;  // parts the limits come from
    bool preliminary = false;
    long double cl = 0;           // the mean of those parts
    long double mrBar = 0;        // their mean moving range
    long double ucl = 0;          // cl + 2.660 MR̄
    long double lcl = 0;          // cl - 2.660 MR̄; see hasLcl
    bool hasLcl = true;           // false when bounded at zero and lcl would be below it
    long double mrUcl = 0;        // 3.267 MR̄
    long double sigmaWithin = 0;  // MR̄ / 1.128
    // How often an in-control process fires R1 and MR against limits found
    // this way from 25 parts: what a count of signals is tested against.
    long double r1Rate = kNormalR1Rate, mrRate = kNormalMrRate;

    // Normal limits: R1 at the nominal 0.27 % beyond x̄ ± 3σ. MR at the rate
    // bench/python/normal_rates.py measures with the limit from a 25-part base
    // (1.787 % of 10,000,000 moving ranges of a normal process; with σ known
    // it would be 0.92 %).
    static constexpr long double kNormalR1Rate = 0.0027L;
    static constexpr long double kNormalMrRate = 0.01787L;

    // From the first kFrozenParts values of a stage (all of them when fewer);
    // none below kMinimumParts, and none when their mean moving range is below
    // `resolution` (the gauge's step: a spread it does not resolve gives no
    // limits, not limits of zero width). A characteristic bounded at zero gets
    // no lower limit below zero.
    static std::optional<ChartLimits> From(const std::vector<long double> &stageValues, bool boundedAtZero,
                                           long double resolution = 0);
    // The mean moving range of values[0 .. n).
    static long double MeanMovingRange(const std::vector<long double> &values, std::size_t n);
    bool Frozen() const { return !preliminary; }
};
