#pragma once

// Parts built from known harmonics of the radius, as the gauge would read
// them: 30 diameters at 6° steps over half a turn, in 0.0001 mm steps.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace synthetic_part {

struct Wave {
    double amplitudeUm;
    int upr;
    double phase;
};

// The gauge's digits for each diameter: D = 14.9 mm + digits × 0.0001 mm.
inline std::vector<int> Digits(const std::vector<Wave> &waves, double radiusMm = 7.4625, int samples = 30) {
    auto radius = [&](double theta) {
        double r = radiusMm;
        for (const Wave &w : waves) r += w.amplitudeUm / 1000.0 * std::cos(w.upr * theta + w.phase);
        return r;
    };
    std::vector<int> digits;
    for (int k = 1; k <= samples; ++k) {
        const double theta = k * std::numbers::pi / 30.0;
        const double d = radius(theta) + radius(theta + std::numbers::pi);
        digits.push_back(static_cast<int>(std::lround((d - 14.9) * 10000.0)));
    }
    return digits;
}

inline std::vector<std::string> Readings(const std::vector<int> &digits) {
    std::vector<std::string> out;
    for (int d : digits) {
        char text[16];
        std::snprintf(text, sizeof text, "14.9%03d", d);
        out.push_back(text);
    }
    return out;
}

}  // namespace synthetic_part
