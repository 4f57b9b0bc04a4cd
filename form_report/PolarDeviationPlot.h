#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <vector>

// The part's radii as a polar plot for the report: the 30 two-point radii,
// completed to a full turn by point reflection (as the window's polar plot
// does), drawn as deviation from their average and magnified so that the
// roundness fills a ring of readable width, with its scale in µm a division,
// the smallest and largest circle and, when set, the tolerance zone. Angles
// run anticlockwise from 0° on the right.
class PolarDeviationPlot {
public:
    // How deviations map to the page, for a plot of radius 1.
    struct Scale {
        double divisionUm;  // one grid ring: 1, 2 or 5 times a power of ten
        double perUm;       // plot radii per µm of deviation
        double middleUm;    // the deviation drawn at kRing: the middle of the smallest and largest
    };
    // Where the middle of the ring lies, and how wide the ring of the
    // roundness (or of the tolerance zone, when wider) is, both in plot radii.
    static constexpr double kRing = 0.62;
    static constexpr double kRingWidth = 0.4;

    // digits: the gauge digits of the accepted readings; toleranceUm 0 for none.
    static Scale ScaleFor(const std::vector<int> &digits, double toleranceUm);
    // Draws the plot and its legend filling area, text at textPoints.
    static void Paint(QPainter &painter, const QRectF &area, const std::vector<int> &digits, double toleranceUm,
                      double textPoints);
    // The colour of the measured profile, and of nothing else on the page.
    static QColor ProfileColor() { return QColor(0, 0, 255); }
};
