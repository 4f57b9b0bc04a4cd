/*
 * Draws the even-harmonic bar chart of a FormAnalysis into any rectangle of any painter. ScaleFor
 * picks the amplitude scale, and PlotRect derives the inner plot area from that scale and the
 * font. BarRect and Paint both recompute these from the same inputs, so the rectangle BarRect
 * returns is exactly where Paint fills the bar. The widget only stores the analysis, and it
 * repaints through the same static Paint.
 */
#include "HarmonicChart.h"

#include <QFontMetricsF>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "FormTexts.h"
#include "TFont.h"
#include "TQtFont.h"

namespace {
// The amplitude scale: a top value and a tick step of 1, 2 or 5 times a
// power of ten, about four steps high.
struct Scale {
    // top is the amplitude at the plot's upper edge, a whole number of steps.
    double top, step;
    // The digits after the point in the tick labels, just enough to show step.
    int decimals;
};

Scale ScaleFor(const FormAnalysis &form) {
    double largest = 0.0;
    for (double a : form.AmplitudesUm()) largest = std::max(largest, a);
    // Below 0.01 µm, including when every amplitude is zero, a fixed scale of 0 … 1 µm keeps log10
    // away from zero.
    if (largest < 0.01) return {1.0, 0.25, 2};
    // Example: a largest amplitude of 7.3 gives rough 1.825 and power 1. Factor 1 is too small, so
    // step is 2, top is ceil(3.65) × 2 = 8, and decimals is 0.
    const double rough = largest / 4.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // If even 5 × power is below rough, step becomes 10 × power. For example, 0.3 gives rough
    // 0.075 and power 0.01, so step is 0.1 and top is 0.3.
    double step = 10.0 * power;
    for (double f : {1.0, 2.0, 5.0})
        if (f * power >= rough) {
            step = f * power;
            break;
        }
    // The 1e-9 keeps an exact multiple, which float division may return as 2.9999999999999996,
    // from rounding up a whole extra step.
    const double top = std::ceil(largest / step - 1e-9) * step;
    // Step 0.1 gives -floor(-1 + 1e-9) = 1 decimal. Steps of 1 or more give 0.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    return {top, step, decimals};
}

// The plot area inside the chart: room for the tick labels and axis titles.
QRectF PlotRect(const QRectF &area, const Scale &scale, int textPixels) {
    const QFontMetricsF metrics(HarmonicChart::ChartFont(textPixels));
    const double labelWidth = metrics.horizontalAdvance(QString::number(scale.top, 'f', scale.decimals));
    // The left margin holds the rotated axis title (1.4 line heights), the label of the top value
    // (the widest integer part) and a gap.
    const double left = area.left() + metrics.height() * 1.4 + labelWidth + textPixels * 0.6;
    const double top = area.top() + metrics.height() * 0.8;
    const double right = area.right() - textPixels * 0.5;
    // The bottom margin holds the UPR labels and, below them, the axis title.
    const double bottom = area.bottom() - metrics.height() * 2.4;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}
}  // namespace

HarmonicChart::HarmonicChart(QWidget *parent) : QWidget(parent) {
    setMinimumSize(420, 220);
    // paintEvent fills the white background itself.
    setAutoFillBackground(false);
}

void HarmonicChart::Show(const FormAnalysis &form) {
    form_ = form;
    update();
}

QFont HarmonicChart::ChartFont(int pixels) {
    QFont font;
    font.setFamilies(TQtFont::Families(TFont{}.Name, DEFAULT_CHARSET));
    // Clamped to at least 1, since QFont does not accept a pixel size of zero or less.
    font.setPixelSize(std::max(pixels, 1));
    return font;
}

QRectF HarmonicChart::BarRect(const QRectF &area, const FormAnalysis &form, int textPixels, int upr) {
    const double amplitude = form.AmplitudeUm(upr);
    // A zero or negative amplitude gives an empty rectangle, which Paint skips.
    if (amplitude <= 0.0) return {};
    const Scale scale = ScaleFor(form);
    const QRectF plot = PlotRect(area, scale, textPixels);
    // Slot m holds UPR 2m. The centre of UPR 4 lies at 1.5 slots and that of UPR 2 at 0.5 slots.
    const double slot = plot.width() / FormAnalysis::Harmonics;
    const double centre = plot.left() + (upr / 2 - 0.5) * slot;
    // Capped at the plot height in case an amplitude exceeds top.
    const double height = plot.height() * std::min(amplitude / scale.top, 1.0);
    // The bar is 60% of its slot wide and centred in it.
    return QRectF(centre - slot * 0.3, plot.bottom() - height, slot * 0.6, height);
}

void HarmonicChart::Paint(QPainter &painter, const QRectF &area, const FormAnalysis &form, int textPixels) {
    painter.save();
    const Scale scale = ScaleFor(form);
    const QRectF plot = PlotRect(area, scale, textPixels);
    const QFont font = ChartFont(textPixels);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    // Line width follows the text size, so 12 px text gives 1-unit lines. Small sizes stop at 0.5.
    const double line = std::max(textPixels / 12.0, 0.5);

    // Grid and amplitude ticks.
    for (int i = 0; i * scale.step <= scale.top + 1e-9; ++i) {
        const double value = i * scale.step;
        const double y = plot.bottom() - plot.height() * value / scale.top;
        painter.setPen(QPen(QColor(210, 210, 210), line));
        // The zero line is left to the x axis drawn below.
        if (i > 0) painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QPen(Qt::black, line));
        const QString label = QString::number(value, 'f', scale.decimals);
        painter.drawText(QRectF(area.left(), y - metrics.height() / 2, plot.left() - area.left() - textPixels * 0.4,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }

    // Bars and their UPR labels.
    const double slot = plot.width() / FormAnalysis::Harmonics;
    for (int m = 1; m <= FormAnalysis::Harmonics; ++m) {
        const int upr = 2 * m;
        const QRectF bar = BarRect(area, form, textPixels, upr);
        // The bar of the dominant UPR gets its own colour.
        if (!bar.isEmpty()) painter.fillRect(bar, upr == form.DominantUpr() ? DominantColor() : BarColor());
        painter.setPen(QPen(Qt::black, line));
        painter.drawText(QRectF(plot.left() + (m - 1) * slot, plot.bottom() + textPixels * 0.2, slot, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(upr));
    }

    // Axes and their titles.
    painter.setPen(QPen(Qt::black, line));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawText(QRectF(plot.left(), area.bottom() - metrics.height(), plot.width(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignBottom, FormTexts::UprAxis());
    painter.save();
    // The origin moves to the area's left edge at the plot's mid-height and the axes turn by −90°.
    // The title's box, one plot height long and centred on 0, then reads bottom to top.
    painter.translate(area.left(), plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height()), Qt::AlignCenter,
                     FormTexts::AmplitudeAxis());
    painter.restore();
    // The outer restore undoes the font and pens set for the whole chart, leaving the caller's
    // painter as it was.
    painter.restore();
}

void HarmonicChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Window pixels: a 4-pixel inset and 12-pixel text.
    Paint(painter, QRectF(rect()).adjusted(4, 4, -4, -4), form_, 12);
}
