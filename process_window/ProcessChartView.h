#pragma once

#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <functional>
#include <vector>

#include "ProcessChartData.h"

// One chart of one characteristic over the whole history: the individuals
// or their moving ranges, each part a point on the line through them, each
// stage's centre line and control limits, the tolerance or size limits apart
// from them (individuals), each line named at its right end, the stage
// boundaries named, and the parts that fired a rule in colour (the rule on
// hover). Ticks fall on whole part numbers and round mm. Only what the visible range needs is handed to the chart, a
// few points a pixel, so a year of parts scrolls and zooms without stutter: the wheel zooms around the pointer,
// dragging moves along.
class ProcessChartView : public QChartView {
public:
    enum class Kind { Individuals, MovingRanges };

    ProcessChartView(Kind kind, QWidget *parent = nullptr);
    void SetData(const ProcessChartData *chartData);
    // Shows parts x0 ... x1.
    void SetRange(double x0, double x1);
    double RangeStart() const { return x0_; }
    double RangeEnd() const { return x1_; }
    // The number of points the value series holds now (for tests and the benchmark).
    int ShownPoints() const;

    // Asked for by the wheel or a drag: the window shows it on all its charts.
    std::function<void(double x0, double x1)> onRangeRequested;
    // The context menu asked for at the part nearest the pointer (individuals chart).
    std::function<void(long part, const QPoint &globalPos)> onPartMenu;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Rebuild();
    void Refill();
    double XAt(const QPointF &viewPoint) const;
    void RequestRange(double x0, double x1);
    void Ticks();
    void PlaceNames();

    Kind kind_;
    const ProcessChartData *data_ = nullptr;
    QLineSeries *values_ = nullptr;
    QScatterSeries *signals_ = nullptr;
    QScatterSeries *review_ = nullptr;    // the base's points to review
    QScatterSeries *excluded_ = nullptr;  // parts out of their base, hollow
    QValueAxis *x_ = nullptr, *y_ = nullptr;
    std::vector<QLineSeries *> lines_;  // limits and stage boundaries
    // A line's name, put at its right end (or a boundary's top) in view.
    struct Name {
        double x0, x1, y;
        bool boundary;
        bool below;  // put under its line
        QGraphicsSimpleTextItem *item;
    };
    std::vector<Name> names_;
    double x0_ = 0, x1_ = 1;
    bool dragging_ = false;
    double dragX_ = 0;
};
