#include "Station.h"

#include <QCoreApplication>
#include <QDir>
#include <iostream>

#include "FailureWords.h"
#include "FormAnalysis.h"
#include "FormWindow.h"
#include "GaugeFacts.h"
#include "PartIdRule.h"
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

// One station per records folder: while another holds it, none are kept here
// and refused says why.
std::unique_ptr<Records> OpenRecords(const Configuration &configuration, QString &refused) {
    if (!configuration.recordsFolder) return nullptr;
    auto records = std::make_unique<Records>(configuration.recordsFolder->toStdString());
    if (records->Refused()) refused = FailureWords::Text(records->Refused());
    return refused.isEmpty() ? std::move(records) : nullptr;
}
}  // namespace

Station::Station(TForm1 *form, const Configuration &configuration, const Options &options)
    : form_(form),
      settings_(configuration.settings),
      printParts_(options.printParts),
      reportEveryPart_(configuration.reportEveryPart),
      version_(options.version),
      recordsFolder_(configuration.recordsFolder.value_or(configuration.settings.recordsFolder)),
      records_(OpenRecords(configuration, recordsRefused_)),
      log_(records_.get(), records_ ? records_->LastPartNumber() + 1 : 1,
           [](const Failure &failure) { return Utf8(FailureWords::English(failure)); }),
      reconnector_(options.reconnector) {
    log_.SetTolerance(configuration.tolerance);
    QStringList notices;
    if (records_)
        for (const Failure &notice : records_->Notices()) notices << FailureWords::Text(notice);
    notices_ = notices.join(" · ");
    QStringList problems = configuration.problems;
    if (!recordsRefused_.isEmpty()) problems << Tr("No records kept: %1").arg(recordsRefused_);
    form_->Places().SetFileMessages(StatusPlaces::Subject::Settings, problems, StatusPlaces::Tone::Warning);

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
        if (row.complete)
            std::cout << "part " << row.part << ": roundness " << PartFigures(row.digits).Roundness() << " mm, "
                      << row.digits.size() << " samples" << (verdict.empty() ? "" : ", " + verdict) << std::endl;
        else
            std::cout << "part " << row.part << ": incomplete, " << row.digits.size() << " of " << Gauge::kMaxSamples
                      << " samples" << std::endl;
    }
}

void Station::NewPart() {
    if (form_) form_->NewPart();
}

void Station::DiscardLastReading() {
    if (form_ && form_->DiscardLastReading()) return;
    Say(Tr("Nothing to discard: the part has no samples."));
}

const std::vector<QAction *> &Station::Actions() const { return commands_->Actions(); }

QMenu *Station::PortMenu() const { return commands_->PortMenu(); }

void Station::FillPortMenu() { commands_->FillPortMenu(); }

void Station::Say(const QString &message) {
    if (!finished_ && form_) form_->Places().SetMessage(message);
}

void Station::SayAbout(StatusPlaces::Subject subject, const QString &text, const QString &path) {
    if (finished_ || !form_) return;
    const bool problem = subject == StatusPlaces::Subject::Settings || subject == StatusPlaces::Subject::Records;
    form_->Places().SetFileMessage(subject, text, problem ? StatusPlaces::Tone::Warning : StatusPlaces::Tone::Plain,
                                   path);
}

void Station::ChoosePort(const QString &name) {
    if (!form_) return;
    form_->SetPortName(Utf8(name));
    settings_.port = name;
    QString error;
    SayAbout(StatusPlaces::Subject::Settings, settings_.SavePort(error) ? QString() : error);
    if (reconnector_) reconnector_->Reopen();
    else form_->ReopenPort();
    UpdateStatus();
}

void Station::SetPartId(const QString &id) {
    QString why;
    const QString checked = PartIdRule::Checked(id, why);
    if (why.isEmpty()) log_.SetPartId(Utf8(checked));
    else Say(why);
    UpdateStatus();
}

bool Station::SetTolerance(const QString &text, QString &error) {
    Tolerance tolerance;
    Failure why;
    if (!Tolerance::Parse(Utf8(text), tolerance, why)) {
        error = FailureWords::Text(why);
        return false;
    }
    log_.SetTolerance(tolerance);
    settings_.tolerance = tolerance;
    QString saveError;
    SayAbout(StatusPlaces::Subject::Settings, settings_.SaveTolerance(saveError) ? QString() : saveError);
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
        Say(Tr("No report: the part has no samples."));
        return;
    }
    const PartReport report = ReportBuilder::Build(
        log_, TQtText::ToQString(StatusWords::Escaped(port_.name) + " " + port_.lineSettings), version_);
    QDir().mkpath(ReportFolder());
    const QString path = ReportFolder() + QString("/part-%1.pdf").arg(log_.Part());
    const QString error = report.Write(path);
    if (error.isEmpty()) SayAbout(StatusPlaces::Subject::Report, Tr("Report written: %1").arg(path), path);
    else SayAbout(StatusPlaces::Subject::Report, Tr("Report not written: %1").arg(error));
}

void Station::UpdateStatus() {
    if (finished_ || !form_) return;
    const QString verdict = QString::fromStdString(log_.Verdict());
    const StatusPlaces::Tone tone = verdict.isEmpty()   ? StatusPlaces::Tone::Plain
                                    : verdict == "PASS" ? StatusPlaces::Tone::Pass
                                                        : StatusPlaces::Tone::Fail;
    form_->Places().SetPart(log_.Part(), QString::fromStdString(log_.PartId()), verdict, tone);
    QString records = notices_;
    if (records_ && records_->Error())
        records = records_->Unwritten().empty()
                      ? Tr("Records not saved: %1").arg(FailureWords::Text(records_->Error()))
                      : Tr("Records not saved: %1; rows waiting: %2")
                            .arg(FailureWords::Text(records_->Error()), QString::number(records_->Unwritten().size()));
    SayAbout(StatusPlaces::Subject::Records, records);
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
