#include "Station.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QUrl>
#include <QWidget>
#include <iostream>

#include "LocalTime.h"
#include "PartFigures.h"
#include "SysUtils.h"
#include "TQtText.h"
#include "TSerialPorts.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("Station", text); }

std::string Utf8(const QString &text) { return text.toUtf8().toStdString(); }
}  // namespace

Station::Station(TForm1 *form, const Options &options)
    : form_(form), settings_(StationSettings::Load(options.settingsFile)), printParts_(options.printParts),
      version_(options.version) {
    QStringList problems = settings_.problems;
    tolerance_ = settings_.tolerance;
    if (options.tolerance) {
        std::string error;
        if (!Tolerance::Parse(*options.tolerance, tolerance_, error))
            problems << Tr("Tolerance ignored: %1").arg(QString::fromStdString(error));
    }
    autoNext_ = options.autoNext || settings_.autoNext;
    if (settings_.strict) TForm1::StrictReadings = true;
    recordsFolder_ = options.recordsFolder.value_or(settings_.recordsFolder);
    if (!options.noRecords) {
        records_ = std::make_unique<Records>(recordsFolder_.toStdString());
        part_ = records_->LastPartNumber() + 1;
        for (const std::string &notice : records_->Notices()) problems << QString::fromStdString(notice);
    }
    message_ = problems.join(" · ");

    form_->OnReadingArrived = [this](const AnsiString &reading) { ReadingArrived(reading); };
    form_->OnReadingHandled = [this](const AnsiString &reading, const TMeasurement::Result &result) {
        ReadingHandled(reading, result);
    };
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
    AddAction({}, {}, nullptr);
    AddAction(Tr("About"), {}, &Station::About);
    actions_[6]->setEnabled(Recording());
    UpdateStatus();
}

Station::~Station() {
    // A window that outlives the station keeps no call into it.
    if (!finished_) {
        form_->OnReadingArrived = nullptr;
        form_->OnReadingHandled = nullptr;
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
    UpdateStatus();
}

void Station::Record(const ReadingRow &row) {
    if (records_) records_->Add(row);
}

void Station::WritePart(bool complete) {
    PartRow row;
    row.part = part_;
    row.id = Utf8(partId_);
    row.started = started_.empty() ? LocalTime::Now() : started_;
    row.finished = LocalTime::Now();
    const AnsiString device = form_->ComThread1->Device();
    row.device = device.IsEmpty() ? TSerialPorts::DeviceFor("COM" + IntToStr(form_->ComThread1->Port()).str()) : device.str();
    row.digits = form_->Measurement.AcceptedDigits();
    row.complete = complete;
    row.tolerance = tolerance_;
    if (records_) records_->Add(row);

    const std::string verdict = row.Verdict();
    if (complete) {
        partWritten_ = true;
        verdictText_ = QString::fromStdString(verdict);
        tone_ = verdict.empty() ? TForm1::StatusTone::Plain
                : verdict == "PASS" ? TForm1::StatusTone::Pass
                                    : TForm1::StatusTone::Fail;
    }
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
    UpdateStatus();
}

void Station::SetPartId(const QString &id) {
    partId_ = id.trimmed();
    UpdateStatus();
}

void Station::AskPartId() {
    bool ok = false;
    const QString id = QInputDialog::getText(form_->Widget(), Tr("Part ID"), Tr("ID of part %1 (type or scan):").arg(part_),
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
    const QString suggested = (Recording() ? recordsFolder_ : QDir::homePath()) + QString("/part-%1.png").arg(part_);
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

void Station::About() {
    const QString records = Recording() ? recordsFolder_ : Tr("not kept (--no-records)");
    QMessageBox::about(form_->Widget(), Tr("About roundness"),
                       Tr("roundness %1\nReads a roundness gauge on a serial line, part after part.\n\n"
                          "Records: %2\nSettings: %3")
                           .arg(version_, records, settings_.file));
}

QString Station::StatusText() const {
    QString text = Tr("Part %1").arg(part_);
    if (!partId_.isEmpty()) text += " · " + partId_;
    if (!verdictText_.isEmpty()) text += " · " + verdictText_;
    if (records_ && !records_->Error().empty())
        text += " · " + Tr("Records not saved: %1").arg(QString::fromStdString(records_->Error()));
    if (!message_.isEmpty()) text += " · " + message_;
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
    if (!records_) return;
    records_->Flush();
    for (const std::string &row : records_->Unwritten()) std::cerr << "roundness: not saved: " << row << '\n';
}
