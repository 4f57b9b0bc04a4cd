/*
 * Paints a chart of diameters against angle with a QPainter. AxisFor picks the vertical range and
 * grid step from the measured diameters and the optional size limits. Paint places the plot
 * rectangle inside area, leaving room for labels, titles and a legend. It then draws the grid, the
 * frame, the axis titles, the limit lines, a dashed average line and the diameters as a line with
 * dots. Every painter change sits between save and restore, so the caller's painter state comes
 * back unchanged.
 */
#include "DiameterProfilePlot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "HarmonicChart.h"
#include "GaugeFacts.h"
#include "PlotScale.h"

namespace {
QString Tr(const char *source) { return QCoreApplication::translate("DiameterProfilePlot", source); }

constexpr int kLastAngleDeg = Gauge::AngleDeg(Gauge::kMaxSamples);

QString Millimetres(long long steps) { return QString::fromStdString(Gauge::Fixed(steps, Gauge::kStepDecimals)); }

QColor AverageColor() { return QColor(100, 100, 100); }
}  // namespace

// Collects each digit's diameter in steps plus the given limits; with none of these, kBaseSteps
// alone sets the range.
DiameterProfilePlot::Axis DiameterProfilePlot::AxisFor(const std::vector<int> &digits,
                                                       std::optional<long long> sizeMinSteps,
                                                       std::optional<long long> sizeMaxSteps) {
    std::vector<long long> values;
    for (int d : digits) values.push_back(Gauge::DiameterSteps(d));
    if (sizeMinSteps) values.push_back(*sizeMinSteps);
    if (sizeMaxSteps) values.push_back(*sizeMaxSteps);
    if (values.empty()) values.push_back(Gauge::kBaseSteps);
    long long lo = *std::min_element(values.begin(), values.end());
    long long hi = *std::max_element(values.begin(), values.end());
    // At least a few steps high, so a perfectly even part is a line in the middle.
    if (hi - lo < 4) {
        const long long widen = 4 - (hi - lo);
        lo -= widen / 2;
        hi += widen - widen / 2;
    }
    // The grid step is what PlotScale::NiceStep gives for a fifth of the span, truncated to whole
    // steps.
    const auto step = static_cast<long long>(PlotScale::NiceStep(static_cast<double>(hi - lo) / 5.0));
    // For non-negative values, from rounds lo down and to rounds hi up to multiples of step.
    long long from = lo / step * step;
    long long to = (hi + step - 1) / step * step;
    // A line on the frame is hard to see: keep a quarter step clear.
    if (4 * (lo - from) < step) from -= step;
    if (4 * (to - hi) < step) to += step;
    return {from, to, step};
}

void DiameterProfilePlot::Paint(QPainter &painter, const QRectF &area, const std::vector<int> &digits,
                                std::optional<long long> sizeMinSteps, std::optional<long long> sizeMaxSteps,
                                double textPoints) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = HarmonicChart::ChartFont(static_cast<int>(std::lround(textPoints)));
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const double line = metrics.height() * 1.1;
    // The pen width scales with the text size but never drops below 0.3.
    const double thin = std::max(textPoints / 20.0, 0.3);
    const Axis axis = AxisFor(digits, sizeMinSteps, sizeMaxSteps);

    // The width of a sample label reserves the room for the diameter labels left of the plot.
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("14.9999"));
    // The left edge leaves room for the rotated title column, the labels and a gap. The bottom
    // leaves four rows for the angle labels, the angle title and the legend.
    const QRectF plot(
        QPointF(area.left() + line * 1.3 + labelWidth + textPoints * 0.9, area.top() + metrics.height() * 0.6),
        QPointF(area.right() - textPoints * 0.5, area.bottom() - 4 * line));
    const auto x = [&](double degrees) { return plot.left() + plot.width() * degrees / kLastAngleDeg; };
    // axis.from maps to the bottom edge and axis.to to the top. AxisFor's widening keeps to - from
    // above zero, so the division is defined.
    const auto y = [&](double steps) {
        return plot.bottom() -
               plot.height() * (steps - static_cast<double>(axis.from)) / static_cast<double>(axis.to - axis.from);
    };

    // Grid, ticks and their labels.
    for (long long v = axis.from; v <= axis.to; v += axis.step) {
        painter.setPen(QPen(QColor(215, 215, 215), thin));
        painter.drawLine(QPointF(plot.left(), y(v)), QPointF(plot.right(), y(v)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.left() - labelWidth - textPoints * 0.9, y(v) - line / 2, labelWidth + 2, line),
                         Qt::AlignRight | Qt::AlignVCenter, Millimetres(v));
    }
    for (int degrees = 0; degrees <= kLastAngleDeg; degrees += 30) {
        painter.setPen(QPen(QColor(215, 215, 215), thin));
        painter.drawLine(QPointF(x(degrees), plot.top()), QPointF(x(degrees), plot.bottom()));
        painter.setPen(Qt::black);
        // The ends stay inside the plot's width, clear of the diameter labels.
        const QRectF box = degrees == 0               ? QRectF(x(degrees), plot.bottom() + 1, 30, line)
                           : degrees == kLastAngleDeg ? QRectF(x(degrees) - 30, plot.bottom() + 1, 30, line)
                                                      : QRectF(x(degrees) - 15, plot.bottom() + 1, 30, line);
        const Qt::Alignment align = degrees == 0               ? Qt::AlignLeft
                                    : degrees == kLastAngleDeg ? Qt::AlignRight
                                                               : Qt::AlignHCenter;
        painter.drawText(box, align | Qt::AlignTop, QStringLiteral("%1\u00b0").arg(degrees));
    }
    painter.setPen(QPen(Qt::black, thin * 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.drawText(QRectF(plot.left(), plot.bottom() + line, plot.width(), line), Qt::AlignHCenter | Qt::AlignTop,
                     Tr("Angle"));
    painter.save();
    // Rotating about the left edge at mid-height makes the title read bottom to top. The rectangle
    // starting at -height/2 centres the title along the plot.
    painter.translate(area.left(), plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), line), Qt::AlignCenter, Tr("Diameter (mm)"));
    painter.restore();

    // The limits and the average, then the diameters over them.
    const auto level = [&](double steps, const QPen &pen) {
        painter.setPen(pen);
        painter.drawLine(QPointF(plot.left(), y(steps)), QPointF(plot.right(), y(steps)));
    };
    const QPen limitPen(LimitColor(), thin * 3);
    const QPen averagePen(AverageColor(), thin * 2.5, Qt::DashLine);
    if (sizeMinSteps) level(static_cast<double>(*sizeMinSteps), limitPen);
    if (sizeMaxSteps) level(static_cast<double>(*sizeMaxSteps), limitPen);
    if (!digits.empty()) {
        // The dashed line sits at kBaseSteps plus the mean of the digits.
        const double average = static_cast<double>(Gauge::kBaseSteps) +
                               std::accumulate(digits.begin(), digits.end(), 0.0) / static_cast<double>(digits.size());
        level(average, averagePen);
        QPolygonF points;
        // Sample k is placed at AngleDeg(k + 1), so the first point is not on the 0° line.
        for (std::size_t k = 0; k < digits.size(); ++k)
            points << QPointF(x(Gauge::AngleDeg(static_cast<int>(k + 1))),
                              y(static_cast<double>(Gauge::DiameterSteps(digits[k]))));
        painter.setPen(QPen(DiameterColor(), thin * 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DiameterColor());
        for (const QPointF &p : points) painter.drawEllipse(p, thin * 4, thin * 4);
        painter.setBrush(Qt::NoBrush);
    }

    // The legend under the angle axis.
    double lx = plot.left();
    const double ly = plot.bottom() + 2.4 * line;
    const double swatch = textPoints * 2;
    const auto item = [&](const QPen &pen, const QString &text) {
        painter.setPen(pen);
        painter.drawLine(QPointF(lx, ly + line / 2), QPointF(lx + swatch, ly + line / 2));
        painter.setPen(Qt::black);
        const double width = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(lx + swatch + 3, ly, width + 2, line), Qt::AlignLeft | Qt::AlignVCenter, text);
        lx += swatch + 3 + width + textPoints * 1.5;
    };
    item(QPen(DiameterColor(), thin * 3), Tr("diameters"));
    item(averagePen, Tr("average"));
    // The limits entry appears only when at least one limit is given, matching the lines drawn
    // above.
    if (sizeMinSteps || sizeMaxSteps) item(limitPen, Tr("size limits"));
    painter.restore();
}
