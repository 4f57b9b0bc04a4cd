#include "ProcessReportPdf.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>

#include "SafeFile.h"
#include "CapabilityPanel.h"
#include "ProcessChartView.h"
#include "ProcessTexts.h"
#include "StageChangesPage.h"

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("ProcessReportPdf", text); }

// A chart of a scene drawn into a rectangle of the page, as vectors, laid
// out as on a screen of that size.
void Draw(QPainter &painter, QGraphicsScene &scene, QChart *chart, const QRectF &target) {
    chart->setPos(0, 0);
    chart->resize(target.size() / painter.device()->logicalDpiX() * 96.0);
    scene.render(&painter, target, QRectF(QPointF(0, 0), chart->size()));
}

void Page(QPainter &painter, const QRectF &page, const ProcessChartData &chart, const ProcessChartData::Stage &stage) {
    const double unit = page.width() / 180.0;  // a millimetre of the page's text width
    QFont title = painter.font();
    title.setPointSizeF(14);
    title.setBold(true);
    QFont body = painter.font();
    body.setPointSizeF(8.5);
    double y = page.top();
    painter.setFont(title);
    painter.drawText(QRectF(page.left(), y, page.width(), 10 * unit), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("ProcessReportPdf", "Process report: %1, stage %2")
                         .arg(ProcessTexts::Name(chart.Of()))
                         .arg(stage.stage.number));
    y += 11 * unit;
    painter.setFont(body);

    for (ProcessChartView::Kind kind : {ProcessChartView::Kind::Individuals, ProcessChartView::Kind::MovingRanges}) {
        ProcessChartView view(kind);
        view.resize(900, 300);
        view.SetData(&chart);
        view.SetRange(static_cast<double>(stage.firstPart) - 0.5, static_cast<double>(stage.lastPart) + 0.5);
        const double height = (kind == ProcessChartView::Kind::Individuals ? 62 : 42) * unit;
        Draw(painter, *view.scene(), view.chart(), QRectF(page.left(), y, page.width(), height));
        y += height + 2 * unit;
    }
    QGraphicsScene scene;  // owns the histogram
    QChart *histogram = CapabilityPanel::HistogramChart(chart, stage);
    scene.addItem(histogram);
    Draw(painter, scene, histogram, QRectF(page.left(), y, page.width() * 0.48, 62 * unit));
    const QRectF figures(page.left() + page.width() * 0.52, y, page.width() * 0.48, 80 * unit);
    painter.drawText(figures, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     CapabilityPanel::FigureLines(chart, stage).join('\n'));
    y += 82 * unit;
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
            "assume a normal distribution, and the diameter's Cp, Cpk, Pp and Ppk are normal against the size "
            "limits. In brackets, 95 % confidence intervals: Cp and Pp from the χ² distribution, Cpk, Ppk, Cpu and "
            "Ppu by Bissell's approximation, the Weibull Ppk by a parametric bootstrap of 1000 resamples."));
}

}  // namespace

QString ProcessReportPdf::FileName(int stage) { return QStringLiteral("process-stage-%1.pdf").arg(stage); }

Failure ProcessReportPdf::Write(const ProcessRecords &records, int stage, const QString &path) {
    const ProcessChartData roundness(records, Characteristic::Roundness), diameter(records, Characteristic::Diameter);
    const ProcessChartData::Stage *chosen = nullptr, *chosenDiameter = nullptr;
    std::string until;  // when the next stage began
    for (std::size_t i = 0; i < roundness.StageList().size(); ++i)
        if (roundness.StageList()[i].stage.number == stage) {
            chosen = &roundness.StageList()[i];
            chosenDiameter = &diameter.StageList()[i];
            if (i + 1 < roundness.StageList().size()) until = roundness.StageList()[i + 1].stage.started;
        }
    if (!chosen) return Failure(Failure::Code::ReportNoStage, {std::to_string(stage)});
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
        pdf.setResolution(300);
        pdf.setTitle(Tr("Process report, stage %1").arg(stage));
        pdf.setCreator(QStringLiteral("roundness"));
        QPainter painter(&pdf);
        const QRectF page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        const QRectF area(0, 0, page.width(), page.height());
        Page(painter, area, roundness, *chosen);
        pdf.newPage();
        Page(painter, area, diameter, *chosenDiameter);
        StageChangesPage::Draw(painter, pdf, area, stage,
                               StageChangesPage::Of(records.Folder().string(), chosen->stage.started, until));
    }
    file.close();
    if (Failure failed = SafeFile::Replace(path.toStdString(), std::string_view(bytes.constData(), bytes.size())))
        return failed;
    return {};
}
