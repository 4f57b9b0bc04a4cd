#include "ChartLimits.h"

#include <algorithm>
#include <cmath>

long double ChartLimits::MeanMovingRange(const std::vector<long double> &values, std::size_t n) {
    n = std::min(n, values.size());
    if (n < 2) return 0;
    long double ranges = 0;
    for (std::size_t i = 1; i < n; ++i) ranges += std::fabs(values[i] - values[i - 1]);
    return ranges / static_cast<long double>(n - 1);
}

std::optional<ChartLimits> ChartLimits::From(const std::vector<long double> &stageValues, bool boundedAtZero,
                                             long double resolution) {
    const int n = static_cast<int>(std::min<std::size_t>(stageValues.size(), kFrozenParts));
    if (n < kMinimumParts) return std::nullopt;
    ChartLimits limits;
    limits.n = n;
    limits.preliminary = n < kFrozenParts;
    limits.mrBar = MeanMovingRange(stageValues, static_cast<std::size_t>(n));
    if (limits.mrBar < resolution) return std::nullopt;
    long double sum = 0;
    for (int i = 0; i < n; ++i) sum += stageValues[i];
    limits.cl = sum / n;
    limits.ucl = limits.cl + kE2 * limits.mrBar;
    limits.lcl = limits.cl - kE2 * limits.mrBar;
    limits.hasLcl = !(boundedAtZero && limits.lcl < 0);
    limits.mrUcl = kD4 * limits.mrBar;
    limits.sigmaWithin = limits.mrBar / kD2;
    return limits;
}
