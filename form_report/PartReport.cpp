/*
 * Writes one part's roundness report as a one-page A4 PDF. Write first replays every stored
 * reading through a fresh TMeasurement with a canvas that draws nothing, collecting the raw
 * digits. Any reading it does not accept ends the write with a Failure before any file is touched.
 * The digits feed the form analysis, the part figures and both plots. A Page helper then lays out
 * the page top to bottom in points, into a memory buffer that SafeFile::Replace puts at the path
 * only after the painter has finished. SetJudgement copies in the tolerance, size limits, verdict,
 * reasons and revision the page shows.
 */
#include "PartReport.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <algorithm>
#include <optional>

#include "SafeFile.h"
#include "DiameterProfilePlot.h"
#include "FormAnalysis.h"
#include "FormTexts.h"
#include "HarmonicChart.h"
#include "Limits.h"
#include "PartFigures.h"
#include "PolarDeviationPlot.h"
#include "TMeasurement.h"
#include "VerdictTexts.h"

namespace {
// The readings are checked before anything is drawn.
class NoDrawing : public TCanvas {
public:
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int, int, const AnsiString &) override {}
};

QString Tr(const char *source) { return QCoreApplication::translate("PartReport", source); }

// Device units per inch. Write later scales the painter by 1200/72 so that one unit is one point.
constexpr int kPrintDpi = 1200;
constexpr double kMarginMm = 15.0;

// ChartFont sets a pixel size. On the scaled painter one unit is one point, so 10 here means 10
// pt.
QFont Font(int points, bool bold = false) {
    QFont font = HarmonicChart::ChartFont(points);
    font.setBold(bold);
    return font;
}

// Lays out the page top to bottom in points.
class Page {
public:
    Page(QPainter &painter, double width) : painter_(painter), width_(width) {}

    double Y() const { return y_; }
    void Skip(double points) { y_ += points; }

    void Caption(const QString &text) {
        // A caption takes 4 points above and 14 for its line, 18 in all.
        Skip(4);
        Text(QRectF(0, y_, width_, 14), text, Font(10, true), Qt::AlignLeft);
        y_ += 14;
    }

    void Text(const QRectF &box, const QString &text, const QFont &font, Qt::Alignment align,
              const QColor &color = Qt::black) {
        painter_.setFont(font);
        painter_.setPen(color);
        // AlignVCenter is always added, so the text sits in the middle of its row box.
        painter_.drawText(box, static_cast<int>(align | Qt::AlignVCenter), text);
    }

    void Rule() {
        painter_.setPen(QPen(QColor(128, 128, 128), 0.5));
        painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
    }

private:
    QPainter &painter_;
    double width_;
    double y_ = 0;
};

QColor FailColor() { return QColor(192, 0, 0); }
QColor IncompleteColor() { return QColor(176, 96, 0); }

// Empty fields show an en dash instead of a blank.
QString OrDash(const QString &text) { return text.isEmpty() ? QStringLiteral("\u2013") : text; }

std::optional<long long> SizeSteps(const QString &mm) {
    std::optional<long long> steps;
    // Any problem that ReadSize reports drops the value, so the profile plot draws no line for
    // that limit.
    if (Limits::ReadSize(mm.toStdString(), steps) != Limits::Problem::None) steps.reset();
    return steps;
}
}  // namespace

// Complete only at exactly MaxSamples readings. Fewer readings mark the title, heading and verdict
// as incomplete.
bool PartReport::Complete() const { return readings.size() == static_cast<std::size_t>(TMeasurement::MaxSamples); }

void PartReport::SetJudgement(const Limits &limits, const PartVerdict &judgement, int partRevision) {
    toleranceMm = QString::fromStdString(limits.Roundness().Text(5));
    sizeMinMm = QString::fromStdString(limits.SizeMinText());
    sizeMaxMm = QString::fromStdString(limits.SizeMaxText());
    verdict = QString::fromStdString(judgement.Verdict());
    reasons = judgement.Reasons();
    revision = partRevision;
}

QString PartReport::FileName(long part, int revision, bool complete) {
    QString name = QStringLiteral("part-%1").arg(part);
    // Revision 1 adds no suffix. For example, part 12, revision 3, incomplete becomes
    // part-12-r3-incomplete.pdf.
    if (revision > 1) name += QStringLiteral("-r%1").arg(revision);
    if (!complete) name += QStringLiteral("-incomplete");
    return name + QStringLiteral(".pdf");
}

Failure PartReport::Write(const QString &path) const {
    // The readings first: a text that is no reading leaves no file behind.
    if (readings.size() > static_cast<std::size_t>(TMeasurement::MaxSamples))
        return Failure(Failure::Code::ReportTooManyReadings,
                       {std::to_string(TMeasurement::MaxSamples), std::to_string(readings.size())});
    // Filled with the raw gauge reading of each accepted text, in order.
    std::vector<int> digits;
    {
        // A new TMeasurement for each write, so the replay starts from a fresh one every time.
        TMeasurement check;
        NoDrawing scratch;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const TMeasurement::Result result = check.PacketReceived(AnsiString(readings[i]), scratch);
            // Anything but Accepted is a failure. Its 1-based index, the reading and the message
            // go into the Failure in a visible form.
            if (result.outcome != TMeasurement::Outcome::Accepted)
                return Failure(Failure::Code::ReportNotAReading,
                               {std::to_string(i + 1), TMeasurement::Visible(AnsiString(readings[i])).str(),
                                TMeasurement::Visible(result.message).str()});
            // RawReading after an accepted packet is that reading's value.
            digits.push_back(check.RawReading);
        }
    }
    const FormAnalysis form(FormAnalysis::DiametersMm(digits));
    const PartFigures figures(digits);

    // Drawn into memory and put in place by SafeFile: a PDF writer on the
    // file itself would write through a link at the report's name.
    if (SafeFile::NotRegular(path.toStdString())) return Failure(Failure::Code::FileNotRegular, {path.toStdString()});
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);

    {
        // Scoped so the writer is finished with the buffer before the buffer is closed and handed
        // to SafeFile.
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        writer.setResolution(kPrintDpi);
        QString title = Tr("Part %1").arg(partNumber);
        if (revision > 1) title += QStringLiteral(" \u00b7 ") + Tr("revision %1").arg(revision);
        // The document title carries the same revision and incomplete marks as the heading.
        if (!Complete()) title += QStringLiteral(" \u00b7 ") + VerdictTexts::Incomplete();
        writer.setTitle(title);
        writer.setCreator(program + QLatin1Char(' ') + version);

        QPainter painter;
        // No painter means nothing can be drawn, and no file is written.
        if (!painter.begin(&writer)) return Failure(Failure::Code::ReportCannotDraw, {path.toStdString()});
        // From here on one unit is one point.
        painter.scale(kPrintDpi / 72.0, kPrintDpi / 72.0);
        // The printable area inside the 15 mm margins, in points. The painter's origin is its
        // top-left corner.
        const QRectF paper = writer.pageLayout().paintRect(QPageLayout::Point);
        const double width = paper.width();
        const double height = paper.height();
        Page page(painter, width);

        // Heading.
        QString heading = Tr("Roundness report \u00b7 part %1").arg(partNumber);
        if (revision > 1) heading += QStringLiteral(" \u00b7 ") + Tr("revision %1").arg(revision);
        if (!Complete()) heading += QStringLiteral(" \u00b7 ") + VerdictTexts::Incomplete();
        // The heading takes three quarters of the width, and the program name and version take the
        // right quarter.
        page.Text(QRectF(0, 0, width * 0.75, 22), heading, Font(16, true), Qt::AlignLeft,
                  Complete() ? QColor(Qt::black) : IncompleteColor());
        page.Text(QRectF(width * 0.75, 0, width * 0.25, 22), program + QLatin1Char(' ') + version, Font(9),
                  Qt::AlignRight);
        page.Skip(26);
        page.Rule();
        page.Skip(4);

        // The part and its results, side by side.
        const double row = 13;
        const QFont labelFont = Font(9, true);
        const QFont valueFont = Font(9);
        const QList<QPair<QString, QString>> left = {
            {Tr("Station"), OrDash(station)},
            {Tr("Part"), partNumber},
            {Tr("Revision"), QString::number(revision)},
            {Tr("Part ID"), OrDash(partId)},
            {Tr("Started"), OrDash(started)},
            {Tr("Finished"), OrDash(finished)},
            {Tr("Port"), OrDash(port)},
            {Tr("Readings"), Tr("%1 of %2").arg(readings.size()).arg(TMeasurement::MaxSamples)},
        };
        const auto mm = [](const QString &value) {
            // An empty value becomes a dash rather than a bare " mm".
            return value.isEmpty() ? OrDash(value) : value + QStringLiteral(" mm");
        };
        QString sizeLimits = OrDash({});
        // With both limits set, the range is shown. With one limit, only that bound is shown, and
        // with neither, a dash.
        if (!sizeMinMm.isEmpty() && !sizeMaxMm.isEmpty()) sizeLimits = Tr("%1 \u2026 %2 mm").arg(sizeMinMm, sizeMaxMm);
        else if (!sizeMinMm.isEmpty()) sizeLimits = Tr("at least %1 mm").arg(sizeMinMm);
        else if (!sizeMaxMm.isEmpty()) sizeLimits = Tr("at most %1 mm").arg(sizeMaxMm);
        // An incomplete part shows the incomplete word instead of any stored verdict.
        const QString shownVerdict = Complete() ? OrDash(verdict) : VerdictTexts::Incomplete();
        const QList<QPair<QString, QString>> right = {
            {Tr("Maximum radius"), mm(maxRadiusMm)}, {Tr("Minimum radius"), mm(minRadiusMm)},
            {Tr("Average radius"), mm(avgRadiusMm)}, {Tr("Roundness"), mm(roundnessMm)},
            {Tr("Tolerance"), mm(toleranceMm)},      {Tr("Size limits"), sizeLimits},
            {Tr("Verdict"), shownVerdict},
        };
        // Orange for incomplete, green for PASS, red for FAIL, black for any other verdict.
        QColor verdictColor = Qt::black;
        if (!Complete()) verdictColor = IncompleteColor();
        else if (verdict == QLatin1String("PASS")) verdictColor = QColor(0, 128, 0);
        else if (verdict == QLatin1String("FAIL")) verdictColor = FailColor();
        const double top = page.Y();
        for (int i = 0; i < left.size(); ++i) {
            page.Text(QRectF(0, top + i * row, 70, row), left[i].first, labelFont, Qt::AlignLeft);
            page.Text(QRectF(70, top + i * row, width / 2 - 80, row), left[i].second, valueFont, Qt::AlignLeft);
        }
        for (int i = 0; i < right.size(); ++i) {
            // The verdict is the last right-hand row and is drawn bold in its colour.
            const bool isVerdict = i == right.size() - 1;
            page.Text(QRectF(width / 2, top + i * row, 90, row), right[i].first, labelFont, Qt::AlignLeft);
            page.Text(QRectF(width / 2 + 90, top + i * row, width / 2 - 90, row), right[i].second,
                      isVerdict ? labelFont : valueFont, Qt::AlignLeft, isVerdict ? verdictColor : QColor(Qt::black));
        }
        // Skips by the longer column: 8 left rows against 7 right ones gives 8 × 13 = 104 points.
        page.Skip(std::max(left.size(), right.size()) * row);
        // Why a part failed, every check it did not pass.
        if (Complete() && !reasons.empty()) {
            QStringList words;
            for (const PartVerdict::Reason &reason : reasons) words << VerdictTexts::Reason(reason);
            const QString text = words.join(QStringLiteral(" \u00b7 "));
            // A 1000-point-high box lets boundingRect measure the wrapped height without a limit.
            const QRectF box(70, page.Y(), width - 70, 1000);
            const double textHeight = QFontMetricsF(valueFont).boundingRect(box, Qt::TextWordWrap, text).height();
            page.Text(QRectF(0, page.Y(), 70, row), Tr("Failed"), labelFont, Qt::AlignLeft, FailColor());
            painter.setFont(valueFont);
            painter.setPen(FailColor());
            // Offset by half the spare row height, so the first wrapped line lines up with the
            // vertically centred label.
            painter.drawText(
                QRectF(70, page.Y() + (row - QFontMetricsF(valueFont).height()) / 2, width - 70, textHeight),
                Qt::TextWordWrap, text);
            // Takes at least one row even when the text is shorter.
            page.Skip(std::max(row, textHeight + 2));
        }
        page.Skip(4);

        // The two plots drawn for the page, side by side.
        {
            const double polarWidth = width * 0.46;
            const double gap = width * 0.04;
            const double captionTop = page.Y();
            page.Caption(Tr("Polar plot of the radius deviation"));
            page.Text(QRectF(polarWidth + gap, captionTop + 4, width - polarWidth - gap, 14),
                      Tr("Diameters against the angle"), Font(10, true), Qt::AlignLeft);
            const double plotHeight = 200;
            // Converts mm to µm: "0.005" gives 5. An empty tolerance passes 0.
            const double toleranceUm = toleranceMm.isEmpty() ? 0.0 : toleranceMm.toDouble() * 1000.0;
            // Both plots use 7.5-point text and share the same 200-point height.
            PolarDeviationPlot::Paint(painter, QRectF(0, page.Y() + 2, polarWidth, plotHeight), digits, toleranceUm,
                                      7.5);
            DiameterProfilePlot::Paint(painter,
                                       QRectF(polarWidth + gap, page.Y() + 2, width - polarWidth - gap, plotHeight),
                                       digits, SizeSteps(sizeMinMm), SizeSteps(sizeMaxMm), 7.5);
            page.Skip(plotHeight + 6);
        }

        // The diameters: three blocks of ten, each sample with its angle.
        page.Caption(Tr("Diameters"));
        {
            const double block = width / 3;
            const double top2 = page.Y();
            for (int b = 0; b < 3; ++b) {
                const double x = b * block;
                page.Text(QRectF(x, top2, 30, 12), Tr("No."), labelFont, Qt::AlignRight);
                page.Text(QRectF(x + 30, top2, 45, 12), Tr("Angle"), labelFont, Qt::AlignRight);
                page.Text(QRectF(x + 75, top2, 80, 12), Tr("Diameter (mm)"), labelFont, Qt::AlignRight);
                for (int r = 0; r < 10; ++r) {
                    // Block b, row r holds sample k = 10b + r + 1 at 6k degrees. For example,
                    // block 1, row 0 is k = 11 at 66°.
                    const int k = b * 10 + r + 1;
                    const double y = top2 + 12 + r * 11.5;
                    page.Text(QRectF(x, y, 30, 11.5), QString::number(k), valueFont, Qt::AlignRight);
                    page.Text(QRectF(x + 30, y, 45, 11.5), QStringLiteral("%1\u00b0").arg(6 * k), valueFont,
                              Qt::AlignRight);
                    // Samples beyond what the part has show a dash.
                    const QString text = k <= figures.Samples() ? QString::fromStdString(figures.Diameter(k - 1))
                                                                : QStringLiteral("\u2013");
                    page.Text(QRectF(x + 75, y, 80, 11.5), text, valueFont, Qt::AlignRight);
                }
            }
            // The header row, ten rows of 11.5 points and a 4-point gap.
            page.Skip(12 + 10 * 11.5 + 4);
        }

        // The form: the bar chart takes what the note at the foot leaves.
        const QFont noteFont = Font(8);
        const QString note = FormTexts::MethodNote();
        // The note is measured first, so the chart gets whatever height the note and summary
        // leave.
        const double noteHeight =
            QFontMetricsF(noteFont).boundingRect(QRectF(0, 0, width, 1000), Qt::TextWordWrap, note).height() + 4;
        page.Caption(Tr("Form: even harmonics of the radius"));
        // Two 12-point summary lines plus a 4-point gap.
        const double summary = 2 * 12 + 4;
        const double chartHeight = height - page.Y() - summary - noteHeight - 6;
        // Text is 9 points, smaller than the window's 12 pixels.
        HarmonicChart::Paint(painter, QRectF(0, page.Y(), width, chartHeight), form, 9);
        page.Skip(chartHeight + 2);
        page.Text(QRectF(0, page.Y(), width, 12), FormTexts::Dominant(form), valueFont, Qt::AlignLeft);
        page.Skip(12);
        page.Text(QRectF(0, page.Y(), width, 12), FormTexts::Ovality(form), valueFont, Qt::AlignLeft);
        page.Skip(12 + 6);
        page.Rule();
        painter.setFont(noteFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, page.Y() + 3, width, noteHeight), Qt::TextWordWrap, note);

        // end reports whether the PDF could be finished. On failure, nothing is written to the
        // path.
        if (!painter.end()) return Failure(Failure::Code::ReportCannotFinish, {path.toStdString()});
    }
    // The buffer is closed before its bytes are handed to Replace.
    file.close();
    // A failure from Replace is returned as it stands.
    if (Failure failed = SafeFile::Replace(path.toStdString(), std::string_view(bytes.constData(), bytes.size())))
        return failed;
    return {};
}
