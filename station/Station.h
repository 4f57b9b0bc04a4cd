#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Connection.h"
#include "PartLog.h"
#include "Records.h"
#include "StationSettings.h"
#include "TForm1.h"

class FormWindow;
class PortSource;
class QAction;
class QMenu;
class Reconnector;

// Turns the measurement window into a measuring station: part after part,
// each reading and each part written to the records, a part ID, a tolerance
// and its verdict. Its commands are a context menu and shortcuts on the
// window; the window's stored layout is not touched.
class Station : public QObject {
public:
    struct Options {
        QString settingsFile = StationSettings::DefaultFile();
        std::optional<QString> recordsFolder;  // --records DIR
        bool noRecords = false;                // --no-records
        std::optional<std::string> tolerance;  // --tolerance MM ("" for none)
        std::optional<std::string> sizeMin;    // --size-min MM ("" for none)
        std::optional<std::string> sizeMax;    // --size-max MM
        bool autoNext = false;                 // --auto-next
        bool printParts = false;               // one line per part on standard output
        QString version;
        // Opens the port again when another is chosen; null: the window does.
        Reconnector *reconnector = nullptr;
        // Where the Port menu lists ports from; null: udev.
        const PortSource *portSource = nullptr;
    };

    Station(TForm1 *form, const Options &options);
    ~Station() override;

    // The commands, also on the context menu with their shortcuts.
    void NewPart();
    void DiscardLastReading();
    void AskPartId();
    // The Limits dialog: roundness tolerance, smallest and largest diameter.
    void AskLimits();
    void SavePicture();
    void OpenRecordsFolder();
    void ShowForm();
    void WriteReport();
    void About();

    // Closes the port and opens the one by this name at once; remembers it.
    void ChoosePort(const QString &name);

    void SetPartId(const QString &id);
    // A tolerance as the user writes it; false with a reason in words.
    bool SetTolerance(const QString &text, QString &error);
    // The tolerance and the size limits the next part is judged against; remembered.
    void SetLimits(const Limits &limits);
    const Limits &PartLimits() const { return log_.PartLimits(); }

    // Before the program ends: the part in progress goes to the records, and
    // rows that could never be written are listed on standard error. The
    // window closing, or the station going first, does it.
    void Finish();

    long PartNumber() const { return log_.Part(); }
    bool Recording() const { return static_cast<bool>(records_); }
    const StationSettings &Settings() const { return settings_; }
    const std::vector<QAction *> &Actions() const { return actions_; }
    // The form window, once Ctrl+H has shown it.
    FormWindow *FormView() const { return formWindow_; }
    // The Port submenu; filled afresh each time it opens.
    QMenu *PortMenu() const { return portMenu_; }
    void FillPortMenu();
    // The station's part of the status line.
    QString StatusText() const;

private:
    void Heard(const MeasurementEvents::Reading &reading);
    void Heard(const MeasurementEvents::Part &part);
    void Heard(const MeasurementEvents::Port &port);
    void PartWritten(const PartRow &row);
    void UpdateStatus();
    void AddAction(const QString &text, const QString &shortcut, void (Station::*command)());
    void FollowForm();
    // automatic: for a completed part, written only where the records go.
    void WritePartReport(bool automatic);
    QString ReportFolder() const;

    TForm1 *form_;  // null once it has closed
    StationSettings settings_;
    bool printParts_ = false;
    QString version_;
    QString recordsFolder_;
    std::unique_ptr<Records> records_;
    PartLog log_;
    std::vector<QAction *> actions_;
    QMenu *portMenu_ = nullptr;
    Reconnector *reconnector_ = nullptr;
    const PortSource *portSource_ = nullptr;
    MeasurementEvents::Port port_;

    TForm1::StatusTone tone_ = TForm1::StatusTone::Plain;
    QString message_;  // the last problem with settings or records
    bool finished_ = false;
    FormWindow *formWindow_ = nullptr;  // owned by the measurement window
    bool reportEveryPart_ = false;
    std::vector<Connection> connections_;
};
