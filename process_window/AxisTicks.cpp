/*
 * Picks round tick steps for an axis. Round tries 1, 2 and 5 times a power of ten, and raises the
 * power until the multiples of the step inside the range number at most `most`. It then lists
 * every multiple with its label, and Mm only turns a count of decimals into that resolution.
 */
#include "AxisTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

AxisTicks AxisTicks::Round(double low, double high, double resolution, int most) {
    AxisTicks ticks;
    most = std::max(most, 2);
    // A reversed, empty or NaN range becomes one resolution wide.
    if (!(high > low)) high = low + resolution;
    // The smallest round step that keeps the ticks to `most`.
    double power = std::pow(10.0, std::floor(std::log10(std::max(resolution, (high - low) / most))));
    double step = power;
    // Example: 0 to 0.0137 mm, resolution 0.0001, most 5: the power is 0.001; steps 0.001 and
    // 0.002 give 14 and 7 ticks, and 0.005 gives 3 and is taken.
    for (int tries = 0; tries < 40; ++tries) {
        bool found = false;
        for (double m : {1.0, 2.0, 5.0}) {
            step = m * power;
            if (step < resolution * (1 - 1e-9)) continue;
            const double count = std::floor(high / step + 1e-9) - std::ceil(low / step - 1e-9) + 1;
            if (count <= most) {
                found = true;
                break;
            }
        }
        if (found) break;
        power *= 10;
    }
    ticks.step = step;
    // Decimals the step needs: 0.0005 → 4, 0.002 → 3, 5 → 0.
    ticks.decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    const long long first = static_cast<long long>(std::ceil(low / step - 1e-9));
    const long long last = static_cast<long long>(std::floor(high / step + 1e-9));
    ticks.anchor = static_cast<double>(first) * step;
    for (long long k = first; k <= last; ++k) {
        // k × step, not a running sum: no drift over many ticks.
        const double at = k == 0 ? 0.0 : static_cast<double>(k) * step;
        ticks.positions.push_back(at);
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", ticks.decimals, at);
        ticks.labels.emplace_back(text);
    }
    return ticks;
}

AxisTicks AxisTicks::Mm(double low, double high, int decimals, int most) {
    return Round(low, high, std::pow(10.0, -decimals), most);
}
