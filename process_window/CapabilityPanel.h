#pragma once

#include <QChartView>
#include <QLabel>
#include <QWidget>

#include "ProcessChartData.h"

// The capability of one stage: a histogram of its parts with the fitted
// density (Weibull for roundness, normal for the diameter) and the limits,
// beside the figures and their notes.
class CapabilityPanel : public QWidget {
public:
    explicit CapabilityPanel(QWidget *parent = nullptr);
    void Show(const ProcessChartData &chart, const ProcessChartData::Stage &stage);
    // The figures as the panel shows them, one a line (the report uses them too).
    static QStringList FigureLines(const ProcessChartData &chart, const ProcessChartData::Stage &stage);
    // The histogram and density as a chart of its own (owned by the caller).
    static QChart *HistogramChart(const ProcessChartData &chart, const ProcessChartData::Stage &stage);

private:
    QChartView *histogram_;
    QLabel *figures_;
};
