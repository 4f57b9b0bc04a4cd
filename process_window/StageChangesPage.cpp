/*
 * Lays out the process report's list of a stage's logged changes. Pages and Draw use the same line
 * arithmetic, in millimetres of a 180 mm text width scaled to the page's width, so the page count
 * given for numbering matches the pages Draw actually starts. What turns a change's `what` into
 * the user's words through kWords, and Of loads the changes between two times.
 */
#include "StageChangesPage.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include "ChangeHistory.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("StageChangesPage", text); }

struct Word {
    const char *what;
    const char *text;
};
// QT_TRANSLATE_NOOP only marks the texts for translation; What translates them when the page is
// drawn.
constexpr Word kWords[] = {
    {"start", QT_TRANSLATE_NOOP("StageChangesPage", "program started")},
    {"stop", QT_TRANSLATE_NOOP("StageChangesPage", "program stopped")},
    {"sign_in", QT_TRANSLATE_NOOP("StageChangesPage", "signed in")},
    {"sign_out", QT_TRANSLATE_NOOP("StageChangesPage", "signed out")},
    {"tolerance", QT_TRANSLATE_NOOP("StageChangesPage", "roundness tolerance (mm)")},
    {"size_min", QT_TRANSLATE_NOOP("StageChangesPage", "smallest diameter (mm)")},
    {"size_max", QT_TRANSLATE_NOOP("StageChangesPage", "largest diameter (mm)")},
    {"port", QT_TRANSLATE_NOOP("StageChangesPage", "port")},
    {"records_folder", QT_TRANSLATE_NOOP("StageChangesPage", "records folder")},
    {"report", QT_TRANSLATE_NOOP("StageChangesPage", "report of every part")},
    {"baseline", QT_TRANSLATE_NOOP("StageChangesPage", "new baseline (stage)")},
    {"baseline_exclusion", QT_TRANSLATE_NOOP("StageChangesPage", "excluded from the baseline")},
    {"baseline_acceptance", QT_TRANSLATE_NOOP("StageChangesPage", "baseline accepted")},
};
// The page's layout in millimetres of its 180 mm text width: the title, then
// a line for the headings and one for each change.
constexpr double kTitle = 12, kLine = 5;

// Where the list's next line goes, on this page or at the top of the next.
bool NeedsNewPage(double y, double line, const QRectF &page) { return y + line > page.bottom(); }
}  // namespace

// The first page's lines begin below the title and the headings; a following page begins with a
// headings line at its top. With a 180-wide, 250-high page and its top at 0, the first change sits
// at 17, and 46 changes fit before the next page begins. No changes still count one page, the one
// that says so.
int StageChangesPage::Pages(const QRectF &page, std::size_t changes) {
    const double unit = page.width() / 180.0, line = kLine * unit;
    double y = page.top() + kTitle * unit + line;
    int pages = 1;
    for (std::size_t i = 0; i < changes; ++i) {
        if (NeedsNewPage(y, line, page)) {
            ++pages;
            y = page.top() + line;
        }
        y += line;
    }
    return pages;
}

std::vector<ChangeRow> StageChangesPage::Of(const std::string &folder, const std::string &from,
                                            const std::string &until) {
    // The whole history is read at each call and then filtered by time.
    return ChangeHistory::Load(folder).Between(from, until);
}

QString StageChangesPage::What(const std::string &what) {
    for (const Word &word : kWords)
        if (what == word.what) return QCoreApplication::translate("StageChangesPage", word.text);
    // A word not in kWords is shown as logged.
    return QString::fromStdString(what);
}

void StageChangesPage::Draw(QPainter &painter, QPagedPaintDevice &device, const QRectF &page, int stage,
                            const std::vector<ChangeRow> &changes, int number, int pages) {
    device.newPage();
    const double unit = page.width() / 180.0;  // a millimetre of the page's text width
    QFont small = painter.font();
    small.setPointSizeF(7);
    // number is captured by reference and grows at each call, so the following pages go on
    // counting.
    const auto numbered = [&] {
        painter.setFont(small);
        painter.drawText(QRectF(page.left(), page.top(), page.width(), 8 * unit), Qt::AlignRight | Qt::AlignVCenter,
                         QCoreApplication::translate("ProcessReportPdf", "page %1 of %2").arg(number++).arg(pages));
    };
    numbered();
    QFont title = painter.font();
    title.setPointSizeF(14);
    title.setBold(true);
    QFont body = painter.font();
    body.setPointSizeF(8.5);
    QFont head = body;
    head.setBold(true);
    double y = page.top();
    painter.setFont(title);
    painter.drawText(QRectF(page.left(), y, page.width(), 10 * unit), Qt::AlignLeft | Qt::AlignVCenter,
                     Tr("Changes during stage %1").arg(stage));
    // The title is drawn 10 mm high but takes 12, leaving a gap above the list.
    y += kTitle * unit;
    painter.setFont(body);
    // The empty list still fills the one page Pages counts for it.
    if (changes.empty()) {
        painter.drawText(QRectF(page.left(), y, page.width(), 8 * unit), Qt::AlignLeft | Qt::AlignTop,
                         Tr("No change was logged during this stage."));
        return;
    }
    // Time, who, what, old → new, reason: widths in millimetres of 180.
    const double widths[] = {48, 14, 36, 42, 40};
    const QString headings[] = {Tr("Time"), Tr("Who"), Tr("What"), Tr("Old → new"), Tr("Reason")};
    const double line = kLine * unit;
    // Each cell is a millimetre narrower than its column, leaving a gap; text too wide is cut in
    // its middle.
    const auto row = [&](const QString(&cells)[5], const QFont &font) {
        painter.setFont(font);
        const QFontMetricsF metrics(font, &device);
        double x = page.left();
        for (int i = 0; i < 5; ++i) {
            const QRectF box(x, y, widths[i] * unit - unit, line);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(cells[i], Qt::ElideMiddle, box.width()));
            x += widths[i] * unit;
        }
        y += line;
    };
    row(headings, head);
    for (const ChangeRow &change : changes) {
        // The same test and reset of y as in Pages, with the headings repeated on the new page.
        if (NeedsNewPage(y, line, page)) {
            device.newPage();
            numbered();
            y = page.top();
            row(headings, head);
        }
        const QString old = QString::fromStdString(change.old), now = QString::fromStdString(change.now);
        // Both empty gives a blank cell and only old empty gives the new value alone; otherwise
        // both are joined, so a tolerance cleared from 0.02 reads "0.02 → ".
        const QString values = old.isEmpty() && now.isEmpty() ? QString()
                               : old.isEmpty()                ? now
                                                              : old + QStringLiteral(" → ") + now;
        const QString cells[5] = {QString::fromStdString(change.time), QString::fromStdString(change.operatorId),
                                  What(change.what), values, QString::fromStdString(change.reason)};
        row(cells, body);
    }
}
