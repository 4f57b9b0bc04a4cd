#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <vector>

// A small chart of a gauge study drawn with a QPainter as vectors (lines,
// dots, bars, text) into a rectangle: on the PDF page it stays sharp at any
// zoom. x is a trial number or a category (part, operator, component).
class StudyChart {
public:
    enum class Style { Dots, Lines, Bars };
    struct Series {
        QString name;
        QColor color;
        Style style = Style::Dots;
        std::vector<QPointF> points;
    };
    struct Level {  // a horizontal line across the chart: a reference or a limit
        QString label;
        double y = 0;
        QColor color;
    };

    explicit StudyChart(QString title) : title_(std::move(title)) {}
    // Category names at x = 0, 1, …; without them x is numbered.
    void SetCategories(std::vector<QString> names) { categories_ = std::move(names); }
    void Add(Series series) { series_.push_back(std::move(series)); }
    void Add(Level level) { levels_.push_back(std::move(level)); }

    // `unit` is a millimetre on the page.
    void Draw(QPainter &painter, const QRectF &area, double unit) const;

private:
    QString title_;
    std::vector<QString> categories_;
    std::vector<Series> series_;
    std::vector<Level> levels_;
};
