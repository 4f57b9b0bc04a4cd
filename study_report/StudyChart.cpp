/*
 * Draws one chart into a rectangle in a single pass. It first scans every series and level to
 * settle the value ranges, then lays out a title strip, a plot box inset from the area, grid lines
 * with value labels, x labels and the dashed levels, and last the series with a legend along the
 * plot's top. Every position goes through two local mappings from data to page coordinates, so the
 * ranges must be fixed before anything is drawn. Lengths are multiples of unit, and the painter's
 * state is saved on entry and restored on exit.
 */
#include "StudyChart.h"

#include <algorithm>
#include <cmath>

void StudyChart::Draw(QPainter &painter, const QRectF &area, double unit) const {
    painter.save();
    // Both fonts are derived from the painter's current font, so the family follows the caller's
    // choice and only the size and weight change.
    QFont small = painter.font();
    small.setPointSizeF(6.5);
    QFont bold = small;
    bold.setBold(true);
    bold.setPointSizeF(7.5);

    // The ranges: every point and level, bars from 0, a little room around.
    double lowX = 0, highX = categories_.empty() ? 1 : static_cast<double>(categories_.size()) - 1;
    // The infinities let the first value replace them. If no point or level feeds them they stay
    // infinite, which the check after the loops catches.
    double low = INFINITY, high = -INFINITY;
    bool first = true;
    for (const Series &s : series_)
        for (const QPointF &p : s.points) {
            // With categories, x keeps the fixed span 0..n−1 and points don't widen it. Without
            // them, x spans the points' own minimum and maximum, and the first point seeds both.
            if (categories_.empty()) {
                lowX = first ? p.x() : std::min(lowX, p.x());
                highX = first ? p.x() : std::max(highX, p.x());
                first = false;
            }
            low = std::min(low, p.y());
            high = std::max(high, p.y());
            // Bars rise from zero, so zero joins the y range. For example, bars at 3 and 5 give 0
            // to 5 rather than 3 to 5.
            if (s.style == Style::Bars) low = std::min(low, 0.0), high = std::max(high, 0.0);
        }
    for (const Level &l : levels_) low = std::min(low, l.y), high = std::max(high, l.y);
    if (!std::isfinite(low)) low = 0, high = 1;
    // If all values are equal, Y would divide by zero. The range is widened by a thousandth of the
    // value, or by 1e-4 at zero, so values all 2.0 become 1.998 to 2.002.
    if (high - low <= 0) {
        const double pad = low != 0 ? std::fabs(low) * 0.001 : 1e-4;
        low -= pad;
        high += pad;
    }
    // 8 % of the span is added on each side so that points don't touch the frame. For example, 0
    // to 5 becomes −0.4 to 5.4.
    const double margin = (high - low) * 0.08;
    low -= margin;
    high += margin;
    // A single point without categories gives lowX equal to highX; a span of 1 keeps X from
    // dividing by zero.
    if (highX <= lowX) highX = lowX + 1;

    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), 5 * unit), Qt::AlignLeft | Qt::AlignVCenter, title_);
    // The inset leaves 16 units on the left for value labels, 6 at the top for the title and room
    // at the bottom for x labels.
    const QRectF plot(area.left() + 16 * unit, area.top() + 6 * unit, area.width() - 18 * unit,
                      area.height() - 12 * unit);
    // With categories, half a slot is padded on each side, so 4 categories map −0.5..3.5 across
    // the width and category i sits mid-slot. Without categories, 2 % of the span is padded on
    // each side.
    const double padX = categories_.empty() ? 0.02 * (highX - lowX) : 0.5;
    auto X = [&](double x) { return plot.left() + (x - lowX + padX) / (highX - lowX + 2 * padX) * plot.width(); };
    // Y is flipped so that larger values go up: low lands on the plot's bottom edge.
    auto Y = [&](double y) { return plot.bottom() - (y - low) / (high - low) * plot.height(); };

    painter.setFont(small);
    painter.setPen(QPen(QColor(200, 200, 200), 0.15 * unit));
    // Five grid lines at equal steps, low and high included, each labelled with up to six
    // significant digits.
    for (int i = 0; i <= 4; ++i) {
        const double v = low + (high - low) * i / 4;
        painter.drawLine(QPointF(plot.left(), Y(v)), QPointF(plot.right(), Y(v)));
        // The save and restore around the label keep the grey grid pen for the next line.
        painter.save();
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), Y(v) - 2 * unit, 15 * unit, 4 * unit), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(v, 'g', 6));
        painter.restore();
    }
    painter.setPen(Qt::black);
    if (!categories_.empty()) {
        // One slot is plot.width()/n because the padded x span is exactly n slots wide.
        const double step = plot.width() / static_cast<double>(categories_.size());
        for (std::size_t i = 0; i < categories_.size(); ++i)
            painter.drawText(QRectF(X(static_cast<double>(i)) - step / 2, plot.bottom() + 0.5 * unit, step, 4 * unit),
                             Qt::AlignHCenter | Qt::AlignTop, categories_[i]);
    } else {
        // Five whole-number labels spread evenly over the x range. For example, 1..10 gives 1, 3
        // (from 3.25), 6 (from 5.5), 8 (from 7.75) and 10.
        for (int i = 0; i <= 4; ++i) {
            const double v = std::round(lowX + (highX - lowX) * i / 4);
            painter.drawText(QRectF(X(v) - 5 * unit, plot.bottom() + 0.5 * unit, 10 * unit, 4 * unit),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(v));
        }
    }
    painter.setPen(QPen(Qt::black, 0.2 * unit));
    painter.drawRect(plot);

    for (const Level &l : levels_) {
        painter.setPen(QPen(l.color, 0.3 * unit, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), Y(l.y)), QPointF(plot.right(), Y(l.y)));
        painter.drawText(QRectF(plot.left() + unit, Y(l.y) - 4 * unit, plot.width() - 2 * unit, 4 * unit),
                         Qt::AlignRight | Qt::AlignBottom, l.label);
    }
    // Bars of several series side by side around their category.
    const auto bars =
        std::count_if(series_.begin(), series_.end(), [](const Series &s) { return s.style == Style::Bars; });
    // bar counts only the Bars series seen so far, which gives each such series its own slot
    // within a category.
    int bar = 0;
    // legendX moves right after each named entry, so all entries share one row.
    double legendX = plot.left() + unit;
    for (const Series &s : series_) {
        painter.setPen(QPen(s.color, 0.35 * unit));
        painter.setBrush(s.color);
        if (s.style == Style::Lines)
            for (std::size_t i = 1; i < s.points.size(); ++i)
                painter.drawLine(QPointF(X(s.points[i - 1].x()), Y(s.points[i - 1].y())),
                                 QPointF(X(s.points[i].x()), Y(s.points[i].y())));
        if (s.style == Style::Bars) {
            // The Bars series share 0.8 of a slot. With two of them, each bar is 0.4 wide: the
            // first covers x−0.4..x and the second x..x+0.4.
            const double width = 0.8 / static_cast<double>(bars);
            for (const QPointF &p : s.points) {
                const double left = p.x() - 0.4 + width * bar;
                // Each bar spans from its value to zero, so negative values hang below the zero
                // level.
                painter.drawRect(QRectF(QPointF(X(left), Y(p.y())), QPointF(X(left + width), Y(0))));
            }
            ++bar;
        } else {
            // Dots and Lines series both get a dot at every point; Lines series are also joined
            // above.
            for (const QPointF &p : s.points) painter.drawEllipse(QPointF(X(p.x()), Y(p.y())), 0.5 * unit, 0.5 * unit);
        }
        // A series with an empty name gets no legend entry. The box uses the series pen and brush,
        // and the label width is measured so the next entry starts after it.
        if (!s.name.isEmpty()) {
            painter.drawRect(QRectF(legendX, plot.top() + unit, 2 * unit, 2 * unit));
            painter.setPen(Qt::black);
            const double width = painter.fontMetrics().horizontalAdvance(s.name) + 5 * unit;
            painter.drawText(QRectF(legendX + 3 * unit, plot.top(), width, 4 * unit), Qt::AlignLeft | Qt::AlignVCenter,
                             s.name);
            legendX += width;
        }
    }
    painter.restore();
}
