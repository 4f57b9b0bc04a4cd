/*
 * Renders a study's report as a two-page PDF and runs that as a command-line step. Command reads
 * and checks the study file, parses and analyses it, then hands the study and both analyses to
 * Write. Write opens a QSaveFile, draws one page per characteristic with Page, and commits only
 * after drawing ends. Page lays out the title, the set-up lines, the figures text from StudyWords,
 * and then the charts of whichever study kind the analysis holds. Type1Charts and GrrCharts build
 * StudyChart objects and draw them into parts of the remaining space.
 */
#include "StudyReportPdf.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "FailureWords.h"
#include "StudyChart.h"
#include "StudyWords.h"

namespace {

// This adapter matches the translation callback StudyWords takes: it looks the text up in the
// given context and returns a std::string.
std::string Translate(const char *context, const char *text) {
    return QCoreApplication::translate(context, text).toStdString();
}

// Shows five decimals, or a dash when the value is absent.
QString Mm(const std::optional<long double> &v) {
    return v ? QString::number(static_cast<double>(*v), 'f', 5) : QStringLiteral("–");
}

const QColor kColours[] = {QColor(31, 119, 180),  QColor(214, 39, 40),  QColor(44, 160, 44),
                           QColor(148, 103, 189), QColor(255, 127, 14), QColor(140, 86, 75)};

// Indexes wrap around the six colours, so series 6 gets series 0's colour.
QColor Colour(std::size_t i) { return kColours[i % (sizeof kColours / sizeof kColours[0])]; }

// The set-up, who and when: the left column's lines.
QStringList SetupLines(const StudyFile::Study &study) {
    const StudyFile::Setup &s = study.setup;
    QStringList lines;
    lines << QCoreApplication::translate("StudyReportPdf", "Set up: %1").arg(QString::fromStdString(s.time));
    // A type 1 study names a master and counts placements and is the only one with a reference
    // line. Other types name parts, count trials per part and operator, and show the α.
    lines << (s.type == 1
                  ? QCoreApplication::translate("StudyReportPdf", "Master: %1").arg(QString::fromStdString(s.parts))
                  : QCoreApplication::translate("StudyReportPdf", "Parts: %1").arg(QString::fromStdString(s.parts)));
    QStringList names;
    for (const std::string &name : s.operators) names << QString::fromStdString(name);
    lines << QCoreApplication::translate("StudyReportPdf", "Operators: %1").arg(names.join(QStringLiteral(", ")));
    lines << (s.type == 1
                  ? QCoreApplication::translate("StudyReportPdf", "Placements: %1").arg(s.trials)
                  : QCoreApplication::translate("StudyReportPdf", "Trials per part and operator: %1").arg(s.trials));
    if (s.type == 1)
        lines << QCoreApplication::translate("StudyReportPdf", "Reference: diameter %1 mm, roundness %2 mm")
                     .arg(Mm(s.referenceDiameter), Mm(s.referenceRoundness));
    lines << QCoreApplication::translate("StudyReportPdf", "Tolerance: diameter %1 mm, roundness %2 mm")
                 .arg(Mm(s.toleranceDiameter), Mm(s.toleranceRoundness));
    if (s.type != 1)
        lines << QCoreApplication::translate("StudyReportPdf", "α for the interaction: %1")
                     .arg(static_cast<double>(s.alpha));
    lines << QCoreApplication::translate("StudyReportPdf", "Trials recorded: %1").arg(study.trials.size());
    // The time range is added only when trials exist, since front and back need a non-empty list.
    if (!study.trials.empty())
        lines << QCoreApplication::translate("StudyReportPdf", "Measured from %1 to %2")
                     .arg(QString::fromStdString(study.trials.front().time),
                          QString::fromStdString(study.trials.back().time));
    return lines;
}

// Plots each value at its placement number 1, 2, … joined by lines, with x_m and red limits at ±10
// % of the tolerance. For example, reference 20.000 with tolerance 0.050 gives limits 19.995 and
// 20.005. a.type1 is dereferenced unchecked; Page calls this only when it is set.
void Type1Charts(QPainter &painter, const QRectF &area, double unit, const StudyAnalysis &a) {
    const Type1Study &s = *a.type1;
    StudyChart run(QCoreApplication::translate("StudyReportPdf", "Run chart of the placements"));
    StudyChart::Series values{
        QCoreApplication::translate("StudyReportPdf", "value"), Colour(0), StudyChart::Style::Lines, {}};
    for (std::size_t i = 0; i < a.values.size(); ++i)
        values.points.emplace_back(static_cast<double>(i + 1), static_cast<double>(a.values[i]));
    run.Add(values);
    const double reference = static_cast<double>(s.reference), band = 0.1 * static_cast<double>(s.tolerance);
    run.Add(StudyChart::Level{QCoreApplication::translate("StudyReportPdf", "x_m"), reference, QColor(0, 0, 0)});
    run.Add(StudyChart::Level{QCoreApplication::translate("StudyReportPdf", "x_m + 0.1·T"), reference + band,
                              QColor(200, 0, 0)});
    run.Add(StudyChart::Level{QCoreApplication::translate("StudyReportPdf", "x_m − 0.1·T"), reference - band,
                              QColor(200, 0, 0)});
    run.Draw(painter, area, unit);
}

void GrrCharts(QPainter &painter, const QRectF &area, double unit, const StudyAnalysis &a) {
    const GrrStudy &g = *a.grr;
    const StudyTable &t = a.table;
    // The area is a grid of 2 columns by 3 rows with 4-unit gaps; five charts fill it and cell (1,
    // 2) stays empty. For example, an area 180 by 150 units gives cells 88 wide and about 47.3
    // tall.
    const double w = (area.width() - 4 * unit) / 2, h = (area.height() - 8 * unit) / 3;
    auto cell = [&](int column, int row) {
        return QRectF(area.left() + column * (w + 4 * unit), area.top() + row * (h + 4 * unit), w, h);
    };
    std::vector<QString> partNames, opNames;
    for (const std::string &p : t.parts) partNames.push_back(QString::fromStdString(p));
    for (const std::string &o : t.operators) opNames.push_back(QString::fromStdString(o));

    StudyChart components(QCoreApplication::translate("StudyReportPdf", "Components of variation (%)"));
    components.SetCategories(
        {QCoreApplication::translate("StudyReportPdf", "EV"), QCoreApplication::translate("StudyReportPdf", "AV"),
         QCoreApplication::translate("StudyReportPdf", "GRR"), QCoreApplication::translate("StudyReportPdf", "PV")});
    // Pointers to members let one loop take the same four components from percentStudy and
    // percentTolerance, in the order of the categories EV, AV, GRR and PV.
    const std::optional<long double> GrrStudy::Components::*members[] = {
        &GrrStudy::Components::repeatability, &GrrStudy::Components::reproducibility, &GrrStudy::Components::grr,
        &GrrStudy::Components::part};
    StudyChart::Series study{
        QCoreApplication::translate("StudyReportPdf", "% study variation"), Colour(0), StudyChart::Style::Bars, {}};
    StudyChart::Series tolerance{
        QCoreApplication::translate("StudyReportPdf", "% tolerance"), Colour(1), StudyChart::Style::Bars, {}};
    for (std::size_t i = 0; i < 4; ++i) {
        const double x = static_cast<double>(i);
        // A component without a value is drawn as a bar of 0.
        study.points.emplace_back(x, static_cast<double>((g.percentStudy.*members[i]).value_or(0)));
        tolerance.points.emplace_back(x, static_cast<double>((g.percentTolerance.*members[i]).value_or(0)));
    }
    components.Add(study);
    // Tolerance bars appear only when a % tolerance of GRR exists; otherwise the study bars alone
    // fill each slot's 0.8 width.
    if (g.percentTolerance.grr) components.Add(tolerance);
    components.Draw(painter, cell(0, 0), unit);

    StudyChart byPart(QCoreApplication::translate("StudyReportPdf", "Measurements by part"));
    byPart.SetCategories(partNames);
    StudyChart byOperator(QCoreApplication::translate("StudyReportPdf", "Measurements by operator"));
    byOperator.SetCategories(opNames);
    StudyChart interaction(QCoreApplication::translate("StudyReportPdf", "Operator × part interaction (cell means)"));
    interaction.SetCategories(partNames);
    StudyChart ranges(QCoreApplication::translate("StudyReportPdf", "Ranges by operator"));
    ranges.SetCategories(partNames);
    // These series are unnamed, so they get no legend entry. Every measurement is plotted at its
    // part's position here and again at its operator's position in opAll.
    StudyChart::Series all{QString(), Colour(0), StudyChart::Style::Dots, {}};
    StudyChart::Series partMeans{
        QCoreApplication::translate("StudyReportPdf", "mean"), QColor(0, 0, 0), StudyChart::Style::Lines, {}};
    StudyChart::Series opAll{QString(), Colour(0), StudyChart::Style::Dots, {}};
    StudyChart::Series opMeans{
        QCoreApplication::translate("StudyReportPdf", "mean"), QColor(0, 0, 0), StudyChart::Style::Lines, {}};
    // opSum collects each operator's total during the part loop, so the operator means need no
    // second pass over the table.
    std::vector<long double> opSum(t.operators.size(), 0);
    for (std::size_t i = 0; i < t.parts.size(); ++i) {
        long double sum = 0;
        for (std::size_t j = 0; j < t.operators.size(); ++j)
            for (int k = 0; k < t.trials; ++k) {
                const long double y = t.At(i, j, k);
                all.points.emplace_back(static_cast<double>(i), static_cast<double>(y));
                opAll.points.emplace_back(static_cast<double>(j), static_cast<double>(y));
                sum += y;
                opSum[j] += y;
            }
        // A part's mean divides its sum by operators × trials. For example, 3 operators with 2
        // trials average 6 values.
        partMeans.points.emplace_back(
            static_cast<double>(i), static_cast<double>(sum / static_cast<long double>(t.operators.size() * t.trials)));
    }
    for (std::size_t j = 0; j < t.operators.size(); ++j) {
        opMeans.points.emplace_back(
            static_cast<double>(j),
            static_cast<double>(opSum[j] / static_cast<long double>(t.parts.size() * t.trials)));
        // Each operator's colour is shared by its interaction line and its range line, so the two
        // charts match.
        StudyChart::Series means{opNames[j], Colour(j), StudyChart::Style::Lines, {}};
        StudyChart::Series range{opNames[j], Colour(j), StudyChart::Style::Lines, {}};
        for (std::size_t i = 0; i < t.parts.size(); ++i) {
            // low and high start at the first trial. The range is the spread of one operator's
            // trials on one part, so 10.02, 10.05 and 10.03 give 0.03.
            long double sum = 0, low = t.At(i, j, 0), high = low;
            for (int k = 0; k < t.trials; ++k) {
                sum += t.At(i, j, k);
                low = std::min(low, t.At(i, j, k));
                high = std::max(high, t.At(i, j, k));
            }
            means.points.emplace_back(static_cast<double>(i), static_cast<double>(sum / t.trials));
            range.points.emplace_back(static_cast<double>(i), static_cast<double>(high - low));
        }
        interaction.Add(means);
        ranges.Add(range);
    }
    byPart.Add(all);
    byPart.Add(partMeans);
    byOperator.Add(opAll);
    byOperator.Add(opMeans);
    byPart.Draw(painter, cell(1, 0), unit);
    byOperator.Draw(painter, cell(0, 1), unit);
    interaction.Draw(painter, cell(1, 1), unit);
    ranges.Draw(painter, cell(0, 2), unit);
}

void Page(QPainter &painter, const QRectF &page, const StudyFile::Study &study, const StudyAnalysis &a,
          const QString &characteristic) {
    // For the A4 page with 15 mm margins that Write sets up, the text width is 180 mm, so this is
    // pixels per millimetre: about 11.8 at 300 dpi.
    const double unit = page.width() / 180.0;  // a millimetre of the page's text width
    QFont title = painter.font();
    title.setPointSizeF(14);
    title.setBold(true);
    QFont body = painter.font();
    body.setPointSizeF(7.5);
    double y = page.top();
    painter.setFont(title);
    painter.drawText(QRectF(page.left(), y, page.width(), 10 * unit), Qt::AlignLeft | Qt::AlignVCenter,
                     QCoreApplication::translate("StudyReportPdf", "Gauge study %1, type %2: %3")
                         .arg(study.setup.study)
                         .arg(study.setup.type)
                         .arg(characteristic));
    y += 12 * unit;
    painter.setFont(body);
    const QStringList setup = SetupLines(study);
    // The set-up takes the left 40 % of the width. The figures start at 42 % and take the
    // remaining 58 %.
    painter.drawText(QRectF(page.left(), y, page.width() * 0.4, 60 * unit),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, setup.join('\n'));
    std::ostringstream words;
    StudyWords::Say(words, a, Translate);
    const QString figures = QString::fromStdString(words.str());
    QRectF figuresArea(page.left() + page.width() * 0.42, y, page.width() * 0.58, 95 * unit);
    // Measuring the wrapped figures first tells how far down the charts must start.
    QRectF used = painter.boundingRect(figuresArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, figures);
    painter.drawText(figuresArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, figures);
    // The charts start below the taller of the figures (capped at their 95-unit box) or a 40-unit
    // minimum for the set-up column, plus a 4-unit gap. For example, figures 30 units tall still
    // advance y by 44 units.
    y += std::max(std::min(used.height(), figuresArea.height()), 40 * unit) + 4 * unit;
    const QRectF charts(page.left(), y, page.width(), page.bottom() - y);
    // A type 1 run chart is at most 90 units tall, while a GR&R gets all the space left. With
    // neither analysis present, no chart is drawn.
    if (a.type1)
        Type1Charts(painter, QRectF(charts.left(), charts.top(), charts.width(), std::min(charts.height(), 90 * unit)),
                    unit, a);
    else if (a.grr) GrrCharts(painter, charts, unit, a);
}

}  // namespace

// For example, study 7 gives study-7.pdf.
QString StudyReportPdf::FileName(long study) { return QStringLiteral("study-%1.pdf").arg(study); }

Failure StudyReportPdf::Write(const StudyFile::Study &study, const StudyAnalysis::Both &analysis, const QString &path) {
    // QSaveFile writes elsewhere and replaces path only on commit, so a failure leaves any earlier
    // file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(Failure::Code::FileFailed, {path.toStdString(), file.errorString().toStdString()});
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(QCoreApplication::translate("StudyReportPdf", "Gauge study %1").arg(study.setup.study));
        pdf.setCreator(QStringLiteral("roundness"));
        QPainter painter(&pdf);
        // Drawing uses the page's paintable size with its origin at (0, 0).
        const QRectF page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        const QRectF area(0, 0, page.width(), page.height());
        Page(painter, area, study, analysis.diameter,
             QCoreApplication::translate("StudyReportPdf", "mean diameter (mm)"));
        // The second page holds the roundness analysis, drawn with the same painter.
        pdf.newPage();
        Page(painter, area, study, analysis.roundness, QCoreApplication::translate("StudyReportPdf", "roundness (mm)"));
    }
    if (!file.commit())
        return Failure(Failure::Code::FileFailed, {path.toStdString(), file.errorString().toStdString()});
    return {};
}

int StudyReportPdf::Command(const QString &studyFile, const QString &pdf, std::ostream &err) {
    QFile in(studyFile);
    // An unreadable file is treated as empty text and goes through the same checks as any other.
    const std::string text = in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
    StudyFile::Study study;
    StudyAnalysis::Both both;
    StudyProblem problem;
    // The exit codes are 2 when the input isn't a study's own file or can't be read or analysed, 1
    // when writing fails, and 0 on success.
    if (!StudyFile::IsStudyFile(text)) {
        err << "roundness: "
            << QCoreApplication::translate("StudyReportPdf",
                                           "%1: a report needs a study's own file (studies/study-<n>.csv)")
                   .arg(studyFile)
                   .toStdString()
            << '\n';
        return 2;
    }
    // Compute runs only on a study that was read. Either failure reports the reason held in
    // problem.
    if (!StudyFile::Read(text, study, problem) || !StudyAnalysis::Compute(study, both, problem)) {
        err << "roundness: " << studyFile.toStdString() << ": "
            << StudyWords::Text(problem.reason.text, problem.reason.args, Translate) << '\n';
        return 2;
    }
    // A Failure tests true only when it holds a failure; the empty value returned on success tests
    // false.
    if (const Failure why = Write(study, both, pdf)) {
        err << "roundness: " << FailureWords::Text(why).toStdString() << '\n';
        return 1;
    }
    return 0;
}
