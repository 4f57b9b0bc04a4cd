/*
 * Shows one stage's capability as a histogram chart beside a text of its figures, both read from
 * the stage's CharacteristicFigures through ProcessChartData::Figures. Show swaps in a new chart
 * from HistogramChart and sets the label to the lines of FigureLines. Both builders are static, so
 * the same chart and text can be made without a panel. The histogram bins the stage's values into
 * kBins classes over a range that also holds the drawing's limits, overlays the fitted density
 * scaled to parts per class and draws those limits as dashed verticals.
 */
#include "CapabilityPanel.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QScrollArea>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "AxisTicks.h"
#include "ProcessTexts.h"

namespace {

// Classes across the histogram's range, whatever the number of parts.
constexpr int kBins = 30;

QString Tr(const char *text) { return QCoreApplication::translate("CapabilityPanel", text); }

}  // namespace

// Both children are made here; the layout and the scroll area give them their parent.
CapabilityPanel::CapabilityPanel(QWidget *parent) : QWidget(parent), histogram_(new QChartView), figures_(new QLabel) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    histogram_->setRenderHint(QPainter::Antialiasing, true);
    histogram_->setMinimumWidth(320);
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figures_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    figures_->setWordWrap(true);
    // The figures scroll rather than be cut on a small screen.
    auto *scroll = new QScrollArea;
    scroll->setWidget(figures_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(histogram_, 3);
    layout->addWidget(scroll, 2);
}

void CapabilityPanel::Show(const ProcessChartData &chart, const ProcessChartData::Stage &stage) {
    // The new chart is set before the old one is deleted, so the view never holds a deleted chart.
    QChart *old = histogram_->chart();
    histogram_->setChart(HistogramChart(chart, stage));
    delete old;
    figures_->setText(FigureLines(chart, stage).join('\n'));
}

QStringList CapabilityPanel::FigureLines(const ProcessChartData &chart, const ProcessChartData::Stage &stage) {
    const CharacteristicFigures &f = chart.Figures(stage);
    QStringList lines;
    lines << Tr("%1, stage %2 from part %3")
                 .arg(ProcessTexts::Name(f.characteristic))
                 .arg(stage.stage.number)
                 .arg(stage.stage.firstPart);
    if (!stage.stage.reason.empty()) lines << Tr("reason: %1").arg(QString::fromStdString(stage.stage.reason));
    lines << Tr("parts: %1   mean: %2 mm   s: %3 mm").arg(f.n).arg(ProcessTexts::Mm(f.mean), ProcessTexts::Mm(f.sd));
    if (f.limits) {
        const ChartLimits &l = *f.limits;
        lines << (l.preliminary ? Tr("limits from %1 parts (preliminary)") : Tr("limits from %1 parts (frozen)"))
                     .arg(l.n);
        lines << Tr("centre %1   UCL %2   LCL %3 mm")
                     .arg(ProcessTexts::Mm(l.cl), ProcessTexts::Mm(l.ucl),
                          l.hasLcl ? ProcessTexts::Mm(l.lcl) : QStringLiteral("–"));
        lines << Tr("MR̄ %1   MR UCL %2   the base's σ within %3 mm")
                     .arg(ProcessTexts::Mm(l.mrBar), ProcessTexts::Mm(l.mrUcl), ProcessTexts::Mm(l.sigmaWithin));
    }
    lines
        << Tr("lower limit %1   upper limit %2 mm").arg(ProcessTexts::Mm(f.lowerLimit), ProcessTexts::Mm(f.upperLimit));
    if (f.weibull)
        lines << Tr("Weibull: shape %1   scale %2 mm")
                     .arg(QString::number(f.weibull->shape, 'f', 3), ProcessTexts::Mm(f.weibull->scale));
    const CapabilityFigures &c = f.capability;
    if (c.sigmaWithin) lines << Tr("σ within the stage (MR̄ / 1.128): %1 mm").arg(ProcessTexts::Mm(c.sigmaWithin));
    if (f.stability)
        lines << (f.stability->stable ? Tr("stable: %1 beyond the limits, %2 moving ranges beyond theirs")
                                      : Tr("not stable: %1 beyond the limits, %2 moving ranges beyond theirs"))
                     .arg(f.stability->beyond)
                     .arg(f.stability->movingRanges);
    for (const CapabilityFigures::Listed &index : c.Indices(f.characteristic))
        lines << QStringLiteral("%1: %2").arg(QCoreApplication::translate("ProcessReport", index.words),
                                              ProcessTexts::IndexWithInterval(*index.index));
    if (c.observedOut)
        lines << Tr("out of tolerance: %1 of %2 parts (%3 ppm); expected %4 ppm")
                     .arg(*c.observedOut)
                     .arg(f.n)
                     .arg(ProcessTexts::Ppm(c.observedPpm), ProcessTexts::Ppm(c.expectedPpm));
    // The number of fired signals; two signals at one part count twice.
    lines << Tr("signals: %1").arg(f.fired.size());
    for (const ProcessNote &note : f.notes) lines << QStringLiteral("• ") + ProcessTexts::Note(note);
    return lines;
}

// Returns a new chart that the caller owns; its axes and series are handed to it through addAxis
// and addSeries.
QChart *CapabilityPanel::HistogramChart(const ProcessChartData &chart, const ProcessChartData::Stage &stage) {
    auto *histogram = new QChart;
    histogram->legend()->hide();
    histogram->layout()->setContentsMargins(0, 0, 0, 0);
    histogram->setBackgroundRoundness(0);
    const CharacteristicFigures &f = chart.Figures(stage);
    const std::vector<long double> &values = stage.analysis->Values(f.characteristic);
    auto *x = new QValueAxis, *y = new QValueAxis;
    x->setTitleText(Tr("mm"));
    // The count's name in the title, not as a rotated axis title: rotated
    // Chinese characters cannot be read.
    histogram->setTitle(Tr("Parts per class"));
    const bool roundness = f.characteristic == Characteristic::Roundness;
    for (QValueAxis *axis : {x, y}) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTruncateLabels(false);
    }
    histogram->addAxis(x, Qt::AlignBottom);
    histogram->addAxis(y, Qt::AlignLeft);
    // With no values the chart keeps its axes, with a count axis of 0 to 1, and gets no series.
    if (values.empty()) {
        y->setRange(0, 1);
        y->setTickInterval(1);
        y->setLabelFormat(QStringLiteral("%.0f"));
        return histogram;
    }
    double low = static_cast<double>(*std::min_element(values.begin(), values.end()));
    double high = static_cast<double>(*std::max_element(values.begin(), values.end()));
    if (f.lowerLimit) low = std::min(low, static_cast<double>(*f.lowerLimit));
    if (f.upperLimit) high = std::max(high, static_cast<double>(*f.upperLimit));
    // Roundness is bounded at zero, so its classes start there.
    if (roundness) low = 0;
    // When all values are equal and no limit lies apart, a range of 0.0001 mm keeps the class
    // width above zero.
    if (high <= low) high = low + 0.0001;
    const double width = (high - low) / kBins;
    std::vector<long> counts(kBins, 0);
    // The clamp puts a value at exactly `high` into the last class rather than one past the end:
    // with low 0, high 0.03 and width 0.001, the value 0.03 would index 30 and counts in class 29.
    for (long double v : values)
        ++counts[static_cast<std::size_t>(
            std::clamp(static_cast<int>((static_cast<double>(v) - low) / width), 0, kBins - 1))];
    // The bars as one outline.
    auto *bars = new QLineSeries;
    bars->setPen(QPen(QColor(0x30, 0x50, 0x90), 1));
    // Starts at 1, so the count axis spans at least 0 to 1.1.
    long most = 1;
    // The outline starts and ends on the zero line and steps across each class at its count, so
    // the bars read as one shape.
    bars->append(low, 0);
    for (int b = 0; b < kBins; ++b) {
        bars->append(low + b * width, static_cast<double>(counts[b]));
        bars->append(low + (b + 1) * width, static_cast<double>(counts[b]));
        most = std::max(most, counts[b]);
    }
    bars->append(high, 0);
    auto attach = [&](QLineSeries *s) {
        histogram->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    };
    attach(bars);
    // The fitted density, scaled to parts a bin.
    const double n = static_cast<double>(values.size());
    auto *density = new QLineSeries;
    density->setPen(QPen(QColor(0xC0, 0x60, 0x00), 2));
    // 201 evenly spaced points from low to high. With no fitting figures (no Weibull fit for
    // roundness, no positive s for a diameter) the loop stops at once and the density series stays
    // empty.
    for (int i = 0; i <= 200; ++i) {
        const double v = low + (high - low) * i / 200.0;
        double d = 0;
        if (roundness && f.weibull) {
            d = static_cast<double>(f.weibull->Density(v));
        } else if (!roundness && f.mean && f.sd && *f.sd > 0) {
            const double z = (v - static_cast<double>(*f.mean)) / static_cast<double>(*f.sd);
            d = std::exp(-z * z / 2) / (static_cast<double>(*f.sd) * std::sqrt(2 * std::numbers::pi));
        } else {
            break;
        }
        density->append(v, d * n * width);
        // The count axis must also reach the density's peak, which can stand above the tallest
        // bar.
        most = std::max(most, static_cast<long>(std::ceil(d * n * width)));
    }
    attach(density);
    // Each drawing's limit is a dashed vertical from zero to the top of the count axis.
    for (std::optional<long double> limit : {f.lowerLimit, f.upperLimit}) {
        if (!limit) continue;
        auto *line = new QLineSeries;
        line->setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.5, Qt::DashLine));
        line->append(static_cast<double>(*limit), 0);
        line->append(static_cast<double>(*limit), static_cast<double>(most) * 1.1);
        attach(line);
    }
    x->setRange(low, high);
    y->setRange(0, static_cast<double>(most) * 1.1);
    // Round mm in the gauge's decimals (a diameter's labels are long: three
    // of them fit the report's half page, none cut to "14.91…"), whole counts.
    const AxisTicks mm = AxisTicks::Mm(low, high, roundness ? ProcessPart::kRoundnessDecimals : 4, roundness ? 5 : 3);
    // Anchor and interval put the dynamic ticks at the multiples Mm chose, and the label format
    // carries its decimals. Roundness uses ProcessPart::kRoundnessDecimals with at most 5 ticks; a
    // diameter uses 4 decimals with at most 3 ticks.
    x->setTickAnchor(mm.anchor);
    x->setTickInterval(mm.step);
    x->setLabelFormat(QStringLiteral("%.%1f").arg(mm.decimals));
    // Counts are ticked in whole steps over the same 0 to 1.1 × most as the axis range.
    const AxisTicks whole = AxisTicks::Counts(static_cast<double>(most) * 1.1, 5);
    y->setTickAnchor(whole.anchor);
    y->setTickInterval(whole.step);
    y->setLabelFormat(QStringLiteral("%.0f"));
    return histogram;
}
