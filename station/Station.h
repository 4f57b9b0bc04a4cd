#pragma once

#include <QObject>
#include <functional>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Configuration.h"
#include "Connection.h"
#include "PartLog.h"
#include "Records.h"
#include "StationSettings.h"
#include "TForm1.h"

class DatabaseLink;
class FormWindow;
class PortSource;
class QAction;
class QMenu;
class Reconnector;
class StationCommands;

// Turns the measurement window into a measuring station: part after part,
// each reading and each part written to the records, a part ID, a tolerance
// and its verdict. It hears the window's events and keeps them in its part
// log, offers its commands on the window (StationCommands), writes reports
// (ReportBuilder), follows the part in the form window and says what it
// knows on the status line; the window's stored layout is not touched.
class Station : public QObject {
public:
    // How it is put beside the window; the rest comes with the configuration.
    struct Options {
        bool printParts = false;              // one line per part on standard output
        std::optional<std::string> database;  // --database CONNINFO
        bool noDatabase = false;              // --no-database
        QString version;
        // Opens the port again when another is chosen; null: the window does.
        Reconnector *reconnector = nullptr;
        // Where the Port menu lists ports from; null: udev.
        const PortSource *portSource = nullptr;
        // Where printed lines go (each without its end); empty: standard
        // output and standard error as they are.
        std::function<void(const std::string &)> print;
        std::function<void(const std::string &)> printError;
    };

    Station(TForm1 *form, const Configuration &configuration, const Options &options);
    ~Station() override;

    // What the commands do.
    void NewPart();
    void DiscardLastReading();
    void ShowForm();
    void WriteReport();
    // The window as a PNG picture in file; the outcome on the status line.
    void SavePicture(const QString &file);
    // Closes the port and opens the one by this name at once; remembers it.
    void ChoosePort(const QString &name);
    void SetPartId(const QString &id);
    // A tolerance as the user writes it; false with a reason in words.
    bool SetTolerance(const QString &text, QString &error);
    // The tolerance and the size limits the next part is judged against; remembered.
    void SetLimits(const Limits &limits);
    const Limits &PartLimits() const { return log_.PartLimits(); }
    // A message of a command on the status line.
    void Say(const QString &message);

    // Before the program ends: the part in progress goes to the records, and
    // rows that could never be written are listed on standard error. The
    // window closing, or the station going first, does it.
    void Finish();

    long PartNumber() const { return log_.Part(); }
    QString PartId() const { return QString::fromStdString(log_.PartId()); }
    QString ToleranceText() const { return QString::fromStdString(log_.PartTolerance().Text()); }
    bool Recording() const { return static_cast<bool>(records_); }
    const QString &RecordsFolder() const { return recordsFolder_; }
    // Where pictures and reports go: the records folder, else the home folder.
    QString ReportFolder() const;
    const QString &Version() const { return version_; }
    // Why the records folder was not taken (another station holds it); empty
    // when it was, or when no records were asked for.
    const QString &RecordsRefused() const { return recordsRefused_; }
    // The factory's database; null without records.
    const DatabaseLink *Database() const { return database_.get(); }
    const StationSettings &Settings() const { return settings_; }
    // The name the port is opened by, as last told.
    std::string PortName() const { return port_.name.str(); }
    const std::vector<QAction *> &Actions() const;
    QMenu *PortMenu() const;
    void FillPortMenu();
    // The form window, once Ctrl+H has shown it.
    FormWindow *FormView() const { return formWindow_; }
    // The process's words for the last part: a run rule that fired (a
    // signal, shown on amber; it stays until the next part completes) or a
    // note (a report written); empty for none.
    void SetProcessStatus(const QString &words, bool signal = true);
    // Where the process signals of a complete part come from.
    void SetProcessSignals(PartLog::ProcessSignals processSignals) {
        log_.SetProcessSignals(std::move(processSignals));
    }

private:
    void Heard(const MeasurementEvents::Reading &reading);
    void Heard(const MeasurementEvents::Part &part);
    void Heard(const MeasurementEvents::Port &port);
    void PartWritten(const PartRow &row);
    void UpdateStatus();
    void FollowForm();
    // automatic: for a completed part, written only where the records go.
    void WritePartReport(bool automatic);
    void Print(const std::string &line);
    void PrintError(const std::string &line);

    TForm1 *form_;  // null once it has closed
    StationSettings settings_;
    bool printParts_ = false;
    std::function<void(const std::string &)> print_;
    std::function<void(const std::string &)> printError_;
    bool reportEveryPart_ = false;
    QString version_;
    QString recordsFolder_;
    QString recordsRefused_;  // before records_, which fills it
    std::unique_ptr<Records> records_;
    PartLog log_;
    Reconnector *reconnector_ = nullptr;
    StationCommands *commands_ = nullptr;  // a child
    FormWindow *formWindow_ = nullptr;     // owned by the measurement window
    MeasurementEvents::Port port_;
    QString processStatus_;
    bool processSignal_ = false;
    QString notices_;  // files of the records passed over, in words
    // Puts a message in its place on the status line, while the window is there.
    void SayAbout(StatusPlaces::Subject subject, const QString &text, const QString &path = {});
    // Clears the settings' place, or says why they were not saved.
    void SaySaved(const Failure &failed);
    bool finished_ = false;
    std::vector<Connection> connections_;
    // Last, so it goes first: its sender ends before the rest.
    std::unique_ptr<DatabaseLink> database_;
};
