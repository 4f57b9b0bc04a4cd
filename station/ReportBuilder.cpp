#include "ReportBuilder.h"

#include "PartFigures.h"
#include "PartLog.h"

PartReport ReportBuilder::Build(const PartLog &log, const QString &port, const QString &version) {
    const PartFigures figures(log.Digits());
    PartReport report;
    report.program = "roundness";
    report.version = version;
    report.partNumber = QString::number(log.Part());
    report.partId = QString::fromStdString(log.PartId());
    report.started = QString::fromStdString(log.Started());
    report.finished = log.Written() ? QString::fromStdString(log.Finished()) : QString();
    report.port = port;
    // The gauge's texts of the samples, as the records write their diameters.
    for (int i = 0; i < figures.Samples(); ++i) report.readings.push_back(figures.Diameter(i));
    report.maxRadiusMm = QString::fromStdString(figures.MaxRadius());
    report.minRadiusMm = QString::fromStdString(figures.MinRadius());
    report.avgRadiusMm = QString::fromStdString(figures.AverageRadius());
    report.roundnessMm = QString::fromStdString(figures.Roundness());
    report.toleranceMm = QString::fromStdString(log.PartTolerance().Text());
    report.verdict = QString::fromStdString(log.Verdict());
    return report;
}
