/*
 * Draws one characteristic's individuals or moving ranges over part numbers, from a
 * ProcessChartData the view points to and never changes. SetData calls Rebuild, which makes each
 * stage's fixed lines and their names and re-adds the point series on top. Refill then fills the
 * points for the shown part range, thinned to a few per pixel, and fits the value axis to the
 * points and limits in view. It ends by calling Ticks and PlaceNames, which also run whenever the
 * plot area changes. Wheel and drag ask for a new range through RequestRange.
 */
#include "ProcessChartView.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "AxisTicks.h"
#include "ProcessTexts.h"

namespace {

const QColor kValues(0x30, 0x50, 0x90);
const QColor kSignal(0xFF, 0xA0, 0x00);  // amber, as on the status line
const QColor kLimit(0xC0, 0x30, 0x30);
const QColor kCentre(0x30, 0x90, 0x30);
const QColor kStage(0x50, 0x50, 0x50);
const QColor kSpecification(0x80, 0x30, 0xA0);  // violet: the drawing's limits, not the process's
// Room a tick label needs along each axis, in pixels.
constexpr double kPartTickPixels = 70, kMmTickPixels = 28;

QString Tr(const char *text) { return QCoreApplication::translate("ProcessChartView", text); }

}  // namespace

// Made with its chart: a chart set later would leave the view's first one
// without an owner.
ProcessChartView::ProcessChartView(Kind kind, QWidget *parent) : QChartView(new QChart, parent), kind_(kind) {
    QChart *chart = this->chart();
    chart->legend()->hide();
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    setRenderHint(QPainter::Antialiasing, true);
    x_ = new QValueAxis;
    y_ = new QValueAxis;
    x_->setLabelFormat("%.0f");
    x_->setTitleText(Tr("part"));
    // The unit in the title, not as a rotated axis title: rotated Chinese
    // characters cannot be read.
    chart->setTitle(kind_ == Kind::Individuals ? Tr("Individuals (mm)") : Tr("Moving ranges (mm)"));
    for (QValueAxis *axis : {x_, y_}) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTruncateLabels(false);
    }
    chart->addAxis(x_, Qt::AlignBottom);
    chart->addAxis(y_, Qt::AlignLeft);
    values_ = new QLineSeries;
    values_->setPen(QPen(kValues, 1.2));
    values_->setMarkerSize(5);
    // Tick counts and name positions depend on the plot's size in pixels, so both are redone
    // whenever the plot area changes.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        Ticks();
        PlaceNames();
    });
    chart->addSeries(values_);
    values_->attachAxis(x_);
    values_->attachAxis(y_);
    // Signals in amber: the moving-range rule on the moving ranges' chart,
    // the others on the individuals'.
    signals_ = new QScatterSeries;
    signals_->setColor(kSignal);
    signals_->setBorderColor(kSignal.darker(130));
    signals_->setMarkerSize(8);
    // The base's points to review, ringed, and the parts out of their base,
    // hollow: on the individuals chart only; the moving ranges' view owns its
    // unshown ones.
    review_ = new QScatterSeries(kind_ == Kind::Individuals ? nullptr : this);
    review_->setColor(Qt::transparent);
    review_->setBorderColor(kLimit);
    review_->setPen(QPen(kLimit, 2));
    review_->setMarkerSize(13);
    excluded_ = new QScatterSeries(kind_ == Kind::Individuals ? nullptr : this);
    excluded_->setColor(Qt::white);
    excluded_->setBorderColor(kValues);
    excluded_->setPen(QPen(kValues, 1.5));
    excluded_->setMarkerSize(9);
    if (kind_ == Kind::Individuals) {
        for (QScatterSeries *marks : {review_, excluded_}) {
            chart->addSeries(marks);
            marks->attachAxis(x_);
            marks->attachAxis(y_);
        }
    }
    {
        chart->addSeries(signals_);
        signals_->attachAxis(x_);
        signals_->attachAxis(y_);
        // The hovered point's x is rounded to its part and the part's hits are listed by rule;
        // leaving a point, or having no data, hides the tooltip.
        connect(signals_, &QScatterSeries::hovered, this, [this](const QPointF &point, bool state) {
            if (!state || !data_) {
                QToolTip::hideText();
                return;
            }
            const long part = std::lround(point.x());
            const auto *hits = data_->SignalsAt(part);
            if (!hits) return;
            QStringList words;
            for (const RunRules::Hit &hit : *hits)
                words << QStringLiteral("%1: %2").arg(QString::fromStdString(RunRules::Name(hit.rule)),
                                                      ProcessTexts::Rule(hit));
            QToolTip::showText(QCursor::pos(), Tr("part %1\n%2").arg(part).arg(words.join('\n')), this);
        });
    }
}

// The view keeps only the pointer, so the data must stay alive while it is set.
void ProcessChartView::SetData(const ProcessChartData *chartData) {
    data_ = chartData;
    Rebuild();
}

// Counts the points after thinning, not the parts in range.
int ProcessChartView::ShownPoints() const { return static_cast<int>(values_->count()); }

void ProcessChartView::Rebuild() {
    // Everything the previous Rebuild added is removed first, so calling it again leaves no stale
    // lines or names.
    for (QLineSeries *line : lines_) {
        chart()->removeSeries(line);
        delete line;
    }
    lines_.clear();
    for (const Name &name : names_) delete name.item;
    names_.clear();
    if (!data_) return;
    auto line = [&](double xa, double ya, double xb, double yb, const QColor &color, Qt::PenStyle style) {
        auto *series = new QLineSeries;
        series->append(xa, ya);
        series->append(xb, yb);
        series->setPen(QPen(color, 1, style));
        chart()->addSeries(series);
        series->attachAxis(x_);
        series->attachAxis(y_);
        lines_.push_back(series);
    };
    auto name = [&](double xa, double xb, double y, bool boundary, const QString &text, const QColor &color,
                    bool below = false) {
        // The name is a child item of the chart, drawn above the series (z 10) at 85 % of the
        // font's size; PlaceNames gives it its position later.
        auto *item = new QGraphicsSimpleTextItem(text, chart());
        item->setBrush(color);
        QFont font = item->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        item->setFont(font);
        item->setZValue(10);
        names_.push_back({xa, xb, y, boundary, below, item});
    };
    // Stage boundaries span every value the chart can show.
    const std::vector<double> &ys = kind_ == Kind::Individuals ? data_->Values() : data_->MovingRanges();
    // Low and high start at 0 and 1, so the boundaries span at least that band, and each boundary
    // runs one more span beyond both ends.
    double low = 0, high = 1;
    for (double y : ys)
        if (!std::isnan(y)) low = std::min(low, y), high = std::max(high, y);
    const double reach = high - low;
    for (const ProcessChartData::Stage &stage : data_->StageList()) {
        // Stages without parts draw nothing and get no name.
        if (stage.lastPart < stage.firstPart) continue;
        const CharacteristicFigures &f = data_->Figures(stage);
        // Half a part beyond each end, so a stage's lines cover its first and last points and meet
        // the next stage's lines at the boundary.
        const double a = static_cast<double>(stage.firstPart) - 0.5, b = static_cast<double>(stage.lastPart) + 0.5;
        if (f.limits) {
            const ChartLimits &l = *f.limits;
            // Preliminary limits are dotted, frozen ones solid.
            const Qt::PenStyle style = l.preliminary ? Qt::DotLine : Qt::SolidLine;
            if (kind_ == Kind::Individuals) {
                line(a, l.cl, b, l.cl, kCentre, style);
                line(a, l.ucl, b, l.ucl, kLimit, style);
                name(a, b, l.ucl, false, Tr("UCL"), kLimit);
                if (l.hasLcl) {
                    line(a, l.lcl, b, l.lcl, kLimit, style);
                    name(a, b, l.lcl, false, Tr("LCL"), kLimit, true);
                }
            } else {
                line(a, l.mrBar, b, l.mrBar, kCentre, style);
                line(a, l.mrUcl, b, l.mrUcl, kLimit, style);
                name(a, b, l.mrUcl, false, Tr("UCL"), kLimit);
            }
        }
        if (kind_ == Kind::Individuals) {
            // The drawing's limits, apart from the process's own.
            const bool roundness = data_->Of() == Characteristic::Roundness;
            // The upper limit is named tolerance for roundness and size max for a diameter, with
            // its name above the line; the lower limit is size min, named below. Roundness labels
            // use 5 decimals, a diameter's 4.
            for (const auto &[limit, words, below] :
                 {std::tuple{f.upperLimit, roundness ? Tr("tolerance %1") : Tr("size max %1"), false},
                  std::tuple{f.lowerLimit, Tr("size min %1"), true}}) {
                if (!limit) continue;
                const double y = static_cast<double>(*limit);
                auto *series = new QLineSeries;
                series->append(a, y);
                series->append(b, y);
                series->setPen(QPen(kSpecification, 1.5, Qt::DashDotLine));
                chart()->addSeries(series);
                series->attachAxis(x_);
                series->attachAxis(y_);
                lines_.push_back(series);
                name(a, b, y, false, words.arg(QString::number(y, 'f', roundness ? 5 : 4)), kSpecification, below);
            }
        }
        // A boundary line before every stage but the first.
        if (&stage != &data_->StageList().front()) {
            auto *series = new QLineSeries;
            series->append(a, low - reach);
            series->append(a, high + reach);
            series->setPen(QPen(kStage, 1.5, Qt::DashLine));
            chart()->addSeries(series);
            series->attachAxis(x_);
            series->attachAxis(y_);
            lines_.push_back(series);
        }
        // The y of 0 is unused for a boundary name: PlaceNames puts it at the top of the plot.
        name(a, b, 0, true, Tr("stage %1").arg(stage.stage.number), kStage);
    }
    // The points above the lines.
    chart()->removeSeries(values_);
    chart()->addSeries(values_);
    values_->attachAxis(x_);
    values_->attachAxis(y_);
    std::vector<QScatterSeries *> marks{signals_};
    if (kind_ == Kind::Individuals) marks = {excluded_, review_, signals_};
    for (QScatterSeries *series : marks) {
        chart()->removeSeries(series);
        chart()->addSeries(series);
        series->attachAxis(x_);
        series->attachAxis(y_);
    }
    Refill();
}

void ProcessChartView::SetRange(double x0, double x1) {
    // A range narrower than 5 parts is widened to 5 from its left end.
    if (x1 - x0 < 5) x1 = x0 + 5;
    x0_ = x0;
    x1_ = x1;
    Refill();
}

void ProcessChartView::Refill() {
    x_->setRange(x0_, x1_);
    if (!data_) return;
    const std::vector<double> &xs = data_->Parts();
    const std::vector<double> &ys = kind_ == Kind::Individuals ? data_->Values() : data_->MovingRanges();
    // i0 to i1 are the entries whose part lies within x0_ to x1_; parts rise, so both bounds are
    // binary searches.
    const std::size_t i0 = static_cast<std::size_t>(std::lower_bound(xs.begin(), xs.end(), x0_) - xs.begin());
    const std::size_t i1 = static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.end(), x1_) - xs.begin());
    // A few points a pixel: each bucket gives its first, smallest, largest
    // and last value, so no spike is lost.
    const std::size_t buckets = static_cast<std::size_t>(std::max(100, width()));
    QList<QPointF> points;
    double low = INFINITY, high = -INFINITY;
    auto add = [&](std::size_t i) {
        if (std::isnan(ys[i])) return;
        points.append(QPointF(xs[i], ys[i]));
        low = std::min(low, ys[i]);
        high = std::max(high, ys[i]);
    };
    const std::size_t n = i1 > i0 ? i1 - i0 : 0;
    // Up to four points per bucket, every part is drawn as it is; beyond that, each bucket is
    // thinned.
    if (n <= 4 * buckets) {
        for (std::size_t i = i0; i < i1; ++i) add(i);
    } else {
        for (std::size_t b = 0; b < buckets; ++b) {
            // Bucket b covers entries a to e - 1; with 10 000 parts and 1000 buckets that is 10
            // each. The first entry, the earlier extreme, the later extreme and the last entry are
            // added in index order, each only once, so the line still runs left to right. NaN
            // moving ranges are passed over.
            const std::size_t a = i0 + n * b / buckets, e = i0 + n * (b + 1) / buckets;
            std::size_t lo = a, hi = a;
            for (std::size_t i = a; i < e; ++i) {
                if (std::isnan(ys[i])) continue;
                if (std::isnan(ys[lo]) || ys[i] < ys[lo]) lo = i;
                if (std::isnan(ys[hi]) || ys[i] > ys[hi]) hi = i;
            }
            add(a);
            if (std::min(lo, hi) != a) add(std::min(lo, hi));
            if (std::max(lo, hi) != std::min(lo, hi)) add(std::max(lo, hi));
            if (e - 1 != std::max(lo, hi)) add(e - 1);
        }
    }
    values_->replace(points);
    // Each part a point while they stand apart; a line alone when the parts are crowded.
    values_->setPointsVisible(n <= 4 * buckets && static_cast<double>(n) * 4 <= std::max(width(), 100));
    {
        QList<QPointF> marked;
        const bool movingRanges = kind_ == Kind::MovingRanges;
        // Signals are taken from the first whole part in view onward. The moving-range rule is
        // marked only on the moving ranges' chart, and every other rule only on the individuals
        // chart.
        for (auto it = data_->Signals().lower_bound(static_cast<long>(std::ceil(x0_)));
             it != data_->Signals().end() && it->first <= x1_; ++it) {
            if (std::none_of(it->second.begin(), it->second.end(), [&](const RunRules::Hit &hit) {
                    return (hit.rule == RunRules::kMovingRange) == movingRanges;
                }))
                continue;
            const std::size_t i = static_cast<std::size_t>(
                std::lower_bound(xs.begin(), xs.end(), static_cast<double>(it->first)) - xs.begin());
            if (i < xs.size()) marked.append(QPointF(xs[i], ys[i]));
        }
        signals_->replace(marked);
        // The base's points to review, ringed, and the parts out of their base, hollow.
        auto at = [&](long part, QList<QPointF> &into) {
            if (part < x0_ || part > x1_) return;
            const std::size_t i = static_cast<std::size_t>(
                std::lower_bound(xs.begin(), xs.end(), static_cast<double>(part)) - xs.begin());
            if (i < xs.size() && xs[i] == static_cast<double>(part)) into.append(QPointF(xs[i], ys[i]));
        };
        QList<QPointF> review, excluded;
        for (const auto &[part, rules] : data_->BaseSignals()) at(part, review);
        for (long part : data_->Excluded()) at(part, excluded);
        review_->replace(review);
        excluded_->replace(excluded);
    }
    // The limits of the stages in view stay in view.
    for (const ProcessChartData::Stage &stage : data_->StageList()) {
        if (stage.lastPart < x0_ || stage.firstPart > x1_) continue;
        const CharacteristicFigures &f = data_->Figures(stage);
        if (!f.limits) continue;
        const ChartLimits &l = *f.limits;
        for (long double v : kind_ == Kind::Individuals ? std::vector<long double>{l.cl, l.ucl}
                                                        : std::vector<long double>{l.mrBar, l.mrUcl}) {
            low = std::min(low, static_cast<double>(v));
            high = std::max(high, static_cast<double>(v));
        }
        if (kind_ == Kind::Individuals && l.hasLcl) low = std::min(low, static_cast<double>(l.lcl));
    }
    // The drawing's limits of the stages in view too, on the individuals.
    for (const ProcessChartData::Stage &stage : data_->StageList()) {
        if (kind_ != Kind::Individuals || stage.lastPart < x0_ || stage.firstPart > x1_) continue;
        const CharacteristicFigures &f = data_->Figures(stage);
        for (const std::optional<long double> &limit : {f.lowerLimit, f.upperLimit})
            if (limit && std::isfinite(low)) {
                low = std::min(low, static_cast<double>(*limit));
                high = std::max(high, static_cast<double>(*limit));
            }
    }
    // With nothing in view, the range is 0 to 1.
    if (!std::isfinite(low)) low = 0, high = 1;
    // A margin of 8 % of the span on each side, at least 1e-6 so that a flat range stays open.
    const double margin = std::max((high - low) * 0.08, 1e-6);
    // The lower end is clipped at 0 for moving ranges and for characteristics bounded at zero.
    y_->setRange(
        kind_ == Kind::MovingRanges || Facts(data_->Of()).boundedAtZero ? std::max(0.0, low - margin) : low - margin,
        high + margin);
    Ticks();
    PlaceNames();
}

void ProcessChartView::Ticks() {
    const QRectF plot = chart()->plotArea();
    // Before the chart is laid out the plot area is empty, so the view's own size stands in.
    const double across = plot.width() > 0 ? plot.width() : width(), up = plot.height() > 0 ? plot.height() : height();
    // One part tick per 70 pixels, so 700 pixels across allow 10; one mm tick per 28 pixels.
    const AxisTicks parts = AxisTicks::Parts(x0_, x1_, static_cast<int>(across / kPartTickPixels));
    x_->setTickAnchor(parts.anchor);
    x_->setTickInterval(parts.step);
    // mm in the gauge's decimals at the finest: 5 for roundness, 4 for a diameter.
    const int decimals = data_ && data_->Of() == Characteristic::Roundness ? ProcessPart::kRoundnessDecimals : 4;
    // The mm ticks read the y range Refill has just set.
    const AxisTicks mm = AxisTicks::Mm(y_->min(), y_->max(), decimals, static_cast<int>(up / kMmTickPixels));
    y_->setTickAnchor(mm.anchor);
    y_->setTickInterval(mm.step);
    y_->setLabelFormat(QStringLiteral("%.%1f").arg(mm.decimals));
}

// Positions each name in pixels from the current axis ranges.
void ProcessChartView::PlaceNames() {
    const QRectF plot = chart()->plotArea();
    for (const Name &name : names_) {
        const double right = std::min(name.x1, x1_);
        // A stage name shows while its stage starts in view; a limit's name shows while its line
        // reaches into view and its height lies within the y range.
        const bool shown = name.boundary
                               ? name.x0 >= x0_ - 1e-9 && name.x0 < x1_
                               : name.x0 < x1_ - 1e-9 && right > x0_ && name.y >= y_->min() && name.y <= y_->max();
        name.item->setVisible(shown && plot.width() > 0);
        if (!name.item->isVisible()) continue;
        const QRectF size = name.item->boundingRect();
        if (name.boundary) {
            const QPointF at = chart()->mapToPosition(QPointF(name.x0, y_->max()), values_);
            // A stage name sits 3 pixels right of its boundary, at the top of the plot.
            name.item->setPos(at.x() + 3, plot.top() + 1);
        } else {
            // A limit name is right-aligned 3 pixels before its line's right end, or before the
            // view's right edge when the line runs past it.
            const QPointF at = chart()->mapToPosition(QPointF(right, name.y), values_);
            // Above its line, a lower limit's below it: the names of two near lines stay apart.
            name.item->setPos(at.x() - size.width() - 3, name.below ? at.y() + 1 : at.y() - size.height());
        }
    }
}

void ProcessChartView::RequestRange(double x0, double x1) {
    // When onRangeRequested is set, the request goes there and this view's range is left alone;
    // otherwise the view applies it.
    if (onRangeRequested) onRangeRequested(x0, x1);
    else SetRange(x0, x1);
}

double ProcessChartView::XAt(const QPointF &viewPoint) const {
    // Maps view pixels to the scene, the scene to the chart, and the chart to the axes' values
    // through the points' series.
    return chart()->mapToValue(chart()->mapFromScene(mapToScene(viewPoint.toPoint())), values_).x();
}

void ProcessChartView::contextMenuEvent(QContextMenuEvent *event) {
    // Only the individuals chart, with data and a menu handler, offers a part menu.
    if (kind_ != Kind::Individuals || !data_ || data_->Parts().empty() || !onPartMenu)
        return QChartView::contextMenuEvent(event);
    const std::vector<double> &xs = data_->Parts();
    const double x = XAt(event->pos());
    // Takes the nearest shown part: lower_bound finds the first part at or right of x, and the one
    // before wins when it is closer, e.g. parts 10 and 11 with x 10.3 give 10.
    auto i = std::lower_bound(xs.begin(), xs.end(), x);
    if (i == xs.end() || (i != xs.begin() && x - *(i - 1) < *i - x)) --i;
    onPartMenu(std::lround(*i), event->globalPos());
    event->accept();
}

void ProcessChartView::wheelEvent(QWheelEvent *event) {
    const double at = XAt(event->position());
    // Wheel up narrows the range to 0.8 of its width and wheel down widens it 1.25 times, about
    // the part under the cursor: 0 to 100 zoomed in at 50 becomes 10 to 90.
    const double factor = event->angleDelta().y() > 0 ? 0.8 : 1.25;
    RequestRange(at - (at - x0_) * factor, at + (x1_ - at) * factor);
    event->accept();
}

void ProcessChartView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return QChartView::mousePressEvent(event);
    dragging_ = true;
    // The part under the cursor at the press; shifting by its distance from the cursor's current
    // part keeps it under the cursor while dragging.
    dragX_ = XAt(event->position());
}

void ProcessChartView::mouseMoveEvent(QMouseEvent *event) {
    if (dragging_) {
        const double shift = dragX_ - XAt(event->position());
        RequestRange(x0_ + shift, x1_ + shift);
    }
    QChartView::mouseMoveEvent(event);
}

void ProcessChartView::mouseReleaseEvent(QMouseEvent *event) {
    dragging_ = false;
    QChartView::mouseReleaseEvent(event);
}

void ProcessChartView::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    // The bucket count and the point visibility depend on the width, so the points are filled
    // again.
    Refill();
}
