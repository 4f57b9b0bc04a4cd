#include "ChartLimits.h"

#include <algorithm>
#include <cmath>

std::optional<ChartLimits> ChartLimits::From(const std::vector<long double> &stageValues, bool boundedAtZero) {
    const int n = static_cast<int>(std::min<std::size_t>(stageValues.size(), kFrozenParts));
    if (n < kMinimumParts) return std::nullopt;
    ChartLimits limits;
    limits.n = n;
    limits.preliminary = n < kFrozenParts;
    long double sum = 0, ranges = 0;
    for (int i = 0; i < n; ++i) {
        sum += stageValues[i];
        if (i > 0) ranges += std::fabs(stageValues[i] - stageValues[i - 1]);
    }
    limits.cl = sum / n;
    limits.mrBar = ranges / (n - 1);
    limits.ucl = limits.cl + kE2 * limits.mrBar;
    limits.lcl = limits.cl - kE2 * limits.mrBar;
    limits.hasLcl = !(boundedAtZero && limits.lcl < 0);
    limits.mrUcl = kD4 * limits.mrBar;
    limits.sigmaWithin = limits.mrBar / kD2;
    return limits;
}
