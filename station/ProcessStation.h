#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <future>
#include <memory>
#include <optional>

#include "PartRow.h"
#include "ProcessMonitor.h"
#include "ProcessRecords.h"
#include "StageLimitsLog.h"

class ProcessWindow;
class Station;
class TForm1;

// The process beside the station: the run rules at every complete part
// (into parts.csv's signals column and onto the status line), the process
// window (Ctrl+R), a new baseline (a new stage, with its reason) and the
// process report (Ctrl+Shift+P). The history is read on a thread of its own
// while the station starts, so a year of parts does not delay the window.
class ProcessStation : public QObject {
public:
    ProcessStation(TForm1 *form, Station &station);
    ~ProcessStation() override;

    void ShowWindow();
    // Starts a new stage with the next part, for this reason; false with the
    // reason in words when stages.csv cannot be written.
    bool NewBaseline(const QString &reason, QString &error);
    void AskNewBaseline();
    // Writes process-stage-<n>.pdf of the current stage; its path, or empty
    // with the reason in error.
    QString WriteReport(QString &error);
    void WriteReportCommand();

    ProcessWindow *Window() const;
    const ProcessMonitor &Monitor();

private:
    // The signals of a part's row as it is written.
    std::string SignalsOf(const PartRow &row);
    ProcessRecords &History();
    // Brings stage-limits.csv up to the history (all stages, or the one
    // that changed); why a row could not be written, in words.
    QString KeepLimits(const Stages::Stage *stage);
    void AddAction(const QString &text, const QString &shortcut, void (ProcessStation::*command)());

    TForm1 *form_;
    Station &station_;
    QString folder_;
    std::future<ProcessRecords> loading_;
    std::optional<ProcessRecords> history_;
    std::optional<ProcessMonitor> monitor_;
    std::optional<StageLimitsLog> limits_;
    QPointer<ProcessWindow> window_;
};
