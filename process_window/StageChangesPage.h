#pragma once

#include <QRectF>
#include <QString>
#include <vector>

#include "ChangeRow.h"

class QPagedPaintDevice;
class QPainter;

// The process report's list of the changes logged during a stage (time,
// who, what, old → new, reason), on pages of their own after the charts.
class StageChangesPage {
public:
    // The changes of changes.csv whose time falls in the stage: from its start
    // (the implicit stage 1: from the first) until the next stage's start.
    static std::vector<ChangeRow> Of(const std::string &folder, const std::string &from, const std::string &until);
    // The pages the list of `changes` takes on pages of that size.
    static int Pages(const QRectF &page, std::size_t changes);
    // Draws the list on a new page of the device, and more as it needs (none
    // is said in words), numbered from `number` of the report's `pages`.
    static void Draw(QPainter &painter, QPagedPaintDevice &device, const QRectF &page, int stage,
                     const std::vector<ChangeRow> &changes, int number, int pages);
    // The words of a change's `what` in the user's language.
    static QString What(const std::string &what);
};
