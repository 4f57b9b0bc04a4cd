#include "Station.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <iostream>

#include <charconv>

#include "FormAnalysis.h"
#include "FormWindow.h"
#include "LocalTime.h"
#include "PartReport.h"
#include "PartFigures.h"
#include "PortList.h"
#include "DatabaseLink.h"
#include "Reconnector.h"
#include "SysUtils.h"
#include "TQtText.h"
#include "TSerialPorts.h"
#include "UdevPortSource.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("Station", text); }

std::string Utf8(const QString &text) { return text.toUtf8().toStdString(); }
}  // namespace

Station::Station(TForm1 *form, const Options &options)
    : form_(form),
      settings_(StationSettings::Load(options.settingsFile)),
      printParts_(options.printParts),
      version_(options.version),
      reconnector_(options.reconnector),
      portSource_(options.portSource) {
    QStringList problems = settings_.problems;
    tolerance_ = settings_.tolerance;
    if (options.tolerance) {
        std::string error;
        if (!Tolerance::Parse(*options.tolerance, tolerance_, error))
            problems << Tr("Tolerance ignored: %1").arg(QString::fromStdString(error));
    }
    autoNext_ = options.autoNext || settings_.autoNext;
    if (settings_.strict) TForm1::StrictReadings = true;
    reportEveryPart_ = settings_.reportEveryPart;
    recordsFolder_ = options.recordsFolder.value_or(settings_.recordsFolder);
    if (!options.noRecords) {
        records_ = std::make_unique<Records>(recordsFolder_.toStdString());
        part_ = records_->LastPartNumber() + 1;
        for (const std::string &notice : records_->Notices()) problems << QString::fromStdString(notice);
        // The records are the database's outbox: its sender reads them.
        database_ = std::make_unique<DatabaseLink>(DatabaseLink::Options{
            .setting = settings_.database,
            .option = options.database,
            .off = options.noDatabase,
            .stationName = settings_.stationName,
            .recordsFolder = recordsFolder_,
            .changed = [this] { UpdateStatus(); },
            .log = [this](const QString &line) {
                if (printParts_) std::cout << Utf8(line) << std::endl;
            }});
    }
    message_ = problems.join(" · ");

    form_->OnReadingArrived = [this](const AnsiString &reading) { ReadingArrived(reading); };
    form_->OnReadingHandled = [this](const AnsiString &reading, const TMeasurement::Result &result) {
        ReadingHandled(reading, result);
    };
    form_->OnReadingCutOff = [this](const AnsiString &fragment) { ReadingCutOff(fragment); };
    // The part in progress is written once the port is closed, before the
    // window and its measurement go.
    closePort_ = form_->OnDestroy;
    form_->OnDestroy = [this](TObject *sender) {
        if (closePort_) closePort_(sender);
        Finish();
    };

    QWidget *window = form_->Widget();
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddAction(Tr("New part"), "Ctrl+N", &Station::NewPart);
    AddAction(Tr("Discard last reading"), "Ctrl+Z", &Station::DiscardLastReading);
    AddAction(Tr("Part ID…"), "Ctrl+I", &Station::AskPartId);
    AddAction(Tr("Tolerance…"), "Ctrl+T", &Station::AskTolerance);
    AddAction({}, {}, nullptr);
    AddAction(Tr("Save picture…"), "Ctrl+S", &Station::SavePicture);
    AddAction(Tr("Open records folder"), {}, &Station::OpenRecordsFolder);
    actions_.back()->setEnabled(Recording());
    AddAction({}, {}, nullptr);
    AddAction(Tr("Form of the part…"), "Ctrl+H", &Station::ShowForm);
    AddAction(Tr("Part report (PDF)"), "Ctrl+P", &Station::WriteReport);
    AddAction({}, {}, nullptr);
    AddAction(Tr("About"), {}, &Station::About);
    // Ports come and go: the list is taken each time the menu opens.
    portMenu_ = new QMenu(Tr("Port"), window);
    connect(portMenu_, &QMenu::aboutToShow, this, &Station::FillPortMenu);
    QAction *port = portMenu_->menuAction();
    window->insertAction(actions_[7], port);
    actions_.push_back(port);
    UpdateStatus();
}

Station::~Station() {
    // A window that outlives the station keeps no call into it.
    if (!finished_) {
        form_->OnReadingArrived = nullptr;
        form_->OnReadingHandled = nullptr;
        form_->OnReadingCutOff = nullptr;
        form_->OnDestroy = closePort_;
    }
}

void Station::AddAction(const QString &text, const QString &shortcut, void (Station::*command)()) {
    auto *action = new QAction(text, this);
    if (!command) {
        action->setSeparator(true);
    } else {
        if (!shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(shortcut));
            action->setShortcutContext(Qt::WindowShortcut);
            action->setShortcutVisibleInContextMenu(true);
        }
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    }
    form_->Widget()->addAction(action);
    actions_.push_back(action);
}

ReadingRow Station::Row(const AnsiString &reading) const {
    ReadingRow row;
    row.part = part_;
    row.time = LocalTime::Now();
    row.text = TMeasurement::Visible(reading).str();
    return row;
}

void Station::ReadingArrived(const AnsiString &) {
    // With auto next, the first reading after a finished part begins the next.
    if (autoNext_ && partWritten_ && form_->Measurement.AcceptedSamples() == TMeasurement::MaxSamples) NewPart();
    if (started_.empty()) started_ = LocalTime::Now();
}

void Station::ReadingHandled(const AnsiString &reading, const TMeasurement::Result &result) {
    ReadingRow row = Row(reading);
    switch (result.outcome) {
        case TMeasurement::Outcome::Accepted:
            row.status = ReadingRow::Status::Accepted;
            row.index = form_->Measurement.AcceptedSamples();
            row.digits = form_->Measurement.AcceptedDigits().back();
            break;
        case TMeasurement::Outcome::Rejected:
            row.status = ReadingRow::Status::Rejected;
            row.message = result.message.str();  // shown as the status line shows it
            break;
        case TMeasurement::Outcome::Ignored: row.status = ReadingRow::Status::Ignored; break;
    }
    Record(row);
    if (result.outcome == TMeasurement::Outcome::Accepted &&
        form_->Measurement.AcceptedSamples() == TMeasurement::MaxSamples)
        WritePart(true);
    if (result.outcome == TMeasurement::Outcome::Accepted) FollowForm();
    UpdateStatus();
}

void Station::ReadingCutOff(const AnsiString &fragment) {
    ReadingRow row = Row(fragment);
    row.status = ReadingRow::Status::Rejected;
    row.message = "cut off: the line hung up";
    Record(row);
}

void Station::Record(const ReadingRow &row) {
    if (records_) records_->Add(row);
    if (database_) database_->RowsRecorded();
}

void Station::WritePart(bool complete) {
    PartRow row;
    row.part = part_;
    row.id = Utf8(partId_);
    row.started = started_.empty() ? LocalTime::Now() : started_;
    row.finished = LocalTime::Now();
    const AnsiString device = form_->ComThread1->Device();
    row.device =
        device.IsEmpty() ? TSerialPorts::DeviceFor("COM" + IntToStr(form_->ComThread1->Port()).str()) : device.str();
    row.digits = form_->Measurement.AcceptedDigits();
    row.complete = complete;
    row.tolerance = tolerance_;
    finishedAt_ = row.finished;
    if (complete) {
        const FormAnalysis form(FormAnalysis::DiametersMm(row.digits));
        if (form.Complete()) {
            char text[32];
            const auto end =
                std::to_chars(text, text + sizeof text, form.OvalityUm() / 1000.0, std::chars_format::fixed, 5).ptr;
            row.ovalityMm.assign(text, end);
            row.dominantUpr = std::to_string(form.DominantUpr());
        }
    }
    if (records_) records_->Add(row);
    if (database_) database_->RowsRecorded();

    const std::string verdict = row.Verdict();
    if (complete) {
        partWritten_ = true;
        verdictText_ = QString::fromStdString(verdict);
        tone_ = verdict.empty()     ? TForm1::StatusTone::Plain
                : verdict == "PASS" ? TForm1::StatusTone::Pass
                                    : TForm1::StatusTone::Fail;
    }
    if (complete && reportEveryPart_) WriteReport();
    if (printParts_) {
        std::cout << "part " << row.part << ": roundness " << PartFigures(row.digits).Roundness() << " mm, "
                  << row.digits.size() << " samples" << (verdict.empty() ? "" : ", " + verdict) << std::endl;
    }
}

void Station::NewPart() {
    if (!partWritten_ && !form_->Measurement.AcceptedDigits().empty()) WritePart(false);
    ++part_;
    partId_.clear();
    started_.clear();
    partWritten_ = false;
    verdictText_.clear();
    tone_ = TForm1::StatusTone::Plain;
    form_->NewPart();
    FollowForm();
    UpdateStatus();
}

void Station::DiscardLastReading() {
    const int index = form_->Measurement.AcceptedSamples();
    if (!form_->DiscardLastReading()) {
        message_ = Tr("Nothing to discard: the part has no samples.");
        UpdateStatus();
        return;
    }
    ReadingRow row = Row(AnsiString());
    row.status = ReadingRow::Status::Discarded;
    row.index = index;
    Record(row);
    // A finished part is open again: its next reading is its last sample.
    partWritten_ = false;
    verdictText_.clear();
    tone_ = TForm1::StatusTone::Plain;
    message_ = Tr("Sample %1 discarded").arg(index);
    FollowForm();
    UpdateStatus();
}

void Station::FillPortMenu() {
    portMenu_->clear();
    std::vector<PortList::Port> ports;
    try {
        const UdevPortSource udev;
        ports = PortList::List(portSource_ ? *portSource_ : udev);
    } catch (const std::exception &e) {
        portMenu_->addAction(Tr("Ports not listed: %1").arg(QString::fromStdString(e.what())))->setEnabled(false);
        return;
    }
    if (ports.empty()) {
        portMenu_->addAction(Tr("No serial ports found"))->setEnabled(false);
        return;
    }
    const std::string current = TSerialPorts::DeviceFor("COM" + IntToStr(form_->ComThread1->Port()));
    std::error_code error;
    const std::string currentDevice = std::filesystem::canonical(current, error).string();
    for (const PortList::Port &p : ports) {
        QString text = QString::fromStdString(p.stableName);
        if (p.device != p.stableName) text += " (" + QString::fromStdString(p.device) + ")";
        if (!p.description.empty()) text += " · " + QString::fromStdString(p.description);
        QAction *action = portMenu_->addAction(text);
        action->setCheckable(true);
        action->setChecked(current == p.stableName || current == p.device || currentDevice == p.device);
        const QString name = QString::fromStdString(p.stableName);
        connect(action, &QAction::triggered, this, [this, name] { ChoosePort(name); });
    }
}

void Station::ChoosePort(const QString &name) {
    TSerialPorts::AssignDevice("COM" + IntToStr(form_->ComThread1->Port()), Utf8(name));
    settings_.port = name;
    QString error;
    message_ = settings_.SavePort(error) ? QString() : error;
    if (reconnector_) reconnector_->Reopen();
    else form_->ReopenPort();
    UpdateStatus();
}

void Station::SetPartId(const QString &id) {
    partId_ = id.trimmed();
    UpdateStatus();
}

void Station::AskPartId() {
    bool ok = false;
    const QString id =
        QInputDialog::getText(form_->Widget(), Tr("Part ID"), Tr("ID of part %1 (type or scan):").arg(part_),
                              QLineEdit::Normal, partId_, &ok);
    if (ok) SetPartId(id);
}

bool Station::SetTolerance(const QString &text, QString &error) {
    Tolerance tolerance;
    std::string why;
    if (!Tolerance::Parse(Utf8(text), tolerance, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    tolerance_ = tolerance;
    settings_.tolerance = tolerance;
    QString saveError;
    message_ = settings_.SaveTolerance(saveError) ? QString() : saveError;
    UpdateStatus();
    return true;
}

void Station::AskTolerance() {
    bool ok = false;
    const QString text = QInputDialog::getText(form_->Widget(), Tr("Tolerance"),
                                               Tr("Largest roundness that passes, in mm (empty for none):"),
                                               QLineEdit::Normal, QString::fromStdString(tolerance_.Text()), &ok);
    if (!ok) return;
    QString error;
    if (!SetTolerance(text, error)) QMessageBox::warning(form_->Widget(), Tr("Tolerance"), error);
}

void Station::SavePicture() {
    const QString suggested = ReportFolder() + QString("/part-%1.png").arg(part_);
    const QString file =
        QFileDialog::getSaveFileName(form_->Widget(), Tr("Save picture"), suggested, Tr("PNG images (*.png)"));
    if (file.isEmpty()) return;
    message_ = form_->Widget()->grab().save(file, "PNG") ? Tr("Picture saved: %1").arg(file)
                                                         : Tr("Picture not saved: %1 cannot be written").arg(file);
    UpdateStatus();
}

void Station::OpenRecordsFolder() {
    QDir().mkpath(recordsFolder_);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(recordsFolder_))) {
        message_ = Tr("No file manager opened %1").arg(recordsFolder_);
        UpdateStatus();
    }
}

void Station::FollowForm() {
    if (formWindow_) formWindow_->ShowPart(FormAnalysis::DiametersMm(form_->Measurement.AcceptedDigits()));
}

void Station::ShowForm() {
    if (!formWindow_) formWindow_ = new FormWindow(form_->Widget());
    formWindow_->ShowPart(FormAnalysis::DiametersMm(form_->Measurement.AcceptedDigits()));
    formWindow_->show();
    formWindow_->raise();
    formWindow_->activateWindow();
}

QString Station::ReportFolder() const { return Recording() ? recordsFolder_ : QDir::homePath(); }

void Station::WriteReport() {
    const std::vector<int> &digits = form_->Measurement.AcceptedDigits();
    if (digits.empty()) {
        message_ = Tr("No report: the part has no samples.");
        UpdateStatus();
        return;
    }
    const PartFigures figures(digits);
    PartReport report;
    report.program = "roundness";
    report.version = version_;
    report.partNumber = QString::number(part_);
    report.partId = partId_;
    report.started = QString::fromStdString(started_);
    report.finished = partWritten_ ? QString::fromStdString(finishedAt_) : QString();
    report.port = TQtText::ToQString(form_->DeviceText() + " " + form_->LineSettings());
    for (int d : digits) {
        char text[16];
        std::snprintf(text, sizeof text, "14.9%03d", d);
        report.readings.emplace_back(text);
    }
    report.maxRadiusMm = QString::fromStdString(figures.MaxRadius());
    report.minRadiusMm = QString::fromStdString(figures.MinRadius());
    report.avgRadiusMm = QString::fromStdString(figures.AverageRadius());
    report.roundnessMm = QString::fromStdString(figures.Roundness());
    report.toleranceMm = QString::fromStdString(tolerance_.Text());
    report.verdict = verdictText_;
    QDir().mkpath(ReportFolder());
    const QString path = ReportFolder() + QString("/part-%1.pdf").arg(part_);
    const QString error = report.Write(path);
    message_ = error.isEmpty() ? Tr("Report written: %1").arg(path) : Tr("Report not written: %1").arg(error);
    UpdateStatus();
}

void Station::About() {
    const QString records = Recording() ? recordsFolder_ : Tr("not kept (--no-records)");
    QString text = Tr("roundness %1\nReads a roundness gauge on a serial line, part after part.\n\n"
                      "Records: %2\nSettings: %3")
                       .arg(version_, records, settings_.file);
    if (database_) text += "\n" + database_->AboutLines().join("\n");
    QMessageBox::about(form_->Widget(), Tr("About roundness"), text);
}

QString Station::StatusText() const {
    QString text = Tr("Part %1").arg(part_);
    if (!partId_.isEmpty()) text += " · " + partId_;
    if (!verdictText_.isEmpty()) text += " · " + verdictText_;
    if (records_ && !records_->Error().empty())
        text += " · " + Tr("Records not saved: %1").arg(QString::fromStdString(records_->Error()));
    if (!message_.isEmpty()) text += " · " + message_;
    if (database_) {
        const QString words = database_->StatusWords();
        if (!words.isEmpty()) text += " · " + words;
    }
    return text;
}

void Station::UpdateStatus() {
    if (!finished_) form_->SetStationStatus(TQtText::FromQString(StatusText()), tone_);
}

void Station::Finish() {
    if (finished_) return;
    if (!partWritten_ && !form_->Measurement.AcceptedDigits().empty()) WritePart(false);
    finished_ = true;
    form_->OnReadingArrived = nullptr;
    form_->OnReadingHandled = nullptr;
    form_->OnReadingCutOff = nullptr;
    if (!records_) return;
    records_->Flush();
    for (const std::string &row : records_->Unwritten()) std::cerr << "roundness: not saved: " << row << '\n';
}
