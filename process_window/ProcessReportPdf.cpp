/*
 * Builds the process report of one stage as a PDF in memory and hands the bytes to
 * SafeFile::Replace. Write makes one ProcessChartData per characteristic, each after the first
 * built from the first, finds the requested stage by its number, and fills in finish times for the
 * parts the pages will name from a single scan of the part records. It then draws one page per
 * characteristic with Page and finishes with the stage changes pages. Page stacks its blocks from
 * top to bottom with a y cursor measured in millimetres of text width, and Draw renders each
 * chart's scene into its rectangle as vectors.
 */
#include "ProcessReportPdf.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <map>
#include <optional>
#include <vector>

#include "GaugeFacts.h"
#include "LocalTime.h"
#include "PartRecords.h"
#include "ProgramVersion.h"
#include "SafeFile.h"
#include "CapabilityPanel.h"
#include "ProcessChartView.h"
#include "ProcessTexts.h"
#include "StageChangesPage.h"

namespace {

// Only the document title in Write goes through this helper; Page calls translate directly with
// the same context, so both land in one translation context.
QString Tr(const char *text) { return QCoreApplication::translate("ProcessReportPdf", text); }

// A chart of a scene drawn into a rectangle of the page, as vectors, laid
// out as on a screen of that size.
void Draw(QPainter &painter, QGraphicsScene &scene, QChart *chart, const QRectF &target) {
    // Putting the chart at the scene origin makes the source rectangle from (0,0) with the chart's
    // size cover exactly the chart.
    chart->setPos(0, 0);
    // Device pixels are converted to 96-dpi screen pixels so that fonts and line widths keep their
    // on-screen proportions: at 300 dpi a target 2000 px wide becomes a chart 640 px wide. Only
    // the horizontal DPI is used, for both axes.
    chart->resize(target.size() / painter.device()->logicalDpiX() * 96.0);
    // render scales the 96-dpi layout up onto the target rectangle, so the chart fills it at the
    // printer's resolution.
    scene.render(&painter, target, QRectF(QPointF(0, 0), chart->size()));
}

// What heads every page: where the figures come from.
struct Origin {
    QString station, folder, made;
    // Each value starts empty and is filled only from a complete part record; entries still empty
    // after the scan are erased.
    std::map<long, std::string> finished;  // the parts named on the pages, with the time each was finished
};

// A part with no time found, either never named or without a complete record, shows a dash.
QString TimeOf(const Origin &origin, long part) {
    const auto found = origin.finished.find(part);
    return found == origin.finished.end() ? QStringLiteral("–") : QString::fromStdString(found->second);
}

// The signals listed on a page at the most; every one is in --json.
constexpr std::size_t kListedSignals = 8;

void Page(QPainter &painter, const QRectF &page, const ProcessChartData &chart, const ProcessChartData::Stage &stage,
          const Origin &origin, int number, int pages) {
    // A4 is 210 mm wide and the margins are 15 mm on each side, leaving 180 mm, so unit is one
    // millimetre in device pixels. At 300 dpi that is about 2126 / 180 ≈ 11.8 px.
    const double unit = page.width() / 180.0;  // a millimetre of the page's text width
    QFont title = painter.font();
    title.setPointSizeF(13);
    title.setBold(true);
    QFont body = painter.font();
    body.setPointSizeF(8);
    QFont small = painter.font();
    small.setPointSizeF(7);
    // Every block below draws at y and then moves y past itself, so each block's height decides
    // where the next one starts.
    double y = page.top();
    painter.setFont(title);
    painter.drawText(QRectF(page.left(), y, page.width(), 8 * unit), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("ProcessReportPdf", "Process report: %1, stage %2")
                         .arg(ProcessTexts::Name(chart.Of()))
                         .arg(stage.stage.number));
    painter.setFont(small);
    // This uses the same rectangle as the title but is right-aligned, so the page number sits on
    // the title's line.
    painter.drawText(QRectF(page.left(), y, page.width(), 8 * unit), Qt::AlignRight | Qt::AlignVCenter,
                     QCoreApplication::translate("ProcessReportPdf", "page %1 of %2").arg(number).arg(pages));
    y += 9 * unit;
    const CharacteristicFigures &f = chart.Figures(stage);
    // A stage with no complete part has lastPart below firstPart; the parts line then reads "No
    // complete part yet" instead of a range.
    const bool any = stage.lastPart >= stage.firstPart;
    QStringList head;
    head << QCoreApplication::translate("ProcessReportPdf", "Station %1 · records %2")
                .arg(origin.station, origin.folder);
    // An empty start time means the stage begins with the records themselves.
    const QString started = stage.stage.started.empty()
                                ? QCoreApplication::translate("ProcessReportPdf", "with the records")
                                : QString::fromStdString(stage.stage.started);
    // The reason is appended after a colon only when the stage has one.
    head << (stage.stage.reason.empty()
                 ? QCoreApplication::translate("ProcessReportPdf", "Stage %1 from part %2, begun %3")
                       .arg(stage.stage.number)
                       .arg(stage.stage.firstPart)
                       .arg(started)
                 : QCoreApplication::translate("ProcessReportPdf", "Stage %1 from part %2, begun %3: %4")
                       .arg(stage.stage.number)
                       .arg(stage.stage.firstPart)
                       .arg(started, QString::fromStdString(stage.stage.reason)));
    head << (any ? QCoreApplication::translate("ProcessReportPdf", "Parts %1 to %2 (%3 complete), finished %4 to %5")
                       .arg(stage.firstPart)
                       .arg(stage.lastPart)
                       .arg(f.n)
                       .arg(TimeOf(origin, stage.firstPart), TimeOf(origin, stage.lastPart))
                 : QCoreApplication::translate("ProcessReportPdf", "No complete part yet"));
    head << QCoreApplication::translate("ProcessReportPdf", "Made %1 by roundness %2")
                .arg(origin.made, QString::fromLatin1(Gauge::kProgramVersion));
    painter.setFont(body);
    // The four header lines get 17 mm; y then moves 18 mm, leaving a millimetre above the gray
    // rule.
    const QRectF headArea(page.left(), y, page.width(), 17 * unit);
    painter.drawText(headArea, Qt::AlignLeft | Qt::AlignTop, head.join('\n'));
    y += 18 * unit;
    // A pen width of 0 draws a cosmetic hairline whatever the resolution; the pen goes back to
    // black for the text after it.
    painter.setPen(QPen(Qt::gray, 0));
    painter.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    painter.setPen(QPen(Qt::black));
    y += 2 * unit;

    for (ProcessChartView::Kind kind : {ProcessChartView::Kind::Individuals, ProcessChartView::Kind::MovingRanges}) {
        // The view is a widget that is never shown. It is sized before SetData and SetRange so the
        // chart is filled for that size, and Draw then lays the chart out anew for its page
        // rectangle.
        ProcessChartView view(kind);
        view.resize(900, kind == ProcessChartView::Kind::Individuals ? 420 : 280);
        view.SetData(&chart);
        // Half a part of margin on each side keeps the first and last points off the edges: parts
        // 101 to 150 show the range 100.5 to 150.5.
        view.SetRange(static_cast<double>(stage.firstPart) - 0.5, static_cast<double>(stage.lastPart) + 0.5);
        const double height = (kind == ProcessChartView::Kind::Individuals ? 58 : 44) * unit;
        Draw(painter, *view.scene(), view.chart(), QRectF(page.left(), y, page.width(), height));
        y += height + 2 * unit;
    }
    // The scene takes ownership of the histogram added to it, so the chart is deleted together
    // with the scene when Page returns.
    QGraphicsScene scene;  // owns the histogram
    QChart *histogram = CapabilityPanel::HistogramChart(chart, stage);
    scene.addItem(histogram);
    Draw(painter, scene, histogram, QRectF(page.left(), y, page.width() * 0.45, 52 * unit));
    // The figures column starts at 47 % of the width and runs to the right edge, beside the
    // histogram's 45 %.
    const QRectF figures(page.left() + page.width() * 0.47, y, page.width() * 0.53, 64 * unit);
    painter.setFont(small);
    QRectF used;
    painter.drawText(figures, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     CapabilityPanel::FigureLines(chart, stage).join('\n'), &used);
    // used receives the bounding box of the text actually drawn. y moves by the larger of 53 mm
    // (the 52 mm histogram plus a gap) and the text's height plus a millimetre, so a long list of
    // figures pushes the signals down.
    y += std::max(53 * unit, used.height() + unit);

    // The stage's signals: part, time, rule in words.
    painter.setFont(body);
    QStringList rows;
    const std::vector<CharacteristicFigures::Signal> &fired = f.fired;
    // With 11 signals the heading reads "Signals: 11, the last 8" and the rows below list fired[3]
    // to fired[10].
    rows << (fired.empty() ? QCoreApplication::translate("ProcessReportPdf", "Signals: none")
             : fired.size() > kListedSignals
                 ? QCoreApplication::translate("ProcessReportPdf", "Signals: %1, the last %2")
                       .arg(fired.size())
                       .arg(kListedSignals)
                 : QCoreApplication::translate("ProcessReportPdf", "Signals: %1").arg(fired.size()));
    painter.drawText(QRectF(page.left(), y, page.width(), 5 * unit), Qt::AlignLeft | Qt::AlignTop, rows.front());
    y += 5 * unit;
    painter.setFont(small);
    // Each signal row is 3.6 mm high. The columns are the part number right-aligned in the first
    // 18 mm, its time from 21 mm, and the rule from 75 mm to the right edge.
    const double line = 3.6 * unit;
    const std::size_t from = fired.size() > kListedSignals ? fired.size() - kListedSignals : 0;
    for (std::size_t i = from; i < fired.size(); ++i) {
        const CharacteristicFigures::Signal &s = fired[i];
        painter.drawText(QRectF(page.left(), y, 18 * unit, line), Qt::AlignRight | Qt::AlignTop,
                         QString::number(s.part));
        painter.drawText(QRectF(page.left() + 21 * unit, y, 52 * unit, line), Qt::AlignLeft | Qt::AlignTop,
                         TimeOf(origin, s.part));
        painter.drawText(QRectF(page.left() + 75 * unit, y, page.width() - 75 * unit, line),
                         Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("%1: %2").arg(QString::fromStdString(RunRules::Name(s.hit.rule)),
                                                      ProcessTexts::Rule(s.hit)));
        y += line;
    }
    y += 2 * unit;
    // The method text gets all the space left from y down to the page bottom, word-wrapped.
    painter.setFont(small);
    painter.drawText(
        QRectF(page.left(), y, page.width(), page.bottom() - y), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        QCoreApplication::translate(
            "ProcessReportPdf",
            "Method: individuals and moving-range charts, with the centre line x̄ ± 2.660 MR̄ and the moving "
            "ranges' limit 3.267 MR̄ from the first 25 complete parts of the stage and then frozen (none when MR̄ is "
            "below the gauge's step); the run rules R1 to R5 are checked against them with σ = MR̄ / 1.128, for "
            "roundness on the upper side only, and MR marks a moving range above its limit. The stage is not stable "
            "when more parts after the base lie beyond the control limits, or more moving ranges beyond theirs, "
            "than an in-control process gives by chance (one-sided binomial test, p < 0.01); Cp, Cpk and Cpu are "
            "then not given. Cp, Cpk and Cpu take σ within = MR̄ / 1.128 over all the stage's parts; Pp, Ppk and "
            "Ppu the overall s. Roundness is bounded at zero and skewed, so its Ppk comes from a two-parameter "
            "Weibull distribution fitted by maximum likelihood, (U − X50) / (X99.865 − X50); Ppu and Cpu beside it "
            "assume a normal distribution. The diameters are normal: the mean diameter two-sided against the size "
            "limits, each part's largest two-point diameter against the largest size, its smallest against the "
            "smallest. Out of tolerance: the parts beyond the limits; expected: the share the fitted distribution "
            "puts beyond them. In brackets, 95 % confidence intervals: Cp and Pp from the χ² distribution, Cpk, "
            "Ppk, Cpu and Ppu by Bissell's approximation, the Weibull Ppk by a parametric bootstrap of 1000 "
            "resamples."));
}

}  // namespace

// Stage 3, for example, gives process-stage-3.pdf.
QString ProcessReportPdf::FileName(int stage) { return QStringLiteral("process-stage-%1.pdf").arg(stage); }

Failure ProcessReportPdf::Write(const ProcessRecords &records, int stage, const QString &path, const QString &station) {
    // One history's figures for every characteristic: the stages' analyses are shared.
    std::vector<ProcessChartData> charts;
    // kCharacteristics must not be empty. The later charts are built from the first one, so they
    // all share its stage list and the same index is valid in each.
    charts.emplace_back(records, kCharacteristics.front());
    for (std::size_t c = 1; c < kCharacteristics.size(); ++c) charts.emplace_back(charts.front(), kCharacteristics[c]);
    std::optional<std::size_t> chosen;
    std::string until;  // when the next stage began
    // Every stage is checked; if a number were repeated, the last match would win. until stays
    // empty when the chosen stage is the last one.
    for (std::size_t i = 0; i < charts.front().StageList().size(); ++i)
        if (charts.front().StageList()[i].stage.number == stage) {
            chosen = i;
            if (i + 1 < charts.front().StageList().size()) until = charts.front().StageList()[i + 1].stage.started;
        }
    // The requested stage number is passed as text to describe the failure.
    if (!chosen) return Failure(Failure::Code::ReportNoStage, {std::to_string(stage)});
    Origin origin{
        station, QString::fromStdString(records.Folder().string()), QString::fromStdString(LocalTime::Now()), {}};
    {
        // The times of the parts the pages name, from parts.csv: the
        // stage's first and last, and those that fired a rule.
        const ProcessChartData::Stage &s = charts.front().StageList()[*chosen];
        // operator[] inserts empty entries for the parts to look up; a part named more than once,
        // such as a one-part stage or a part that fired in several characteristics, collapses into
        // one key.
        for (const long part : {s.firstPart, s.lastPart}) origin.finished[part];
        for (const ProcessChartData &chart : charts)
            for (const CharacteristicFigures::Signal &fired : chart.Figures(chart.StageList()[*chosen]).fired)
                origin.finished[fired.part];
        // One pass over the part records fills every named time. Only complete records write, so a
        // later complete record of the same part overwrites an earlier one.
        PartRecords::Scan(records.Folder(), [&](const PartRecord &r) {
            const auto named = origin.finished.find(r.part);
            if (named != origin.finished.end() && r.complete) named->second = std::string(r.finished);
        });
        // erase returns the following iterator, so the loop advances whether or not the entry is
        // removed.
        for (auto it = origin.finished.begin(); it != origin.finished.end();)
            it = it->second.empty() ? origin.finished.erase(it) : std::next(it);
    }
    // Drawn into memory and put in place by SafeFile: a PDF writer on the
    // file itself would write through a link at the report's name.
    if (SafeFile::NotRegular(path.toStdString())) return Failure(Failure::Code::FileNotRegular, {path.toStdString()});
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // 300 dpi is the resolution that Page's millimetre unit and Draw's 96-dpi scaling are
        // computed against.
        pdf.setResolution(300);
        pdf.setTitle(Tr("Process report, stage %1").arg(stage));
        pdf.setCreator(QStringLiteral("roundness"));
        QPainter painter(&pdf);
        const QRectF page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        // The painter's origin is taken as the top-left corner of the printable area, so the
        // layout area keeps the paint rectangle's size but starts at (0,0).
        const QRectF area(0, 0, page.width(), page.height());
        const std::vector<ChangeRow> changes =
            StageChangesPage::Of(records.Folder().string(), charts.front().StageList()[*chosen].stage.started, until);
        // With four characteristics and two pages of changes the total is 6, and the change pages
        // are numbered 5 and 6.
        const int pages = static_cast<int>(charts.size()) + StageChangesPage::Pages(area, changes.size());
        for (std::size_t i = 0; i < charts.size(); ++i) {
            // A new page is started only between pages; the writer already begins on the first
            // one.
            if (i > 0) pdf.newPage();
            Page(painter, area, charts[i], charts[i].StageList()[*chosen], origin, static_cast<int>(i) + 1, pages);
        }
        StageChangesPage::Draw(painter, pdf, area, stage, changes, static_cast<int>(charts.size()) + 1, pages);
    }
    file.close();
    // SafeFile::Replace puts the whole report in place from the bytes; its failure, if any, is
    // passed on to the caller.
    if (Failure failed = SafeFile::Replace(path.toStdString(), std::string_view(bytes.constData(), bytes.size())))
        return failed;
    // An empty Failure means success.
    return {};
}
