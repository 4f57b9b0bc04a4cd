#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "Connection.h"
#include "MeasurementEvents.h"
#include "StudyFile.h"
#include "StudyPlan.h"
#include "StudyRecords.h"

class Station;
class TForm1;
class QWidget;

// A gauge study at the station. It listens to the measurement's events:
// while a study runs, each complete measurement becomes the next trial of
// the plan shown beforehand, appended to studies/study-<n>.csv, and the
// status line says what to measure next. Each of its parts carries the study's
// mark as its ID (StudyMark), so parts.csv keeps it and the process leaves it
// out. A trial is taken back by Discard (a discard row; the file is never
// rewritten) or by reopening its part; a study left, or cut by a restart, is
// found again in the studies folder and continued. When the last trial is
// in, the report (study-<n>.pdf beside the CSV) is written and the figures
// are shown. Its work follows the reader's hand-over, in the order heard.
class StudyStation : public QObject {
public:
    StudyStation(TForm1 *form, Station &station);
    ~StudyStation() override;

    // The menu's command (Ctrl+G): with no study running, the dialog, or the
    // unfinished study offered to continue; while one runs, its progress with
    // Discard and Leave.
    void Command();
    // Begins a study with the next part; false with the reason in words.
    bool Start(StudyFile::Setup setup, const std::vector<StudyPlan::Placement> &plan, QString &error);
    bool Continue(long study, QString &error);
    // Takes the last trial back: a discard row, and that trial is measured next.
    void DiscardLastTrial();
    // Stops leading; the study stays unfinished and may be continued.
    void Leave();

    bool Running() const { return static_cast<bool>(records_); }
    long Number() const { return setup_.study; }
    int TrialsIn() const { return static_cast<int>(done_.size()); }
    int TrialsPlanned() const { return static_cast<int>(plan_.size()); }
    // The largest study of the records folder with trials still to measure; 0 for none.
    long Unfinished() const;
    // What the status line says to measure next; empty when no study runs.
    const QString &Guidance() const { return guidance_; }
    // The report of the study finished last, once written.
    const QString &ReportPath() const { return report_; }
    QWidget *FiguresWindow() const { return figures_.data(); }
    // Nothing of a heard event waits to be done.
    bool Idle() const { return pending_ == 0; }

private:
    void Heard(const MeasurementEvents::Part &part);
    void Take(const MeasurementEvents::Part &part);
    const StudyPlan::Placement *Next() const;
    // The part in progress carries the next trial's mark.
    void Mark();
    void Guide();
    // The study's guidance from its next trial on, begun or continued.
    void Lead();
    void Complete();
    void Ask();
    std::filesystem::path Folder() const;
    bool Load(long study, StudyFile::Study &read, std::vector<StudyPlan::Placement> &plan, QString &error) const;
    void Later(std::function<void()> job);

    TForm1 *form_;  // null once the window has closed
    QPointer<Station> station_;
    std::filesystem::path recordsFolder_;
    std::unique_ptr<StudyRecords> records_;
    StudyFile::Setup setup_;
    std::vector<StudyPlan::Placement> plan_, done_;
    // The trial the window's part became, while it is complete.
    std::optional<StudyPlan::Placement> partTrial_;
    QString guidance_, report_;
    QPointer<QWidget> figures_;
    int pending_ = 0;
    std::vector<Connection> connections_;
};
