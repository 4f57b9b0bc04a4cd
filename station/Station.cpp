#include "Station.h"

#include <QCoreApplication>
#include <QDir>
#include <iostream>

#include "FailureWords.h"
#include "FormAnalysis.h"
#include "FormWindow.h"
#include "PartFigures.h"
#include "PartReport.h"
#include "Reconnector.h"
#include "ReportBuilder.h"
#include "StationCommands.h"
#include "StatusWords.h"
#include "TQtText.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("Station", text); }

std::string Utf8(const QString &text) { return text.toUtf8().toStdString(); }

std::unique_ptr<Records> OpenRecords(const Configuration &configuration) {
    if (!configuration.recordsFolder) return nullptr;
    return std::make_unique<Records>(configuration.recordsFolder->toStdString());
}
}  // namespace

Station::Station(TForm1 *form, const Configuration &configuration, const Options &options)
    : form_(form),
      settings_(configuration.settings),
      printParts_(options.printParts),
      reportEveryPart_(configuration.reportEveryPart),
      version_(options.version),
      recordsFolder_(configuration.recordsFolder.value_or(configuration.settings.recordsFolder)),
      records_(OpenRecords(configuration)),
      log_(records_.get(), records_ ? records_->LastPartNumber() + 1 : 1,
           [](const Failure &failure) { return Utf8(FailureWords::English(failure)); }),
      reconnector_(options.reconnector) {
    log_.SetTolerance(configuration.tolerance);
    QStringList problems = configuration.problems;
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

    commands_ = new StationCommands(*this, form_->Widget(), options.portSource);
    UpdateStatus();
}

Station::~Station() {
    // Going before the window: nothing more is heard, and what is in
    // progress is written now.
    connections_.clear();
    Finish();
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
    if (row.complete && reportEveryPart_) WriteReport();
    if (printParts_) {
        const std::string verdict = row.Verdict();
        std::cout << "part " << row.part << ": roundness " << PartFigures(row.digits).Roundness() << " mm, "
                  << row.digits.size() << " samples" << (verdict.empty() ? "" : ", " + verdict) << std::endl;
    }
}

void Station::NewPart() {
    if (form_) form_->NewPart();
}

void Station::DiscardLastReading() {
    if (form_ && form_->DiscardLastReading()) return;
    message_ = Tr("Nothing to discard: the part has no samples.");
    UpdateStatus();
}

const std::vector<QAction *> &Station::Actions() const { return commands_->Actions(); }

QMenu *Station::PortMenu() const { return commands_->PortMenu(); }

void Station::FillPortMenu() { commands_->FillPortMenu(); }

void Station::Say(const QString &message) {
    message_ = message;
    UpdateStatus();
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

void Station::WriteReport() {
    const std::vector<int> &digits = log_.Digits();
    if (digits.empty()) {
        message_ = Tr("No report: the part has no samples.");
        UpdateStatus();
        return;
    }
    const PartReport report = ReportBuilder::Build(
        log_, TQtText::ToQString(StatusWords::Escaped(port_.name) + " " + port_.lineSettings), version_);
    QDir().mkpath(ReportFolder());
    const QString path = ReportFolder() + QString("/part-%1.pdf").arg(log_.Part());
    const QString error = report.Write(path);
    message_ = error.isEmpty() ? Tr("Report written: %1").arg(path) : Tr("Report not written: %1").arg(error);
    UpdateStatus();
}

QString Station::StatusText() const {
    QString text = Tr("Part %1").arg(log_.Part());
    if (!log_.PartId().empty()) text += " · " + QString::fromStdString(log_.PartId());
    if (!log_.Verdict().empty()) text += " · " + QString::fromStdString(log_.Verdict());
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
