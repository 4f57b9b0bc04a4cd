#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <future>
#include <optional>
#include <vector>

#include "Connection.h"
#include "PartRow.h"
#include "ProcessMonitor.h"
#include "ProcessRecords.h"
#include "StageLimitsLog.h"

class ProcessWindow;
class Station;
class TForm1;

// The one owner of the process figures: the history of complete parts and
// stages, and the run rules of the current stage. It is fed by the station's
// partWritten event, after the row is in the records; the process window,
// the process report and the status line's process place read it. The rules
// run once a part: asked for parts.csv's signals column just before the row
// is written (changing nothing), and taken as they fired when the row is.
// Its commands (Ctrl+R, a new baseline, the report) are put on the menu by
// StationCommands. The history is read on a thread of its own while the
// station starts, so a year of parts does not delay the window.
//
// It listens to the window and the station and calls neither back while
// they tell it something; either may go first.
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
    const ProcessRecords &History();
    // The status line's process words: the rules that fired at the last
    // complete part (a signal, on amber, until the next part completes or
    // the part is reopened) or a note of a command; empty for none.
    const QString &StatusWords() const { return status_; }

private:
    // The signals column of a complete part's row about to be written.
    std::string Check(const PartRow &row);
    void Written(const PartRow &row);
    void Say(const QString &words, bool signal);
    ProcessRecords &Records();
    // Brings stage-limits.csv up to the history (all stages, or the one
    // that changed); why a row could not be written, in words.
    QString KeepLimits(const Stages::Stage *stage);

    TForm1 *form_;  // null once the window has closed
    QPointer<Station> station_;
    bool recording_;
    QString folder_;
    std::future<ProcessRecords> loading_;
    std::optional<ProcessRecords> history_;
    std::optional<ProcessMonitor> monitor_;
    // The rules as asked for the row about to be written: its part, its
    // revision and what fired, taken when it is written.
    struct Checked {
        long part = 0;
        int revision = 0;
        std::vector<ProcessMonitor::Signal> fired;
        ProcessMonitor after;  // the monitor with the part taken up
    };
    std::optional<Checked> checked_;
    QString status_;
    std::optional<StageLimitsLog> limits_;
    QPointer<ProcessWindow> window_;
    std::vector<Connection> connections_;
};
