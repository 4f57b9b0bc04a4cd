#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <optional>
#include <vector>

// The 30 two-point diameters against their angle (6° … 180°) for the report,
// with the average and, when set, the smallest and largest diameter allowed
// as lines; the diameter axis in mm with the gauge's 4 decimals.
class DiameterProfilePlot {
public:
    // The diameter axis in gauge steps (0.0001 mm): from, to, and a tick step
    // of 1, 2 or 5 times a power of ten, taking in every diameter and limit
    // with room to see a line on the edge.
    struct Axis {
        long long from, to, step;
    };
    static Axis AxisFor(const std::vector<int> &digits, std::optional<long long> sizeMinSteps,
                        std::optional<long long> sizeMaxSteps);
    // Draws the plot and its legend filling area, text at textPoints.
    static void Paint(QPainter &painter, const QRectF &area, const std::vector<int> &digits,
                      std::optional<long long> sizeMinSteps, std::optional<long long> sizeMaxSteps, double textPoints);
    static QColor DiameterColor() { return QColor(0, 0, 150); }
    static QColor LimitColor() { return QColor(200, 0, 0); }
};
