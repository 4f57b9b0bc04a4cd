/*
 * Builds a PartReport from a part log: it copies the log's number, ID, times, digits, limits and
 * judgement as text, and takes the radius and roundness figures from a PartFigures made from the
 * same digits.
 */
#include "ReportBuilder.h"

#include "GaugeFacts.h"
#include "PartFigures.h"
#include "PartLog.h"

PartReport ReportBuilder::Build(const PartLog &log, const QString &port, const QString &version,
                                const QString &station) {
    const PartFigures figures(log.Digits());
    PartReport report;
    report.program = "roundness";
    report.version = version;
    report.station = station;
    report.partNumber = QString::number(log.Part());
    report.partId = QString::fromStdString(log.PartId());
    report.started = QString::fromStdString(log.Started());
    // A part whose row is not yet written has no finish time, so this field stays empty.
    report.finished = log.Written() ? QString::fromStdString(log.Finished()) : QString();
    report.port = port;
    // The gauge's texts of the samples, as the records write their diameters.
    for (int d : log.Digits()) report.readings.push_back(Gauge::DiameterText(d));
    report.maxRadiusMm = QString::fromStdString(figures.MaxRadius());
    report.minRadiusMm = QString::fromStdString(figures.MinRadius());
    report.avgRadiusMm = QString::fromStdString(figures.AverageRadius());
    report.roundnessMm = QString::fromStdString(figures.Roundness());
    report.SetJudgement(log.PartLimits(), log.Judgement(), log.Revision());
    return report;
}
