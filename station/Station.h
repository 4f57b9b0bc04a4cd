#pragma once

#include <QObject>
#include <functional>
#include <QString>
#include <QThreadPool>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProgramVersion.h"
#include "Configuration.h"
#include "Connection.h"
#include "PartLog.h"
#include "Records.h"
#include "StationEvents.h"
#include "StationSettings.h"
#include "TForm1.h"

class DatabaseLink;
class FormWindow;
class PortSource;
class Reconnector;

// Turns the measurement window into a measuring station: part after part,
// each reading and each part written to the records, a part ID, a tolerance
// and its verdict. It hears the window's events and keeps them in its part
// log, carries out the commands (StationCommands offers them), writes reports
// (ReportBuilder), follows the part in the form window and says what it
// knows on the status line; the window's stored layout is not touched.
//
// While it hears an event the reader thread waits (the window's hand-over),
// so it only takes note and says it on the status line (and in the form
// window): the rows, the report of a completed part (drawn on a thread of
// its own) and the part's line follow once the hand-over has returned (a
// zero timer), in the order heard, and whatever waits is written when the
// window closes or the station goes. Each part's row, once written, is told
// on Events().partWritten.
class Station : public QObject {
public:
    // How it is put beside the window; the rest comes with the configuration.
    struct Options {
        bool printParts = false;              // one line per part on standard output
        std::optional<std::string> database;  // --database CONNINFO
        bool noDatabase = false;              // --no-database
        QString version = QString::fromLatin1(Gauge::kProgramVersion);
        // Opens the port again when another is chosen; null: the window does.
        Reconnector *reconnector = nullptr;
        // Where printed lines go (each without its end); empty: standard
        // output and standard error as they are.
        std::function<void(const std::string &)> print;
        std::function<void(const std::string &)> printError;
        // Where the gauge's stable name and serial number are looked up;
        // null: udev.
        const PortSource *ports = nullptr;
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
    // The tolerance and the size limits the next part is judged against;
    // remembered. Each limit that changes is logged first, with the reason.
    void SetLimits(const Limits &limits, const QString &reason = {});
    // The operator who measures from now on, as typed or scanned (one line,
    // as a part ID); false with why in words. Logged before it holds.
    bool SignIn(const QString &id, QString &why);
    // Nobody measures from now on; parts are still recorded, with no operator.
    void SignOut();
    QString Operator() const { return QString::fromStdString(log_.Operator()); }
    // sign_in=required: the commands ask for an operator at start and after
    // each sign-out.
    bool SignInRequired() const { return settings_.signInRequired; }
    // Logs a change in changes.csv, with the operator and the program
    // version, before the caller lets it take effect (English words: a file
    // others read). Nothing without records.
    void LogChange(const std::string &what, const std::string &old, const std::string &now,
                   const std::string &reason = {});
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
    // The form window, once Ctrl+H has shown it.
    FormWindow *FormView() const { return formWindow_; }
    // Samples of the part in progress (or of the part just completed).
    int Samples() const { return static_cast<int>(log_.Digits().size()); }
    // What the station tells after the hand-over: each part's row written.
    StationEvents &Events() { return events_; }
    // The process signals of a complete part's row (parts.csv's signals
    // column, e.g. "roundness:R4"), asked just before the row is written. It
    // answers from what it knows and changes nothing here.
    using ProcessCheck = std::function<std::string(const PartRow &)>;
    void SetProcessCheck(ProcessCheck check) { processCheck_ = std::move(check); }
    // Writes now what waits for the hand-over to return (tests; the close).
    void Flush();
    bool Waiting() const { return !jobs_.empty() || reportsWriting_ > 0; }

private:
    void Heard(const MeasurementEvents::Reading &reading);
    void Heard(const MeasurementEvents::Part &part);
    void Heard(const MeasurementEvents::Port &port);
    // After the hand-over, in the order heard.
    void Later(std::function<void()> job);
    void WritePart(PartRow row);
    void UpdateStatus();
    void FollowForm();
    // automatic: for a completed part, written only where the records go,
    // after the hand-over.
    void WritePartReport(bool automatic);
    void SayReport(const Failure &failed, const QString &path);
    // At start: the program's version, and each value the station works
    // with that is not the one last logged (a settings file edited between
    // runs, an option for this run).
    void LogStart(const Configuration &configuration);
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
    FormWindow *formWindow_ = nullptr;  // owned by the measurement window
    MeasurementEvents::Port port_;
    StationEvents events_;
    ProcessCheck processCheck_;
    std::deque<std::function<void()>> jobs_;
    bool flushScheduled_ = false;
    bool flushing_ = false;
    QThreadPool reports_;  // one thread: the part reports, in order
    int reportsWriting_ = 0;
    QString notices_;  // files of the records passed over, in words
    // Puts a message in its place on the status line, while the window is there.
    void SayAbout(StatusPlaces::Subject subject, const QString &text, const QString &path = {});
    // Clears the settings' place, or says why they were not saved.
    void SaySaved(const Failure &failed);
    bool finished_ = false;
    const PortSource *ports_ = nullptr;
    // The status line names the operator once sign-in is in use: required,
    // --operator, or someone signed in during this run.
    bool operatorShown_ = false;
    std::vector<Connection> connections_;
    // Last, so it goes first: its sender ends before the rest.
    std::unique_ptr<DatabaseLink> database_;
};
