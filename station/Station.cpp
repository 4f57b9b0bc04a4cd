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

#include "FailureWords.h"
#include "FormAnalysis.h"
#include "FormWindow.h"
#include "GaugeFacts.h"
#include "HeadlessLine.h"
#include "LimitsDialog.h"
#include "LocalTime.h"
#include "PartReport.h"
#include "PartFigures.h"
#include "PortList.h"
#include "Reconnector.h"
#include "StatusWords.h"
#include "SysUtils.h"
#include "TQtText.h"
#include "TSerialPorts.h"
#include "UdevPortSource.h"
#include "VerdictTexts.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("Station", text); }

std::string Utf8(const QString &text) { return text.toUtf8().toStdString(); }
}  // namespace

namespace {
std::unique_ptr<Records> OpenRecords(const Station::Options &options, const QString &folder) {
    if (options.noRecords) return nullptr;
    return std::make_unique<Records>(folder.toStdString());
}

QString RecordsFolderOf(const Station::Options &options, const StationSettings &settings) {
    return options.recordsFolder.value_or(settings.recordsFolder);
}
}  // namespace

Station::Station(TForm1 *form, const Options &options)
    : form_(form),
      settings_(StationSettings::Load(options.settingsFile)),
      printParts_(options.printParts),
      version_(options.version),
      recordsFolder_(RecordsFolderOf(options, settings_)),
      records_(OpenRecords(options, recordsFolder_)),
      log_(records_.get(), records_ ? records_->LastPartNumber() + 1 : 1,
           [](const Failure &failure) { return Utf8(FailureWords::English(failure)); }),
      reconnector_(options.reconnector),
      portSource_(options.portSource) {
    QStringList problems = settings_.problems;
    Tolerance tolerance = settings_.tolerance;
    if (options.tolerance) {
        std::string error;
        if (!Tolerance::Parse(*options.tolerance, tolerance, error))
            problems << Tr("Tolerance ignored: %1").arg(QString::fromStdString(error));
    }
    // The size limits: an option over its setting, the smallest not above the largest.
    std::optional<long long> sizeMin = settings_.sizeMinSteps, sizeMax = settings_.sizeMaxSteps;
    for (const auto &[given, steps] : {std::pair{&options.sizeMin, &sizeMin}, std::pair{&options.sizeMax, &sizeMax}})
        if (*given && Limits::ReadSize(**given, *steps) != Limits::Problem::None)
            problems << Tr("Size limit ignored: '%1' is no diameter in 0.0001 mm steps within 14.9000…14.9999 mm")
                            .arg(QString::fromStdString(**given));
    Limits limits;
    if (!limits.Set(tolerance, sizeMin, sizeMax)) {
        problems << Tr("Size limits ignored: the smallest diameter %1 mm is above the largest %2 mm")
                        .arg(QString::fromStdString(Gauge::Fixed(*sizeMin, Gauge::kStepDecimals)),
                             QString::fromStdString(Gauge::Fixed(*sizeMax, Gauge::kStepDecimals)));
        limits.Set(tolerance, std::nullopt, std::nullopt);
    }
    log_.SetLimits(limits);
    form_->SetAutoNext(options.autoNext || settings_.autoNext);
    if (settings_.strict) TForm1::StrictReadings = true;
    reportEveryPart_ = settings_.reportEveryPart;
    if (records_)
        for (const std::string &notice : records_->Notices()) problems << QString::fromStdString(notice);
    message_ = problems.join(" · ");

    MeasurementEvents &events = form_->Events;
    Heard(events.PortNow());
    connections_.push_back(events.readings.Connect([this](const auto &reading) { Heard(reading); }));
    connections_.push_back(events.parts.Connect([this](const auto &part) { Heard(part); }));
    connections_.push_back(events.port.Connect([this](const auto &port) { Heard(port); }));
    // The part in progress is written once the port is closed, before the
    // window and its measurement go.
    connections_.push_back(events.closed.Connect([this](const auto &) { Finish(); }));

    QWidget *window = form_->Widget();
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddAction(Tr("New part"), "Ctrl+N", &Station::NewPart);
    AddAction(Tr("Discard last reading"), "Ctrl+Z", &Station::DiscardLastReading);
    AddAction(Tr("Part ID…"), "Ctrl+I", &Station::AskPartId);
    AddAction(Tr("Limits…"), "Ctrl+T", &Station::AskLimits);
    AddAction({}, {}, nullptr);
    AddAction(Tr("Save picture…"), "Ctrl+S", &Station::SavePicture);
    AddAction(Tr("Open records folder"), {}, &Station::OpenRecordsFolder);
    QAction *openRecords = actions_.back();
    openRecords->setEnabled(Recording());
    AddAction({}, {}, nullptr);
    QAction *afterPort = actions_.back();
    AddAction(Tr("Form of the part…"), "Ctrl+H", &Station::ShowForm);
    AddAction(Tr("Part report (PDF)"), "Ctrl+P", &Station::WriteReport);
    AddAction({}, {}, nullptr);
    AddAction(Tr("About"), {}, &Station::About);
    // Ports come and go: the list is taken each time the menu opens.
    portMenu_ = new QMenu(Tr("Port"), window);
    connect(portMenu_, &QMenu::aboutToShow, this, &Station::FillPortMenu);
    QAction *port = portMenu_->menuAction();
    window->insertAction(afterPort, port);
    actions_.push_back(port);
    UpdateStatus();
}

Station::~Station() {
    // Going before the window: nothing more is heard, and what is in
    // progress is written now.
    connections_.clear();
    Finish();
    if (form_) delete portMenu_;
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

void Station::Heard(const MeasurementEvents::Reading &reading) {
    log_.Hear(reading);
    if (reading.outcome == MeasurementEvents::Reading::Outcome::Accepted) FollowForm();
    UpdateStatus();
}

void Station::Heard(const MeasurementEvents::Part &part) {
    using Change = MeasurementEvents::Part::Change;
    const std::optional<PartRow> row = log_.Hear(part);
    switch (part.change) {
        case Change::Completed: {
            const std::string &verdict = log_.Verdict();
            tone_ = verdict.empty()     ? TForm1::StatusTone::Plain
                    : verdict == "PASS" ? TForm1::StatusTone::Pass
                                        : TForm1::StatusTone::Fail;
            break;
        }
        case Change::Started:
        case Change::Reopened: tone_ = TForm1::StatusTone::Plain; break;
        case Change::Left: break;
    }
    if (part.change == Change::Reopened)
        message_ = Tr("Sample %1 discarded").arg(static_cast<int>(part.digits.size()) + 1);
    if (row) PartWritten(*row);
    if (part.change != Change::Left) FollowForm();
    UpdateStatus();
}

void Station::Heard(const MeasurementEvents::Port &port) {
    port_ = port;
    log_.SetDevice(port.name.str());
}

void Station::PartWritten(const PartRow &row) {
    if (row.complete && reportEveryPart_) WritePartReport(true);
    if (printParts_) std::cout << HeadlessLine::For(row) << std::endl;
}

void Station::NewPart() {
    if (form_) form_->NewPart();
}

void Station::DiscardLastReading() {
    if (form_ && form_->DiscardLastReading()) return;
    message_ = Tr("Nothing to discard: the part has no samples.");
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
    const std::string current = port_.name.str();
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
    if (!form_) return;
    form_->SetPortName(Utf8(name));
    settings_.port = name;
    QString error;
    message_ = settings_.SavePort(error) ? QString() : error;
    if (reconnector_) reconnector_->Reopen();
    else form_->ReopenPort();
    UpdateStatus();
}

void Station::SetPartId(const QString &id) {
    log_.SetPartId(Utf8(id.trimmed()));
    UpdateStatus();
}

void Station::AskPartId() {
    bool ok = false;
    const QString id =
        QInputDialog::getText(form_->Widget(), Tr("Part ID"), Tr("ID of part %1 (type or scan):").arg(log_.Part()),
                              QLineEdit::Normal, QString::fromStdString(log_.PartId()), &ok);
    if (ok) SetPartId(id);
}

bool Station::SetTolerance(const QString &text, QString &error) {
    Tolerance tolerance;
    std::string why;
    if (!Tolerance::Parse(Utf8(text), tolerance, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    log_.SetTolerance(tolerance);
    settings_.tolerance = tolerance;
    QString saveError;
    message_ = settings_.SaveTolerance(saveError) ? QString() : saveError;
    UpdateStatus();
    return true;
}

void Station::SetLimits(const Limits &limits) {
    log_.SetLimits(limits);
    settings_.tolerance = limits.Roundness();
    settings_.sizeMinSteps = limits.SizeMinSteps();
    settings_.sizeMaxSteps = limits.SizeMaxSteps();
    QString saveError;
    message_ = settings_.SaveLimits(saveError) ? QString() : saveError;
    UpdateStatus();
}

void Station::AskLimits() {
    if (!form_) return;
    LimitsDialog dialog(log_.PartLimits(), form_->Widget());
    if (dialog.exec() == QDialog::Accepted) SetLimits(dialog.Result());
}

void Station::SavePicture() {
    const QString suggested = ReportFolder() + QString("/part-%1.png").arg(log_.Part());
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
    if (formWindow_) formWindow_->ShowPart(FormAnalysis::DiametersMm(log_.Digits()));
}

void Station::ShowForm() {
    if (!form_) return;
    if (!formWindow_) formWindow_ = new FormWindow(form_->Widget());
    formWindow_->ShowPart(FormAnalysis::DiametersMm(log_.Digits()));
    formWindow_->show();
    formWindow_->raise();
    formWindow_->activateWindow();
}

QString Station::ReportFolder() const { return Recording() ? recordsFolder_ : QDir::homePath(); }

void Station::WriteReport() { WritePartReport(false); }

void Station::WritePartReport(bool automatic) {
    const std::vector<int> &digits = log_.Digits();
    if (digits.empty()) {
        message_ = Tr("No report: the part has no samples.");
        UpdateStatus();
        return;
    }
    // Reports go where the records go; without records only one asked for
    // is written, where the operator says.
    const QString name = PartReport::FileName(log_.Part(), log_.Revision(),
                                              digits.size() == static_cast<std::size_t>(Gauge::kMaxSamples));
    QString path;
    if (Recording()) {
        QDir().mkpath(recordsFolder_);
        path = recordsFolder_ + "/" + name;
    } else if (automatic || !form_) {
        return;
    } else {
        path = QFileDialog::getSaveFileName(form_->Widget(), Tr("Save part report"), QDir::homePath() + "/" + name,
                                            Tr("PDF documents (*.pdf)"));
        if (path.isEmpty()) return;
    }
    const PartFigures figures(digits);
    PartReport report;
    report.program = "roundness";
    report.version = version_;
    report.partNumber = QString::number(log_.Part());
    report.partId = QString::fromStdString(log_.PartId());
    report.started = QString::fromStdString(log_.Started());
    report.finished = log_.Written() ? QString::fromStdString(log_.Finished()) : QString();
    report.port = TQtText::ToQString(StatusWords::Escaped(port_.name) + " " + port_.lineSettings);
    for (int d : digits) {
        char text[16];
        std::snprintf(text, sizeof text, "14.9%03d", d);
        report.readings.emplace_back(text);
    }
    report.maxRadiusMm = QString::fromStdString(figures.MaxRadius());
    report.minRadiusMm = QString::fromStdString(figures.MinRadius());
    report.avgRadiusMm = QString::fromStdString(figures.AverageRadius());
    report.roundnessMm = QString::fromStdString(figures.Roundness());
    report.SetJudgement(log_.PartLimits(), log_.Judgement(), log_.Revision());
    const QString error = report.Write(path);
    message_ = error.isEmpty() ? Tr("Report written: %1").arg(path) : Tr("Report not written: %1").arg(error);
    UpdateStatus();
}

void Station::About() {
    const QString records = Recording() ? recordsFolder_ : Tr("not kept (--no-records)");
    QMessageBox::about(form_->Widget(), Tr("About roundness"),
                       Tr("roundness %1\nReads a roundness gauge on a serial line, part after part.\n\n"
                          "Records: %2\nSettings: %3")
                           .arg(version_, records, settings_.file));
}

QString Station::StatusText() const {
    QString text = Tr("Part %1").arg(log_.Part());
    if (!log_.PartId().empty()) text += " · " + QString::fromStdString(log_.PartId());
    if (!log_.Verdict().empty()) text += " · " + VerdictTexts::Status(log_.Judgement());
    if (records_ && !records_->Error().empty())
        text += " · " + Tr("Records not saved: %1").arg(QString::fromStdString(records_->Error()));
    if (!message_.isEmpty()) text += " · " + message_;
    return text;
}

void Station::UpdateStatus() {
    if (!finished_ && form_) form_->SetStationStatus(TQtText::FromQString(StatusText()), tone_);
}

void Station::Finish() {
    if (finished_) return;
    finished_ = true;
    connections_.clear();
    if (const std::optional<PartRow> row = log_.Finish(MeasurementEvents::Clock::now())) PartWritten(*row);
    form_ = nullptr;
    if (!records_) return;
    records_->Flush();
    for (const std::string &row : records_->Unwritten()) std::cerr << "roundness: not saved: " << row << '\n';
}
