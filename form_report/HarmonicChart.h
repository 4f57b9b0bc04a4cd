#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QWidget>

#include "FormAnalysis.h"

// A bar chart of the even harmonics of a part's form: one bar per UPR
// 2 ... 30, its height the amplitude in µm, with both axes titled. The same
// painting serves the form window (in pixels) and the part report (in
// points): Paint draws into any rectangle of any painter.
class HarmonicChart : public QWidget {
public:
    explicit HarmonicChart(QWidget *parent = nullptr);

    void Show(const FormAnalysis &form);
    const FormAnalysis &Form() const { return form_; }

    // Colours of the dominant UPR's bar and of the others.
    static QColor DominantColor() { return QColor(0, 0, 128); }
    static QColor BarColor() { return QColor(70, 130, 180); }

    // The face list the window's texts use, at a size in the painter's units.
    static QFont ChartFont(int pixels);
    // Draws the chart filling area; text at textPixels in the painter's units.
    // An incomplete part gets the axes without bars.
    static void Paint(QPainter &painter, const QRectF &area, const FormAnalysis &form, int textPixels);
    // Where Paint puts the bar of an even UPR (empty for a bar of height 0).
    static QRectF BarRect(const QRectF &area, const FormAnalysis &form, int textPixels, int upr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FormAnalysis form_{std::vector<double>{}};
};
