/*
 * Rounds a rough tick spacing up to 1, 2 or 5 times a power of ten, and counts the decimals that
 * spacing needs when printed.
 */
#include "PlotScale.h"

#include <algorithm>
#include <cmath>

double PlotScale::NiceStep(double rough) {
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double f : {1.0, 2.0, 5.0})
        if (f * power >= rough * (1 - 1e-9)) return f * power;
    return 10.0 * power;
}

int PlotScale::Decimals(double step) { return std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9))); }
