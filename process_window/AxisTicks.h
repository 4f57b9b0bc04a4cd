#pragma once

#include <string>
#include <vector>

// Where an axis puts its ticks and what they read: round steps (1, 2 or 5
// times a power of ten), never finer than the values' own resolution, so a
// part axis reads whole part numbers, a mm axis round values in the
// records' decimals and a count axis whole counts.
struct AxisTicks {
    double anchor = 0;  // a tick lies here and at every step from it
    double step = 1;
    int decimals = 0;  // the labels' decimals
    std::vector<double> positions;
    std::vector<std::string> labels;

    // Ticks within low ... high, at most `most` of them (at least one step's
    // worth shown), steps no finer than `resolution` (1 for parts and counts,
    // 10^-d for values with d decimals), labels with the decimals the step needs.
    static AxisTicks Round(double low, double high, double resolution, int most);
    // Part numbers: whole steps from 1 up.
    static AxisTicks Parts(double first, double last, int most) { return Round(first, last, 1, most); }
    // mm with `decimals` decimals at the finest.
    static AxisTicks Mm(double low, double high, int decimals, int most);
    // Counts from 0 to `largest`.
    static AxisTicks Counts(double largest, int most) { return Round(0, largest, 1, most); }
};
