/*
 * Draws the report's polar plot of a part's radii. Gauge digits become deviations in µm from their
 * mean. ScaleFor picks a grid step, a magnification and a middle deviation so that the spread
 * fills a ring of fixed width. Paint then draws, in this order: the tolerance zone, the grid rings
 * and spokes, the outer circle with its angle labels, the smallest and largest circles, the
 * profile, and the legend below the square. Paint saves and restores the painter, so the caller's
 * pen, brush, font and hints come back as they were.
 */
#include "PolarDeviationPlot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "GaugeFacts.h"
#include "HarmonicChart.h"
#include "PlotScale.h"

namespace {
// Looks the legend texts up under the context PolarDeviationPlot, so their translations are kept
// apart from other classes'.
QString Tr(const char *source) { return QCoreApplication::translate("PolarDeviationPlot", source); }

// A diameter step of 0.0001 mm is 0.05 µm of radius.
constexpr double kUmPerStep = 0.05;
// The narrowest span the ring shows, so a part round to the step is not blown up to noise.
constexpr double kLeastSpanUm = 0.5;
// The ring's span is divided into about this many grid divisions before NiceStep rounds the step
// up.
constexpr int kDivisionsInRing = 5;

// Gives each reading's distance from the mean of all digits, in µm of radius. Digits 250, 251 and
// 255 have a mean of 252 and give -0.1, -0.05 and 0.15. Empty input gives an empty result, which
// both callers use to draw no profile.
std::vector<double> DeviationsUm(const std::vector<int> &digits) {
    if (digits.empty()) return {};
    const double mean = std::accumulate(digits.begin(), digits.end(), 0.0) / static_cast<double>(digits.size());
    std::vector<double> out;
    for (int d : digits) out.push_back((d - mean) * kUmPerStep);
    return out;
}

QColor CircleColor() { return QColor(220, 110, 0); }
QColor ZoneColor() { return QColor(205, 235, 205); }
QColor ZoneEdgeColor() { return QColor(60, 150, 60); }
}  // namespace

// Worked example: with deviations from -0.1 to 0.15 and a tolerance of 2.5 µm, span is max(0.25,
// 2.5, 0.5) = 2.5. The division is NiceStep(0.5) = 0.5, perUm is 0.4 / 2.5 = 0.16 and the middle
// is 0.025. With no digits, lo and hi stay 0, so the middle is 0.
PolarDeviationPlot::Scale PolarDeviationPlot::ScaleFor(const std::vector<int> &digits, double toleranceUm) {
    const std::vector<double> deviations = DeviationsUm(digits);
    double lo = 0, hi = 0;
    if (!deviations.empty()) {
        lo = *std::min_element(deviations.begin(), deviations.end());
        hi = *std::max_element(deviations.begin(), deviations.end());
    }
    // The floor of 0.5 µm also keeps span above zero, so neither division by span nor the
    // logarithm in NiceStep meets a zero.
    const double span = std::max({hi - lo, toleranceUm, kLeastSpanUm});
    return {PlotScale::NiceStep(span / kDivisionsInRing), kRingWidth / span, (lo + hi) / 2};
}

void PolarDeviationPlot::Paint(QPainter &painter, const QRectF &area, const std::vector<int> &digits,
                               double toleranceUm, double textPoints) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = HarmonicChart::ChartFont(static_cast<int>(std::lround(textPoints)));
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    // Legend line height with a little leading. The legend takes two such lines below the square,
    // or three when a tolerance zone is drawn.
    const double line = metrics.height() * 1.1;
    const int legendLines = toleranceUm > 0 ? 3 : 2;
    // The plot is the largest square that still leaves the legend's lines room inside area.
    const double square = std::min(area.width(), area.height() - legendLines * line);
    // The outer circle stops one text height and half a point size inside the square's half,
    // leaving room for the angle labels outside it.
    const double outer = square / 2 - metrics.height() - textPoints * 0.5;
    const QPointF centre(area.center().x(), area.top() + square / 2);
    const Scale scale = ScaleFor(digits, toleranceUm);
    // Maps a deviation to a page radius: the middle deviation lands at kRing of outer. With perUm
    // 0.16 and a middle of 0.025, a deviation of 0.15 µm lies at outer × (0.62 + 0.02) = 0.64 ×
    // outer.
    const auto radius = [&](double deviationUm) {
        return outer * (kRing + (deviationUm - scale.middleUm) * scale.perUm);
    };
    const auto at = [&](double deviationUm, double degrees) {
        const double r = radius(deviationUm);
        const double a = degrees * std::numbers::pi / 180.0;
        // Page y grows downward, so the sine is subtracted; this makes angles run anticlockwise
        // from the right.
        return QPointF(centre.x() + r * std::cos(a), centre.y() - r * std::sin(a));
    };
    const auto circle = [&](double r) { painter.drawEllipse(centre, r, r); };
    const double thin = std::max(textPoints / 20.0, 0.3);

    // The tolerance zone beneath everything: its middle on the middle of the
    // smallest and largest circle.
    if (toleranceUm > 0) {
        QPainterPath zone;
        // With odd-even fill the inner disc is a hole, so only the band between the two circles is
        // painted.
        zone.setFillRule(Qt::OddEvenFill);
        const double inner = radius(scale.middleUm - toleranceUm / 2);
        const double outerZone = radius(scale.middleUm + toleranceUm / 2);
        zone.addEllipse(centre, outerZone, outerZone);
        zone.addEllipse(centre, inner, inner);
        painter.fillPath(zone, ZoneColor());
        painter.setPen(QPen(ZoneEdgeColor(), thin));
        painter.setBrush(Qt::NoBrush);
        circle(inner);
        circle(outerZone);
    }

    // Grid rings a division apart, the average radius darker, and spokes every 30°.
    painter.setBrush(Qt::NoBrush);
    // Ring indices run from the deviation found at 0.12 of outer up to the deviation at the outer
    // circle. Rings that would crowd the centre are left out.
    const int firstRing =
        static_cast<int>(std::ceil((scale.middleUm - (kRing - 0.12) / scale.perUm) / scale.divisionUm));
    const int lastRing = static_cast<int>(std::floor((scale.middleUm + (1 - kRing) / scale.perUm) / scale.divisionUm));
    for (int j = firstRing; j <= lastRing; ++j) {
        // Ring 0 is the average radius (deviation 0), which is drawn next in its own dashed pen.
        if (j == 0) continue;
        painter.setPen(QPen(QColor(210, 210, 210), thin));
        circle(radius(j * scale.divisionUm));
    }
    painter.setPen(QPen(QColor(120, 120, 120), thin * 1.5, Qt::DashLine));
    circle(radius(0));
    painter.setPen(QPen(QColor(210, 210, 210), thin));
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const double a = degrees * std::numbers::pi / 180.0;
        const QPointF direction(std::cos(a), -std::sin(a));
        // Spokes start at a tenth of outer, keeping the middle free of lines.
        painter.drawLine(centre + direction * outer * 0.1, centre + direction * outer);
    }
    painter.setPen(QPen(Qt::black, thin * 1.5));
    circle(outer);
    // The angles outside the circle: beside it left and right, above and below it.
    const double h = metrics.height(), gap = textPoints * 0.4;
    // The label boxes are a fixed 40 points wide, anchored on the side facing the circle.
    painter.drawText(QRectF(centre.x() + outer + gap, centre.y() - h / 2, 40, h), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("0\u00b0"));
    painter.drawText(QRectF(centre.x() - 20, centre.y() - outer - gap - h, 40, h), Qt::AlignCenter,
                     QStringLiteral("90\u00b0"));
    painter.drawText(QRectF(centre.x() - outer - gap - 40, centre.y() - h / 2, 40, h),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("180\u00b0"));
    painter.drawText(QRectF(centre.x() - 20, centre.y() + outer + gap, 40, h), Qt::AlignCenter,
                     QStringLiteral("270\u00b0"));

    // The deviations are computed again here; the scale was derived from the same values in
    // ScaleFor.
    const std::vector<double> deviations = DeviationsUm(digits);
    if (!deviations.empty()) {
        const auto [lo, hi] = std::minmax_element(deviations.begin(), deviations.end());
        painter.setPen(QPen(CircleColor(), thin * 2.5, Qt::DashLine));
        circle(radius(*lo));
        circle(radius(*hi));

        // Each radius at its angle and again turned by 180°: a complete part
        // closes into one line round the turn.
        QPolygonF first, second;
        for (std::size_t k = 0; k < deviations.size(); ++k) {
            // Sample k+1 sits at 6·(k+1)°, so 30 samples cover 6° to 180° and their reflections
            // cover 186° to 360°.
            const double degrees = Gauge::AngleDeg(static_cast<int>(k + 1));
            first << at(deviations[k], degrees);
            second << at(deviations[k], degrees + 180);
        }
        painter.setPen(QPen(ProfileColor(), thin * 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Only a full part is closed. Its first half ends at 180°, the second half begins at 186°,
        // and the second half ends at 360°, beside the first point at 6°. Fewer samples are drawn
        // as two open halves, so no line bridges the missing angles.
        if (deviations.size() == static_cast<std::size_t>(Gauge::kMaxSamples)) {
            painter.drawPolygon(first + second);
        } else {
            painter.drawPolyline(first);
            painter.drawPolyline(second);
        }
        painter.setBrush(ProfileColor());
        painter.setPen(Qt::NoPen);
        // A dot marks each measured point and its reflection, drawn in the profile's colour with
        // the pen off.
        for (const QPointF &p : first + second) painter.drawEllipse(p, thin * 3.5, thin * 3.5);
        painter.setBrush(Qt::NoBrush);
    }

    // The legend: the scale, then what each line is.
    double y = area.top() + square;
    painter.setPen(Qt::black);
    // A division of 0.5 gives one decimal, so the legend reads 0.5 µm per division, and 2 gives
    // none.
    const int decimals = PlotScale::Decimals(scale.divisionUm);
    painter.drawText(QRectF(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     Tr("Scale: %1 \u00b5m per division").arg(QString::number(scale.divisionUm, 'f', decimals)));
    y += line;
    const double swatch = textPoints * 2;
    // Draws a short stroke in the item's pen with its text beside it. It returns where the next
    // item starts, so two items can share one line.
    const auto item = [&](double x, const QPen &pen, const QString &text) {
        painter.setPen(pen);
        painter.drawLine(QPointF(x, y + line / 2), QPointF(x + swatch, y + line / 2));
        painter.setPen(Qt::black);
        const double width = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x + swatch + 3, y, width + 2, line), Qt::AlignLeft | Qt::AlignVCenter, text);
        return x + swatch + 3 + width + textPoints * 1.5;
    };
    const double x = item(area.left(), QPen(ProfileColor(), thin * 3.5), Tr("measured"));
    item(x, QPen(CircleColor(), thin * 2.5, Qt::DashLine), Tr("smallest and largest circle"));
    if (toleranceUm > 0) {
        // The tolerance zone goes on its own third line, matching the three legend lines reserved
        // above.
        y += line;
        item(area.left(), QPen(ZoneColor(), line * 0.6, Qt::SolidLine, Qt::FlatCap), Tr("tolerance zone"));
    }
    painter.restore();
}
