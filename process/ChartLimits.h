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

    // From the first kFrozenParts values of a stage (all of them when fewer);
    // none below kMinimumParts. A characteristic bounded at zero gets no lower
    // limit below zero.
    static std::optional<ChartLimits> From(const std::vector<long double> &stageValues, bool boundedAtZero);
    bool Frozen() const { return !preliminary; }
};
