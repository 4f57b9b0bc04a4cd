#include "Station.h"

#include <QBuffer>
#include "SafeFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QThreadPool>
#include <QTimer>
#include <iostream>
#include <mutex>
#include <tuple>

#include "FailureWords.h"
#include "FormAnalysis.h"
#include "FormWindow.h"
#include "GaugeFacts.h"
#include "HeadlessLine.h"
#include "PartIdRule.h"
#include "PartFigures.h"
#include "PartReport.h"
#include "ChangeHistory.h"
#include "DatabaseLink.h"
#include "LocalTime.h"
#include "PortList.h"
#include "ProgramVersion.h"
#include "UdevPortSource.h"
#include "Reconnector.h"
#include "ReportBuilder.h"
#include "StationIdentity.h"
#include "StatusWords.h"
#include "TQtText.h"
#include "VerdictTexts.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("Station", text); }

std::string Utf8(const QString &text) { return text.toUtf8().toStdString(); }

// A report is handed to the reports' thread, and said on the main thread
// once written, each under this mutex: Qt's thread pool and queue hand them
// over behind locks the thread sanitizer cannot see.
std::mutex &ReportHandOver() {
    static std::mutex handOver;
    return handOver;
}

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
      print_(options.print),
      printError_(options.printError),
      reportEveryPart_(configuration.reportEveryPart),
      version_(options.version),
      recordsFolder_(configuration.recordsFolder.value_or(configuration.settings.recordsFolder)),
      records_(OpenRecords(configuration, recordsRefused_)),
      // A forged or huge number in the records is taken no further than the last.
      log_(records_.get(), records_ ? std::min(records_->LastPartNumber(), PartRow::kLargestPart) + 1 : 1,
           [](const Failure &failure) { return Utf8(FailureWords::English(failure)); }),
      reconnector_(options.reconnector),
      ports_(options.ports),
      operatorShown_(configuration.settings.signInRequired || configuration.operatorId.has_value()) {
    log_.SetLimits(configuration.limits);
    LogStart(configuration);
    reports_.setMaxThreadCount(1);
    // The rows are written after the hand-over, in order.
    log_.WriteTo({.reading =
                      [this](const ReadingRow &row) {
                          if (records_) Later([this, row] { records_->Add(row); });
                      },
                  .part = [this](const PartRow &row) { Later([this, row] { WritePart(row); }); }});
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
    if (records_) {
        // The records are the database's outbox; it hears the measurement
        // after the station, which writes them.
        database_ = std::make_unique<DatabaseLink>(DatabaseLink::Options{.setting = settings_.database,
                                                                         .option = options.database,
                                                                         .off = options.noDatabase,
                                                                         .stationName = settings_.stationName,
                                                                         .recordsFolder = recordsFolder_,
                                                                         .keptUuid = settings_.stationUuid,
                                                                         .settingsFile = settings_.file,
                                                                         .keepUuid =
                                                                             [this](const QString &uuid) {
                                                                                 settings_.stationUuid = uuid;
                                                                                 return settings_.SaveStationUuid();
                                                                             },
                                                                         .changed = [this] { UpdateStatus(); },
                                                                         .log =
                                                                             [this](const QString &line) {
                                                                                 if (printParts_) Print(Utf8(line));
                                                                             }});
    }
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
    if (row && row->complete && reportEveryPart_) WritePartReport(true);
    if (part.change != Change::Left) FollowForm();
    UpdateStatus();
}

void Station::Heard(const MeasurementEvents::Port &port) {
    port_ = port;
    log_.SetDevice(port.name.str());
    if (port.state != MeasurementEvents::Port::State::Connected) return;
    // The gauge as the part rows name it, looked up once a port is open.
    const UdevPortSource udev;
    Failure why;
    const std::vector<PortList::Port> ports = PortList::List(ports_ ? *ports_ : udev, why);
    log_.SetGauge(PortList::GaugeName(ports, port.name.str(), port.device.str()));
}

void Station::LogStart(const Configuration &configuration) {
    if (!records_) return;
    std::vector<Failure> problems;
    const ChangeHistory history = ChangeHistory::Load(recordsFolder_.toStdString(), &problems);
    const auto &last = history.LastValues();
    const auto lastOf = [&](const std::string &what) {
        const auto found = last.find(what);
        return found == last.end() ? std::string() : found->second;
    };
    LogChange("start", lastOf("start"), ::Gauge::kProgramVersion);
    for (const Configuration::StartValue &value : configuration.startValues) {
        const auto found = last.find(value.what);
        // A value never logged is logged once it is other than unset.
        if (found == last.end() ? value.value == value.unset : found->second == value.value) continue;
        LogChange(value.what, found == last.end() ? value.unset : found->second, value.value, value.reason);
    }
    if (configuration.operatorId) {
        LogChange("sign_in", {}, Utf8(*configuration.operatorId), "--operator");
        log_.SetOperator(Utf8(*configuration.operatorId));
    }
}

void Station::LogChange(const std::string &what, const std::string &old, const std::string &now,
                        const std::string &reason) {
    if (!records_) return;
    records_->Add(ChangeRow{LocalTime::Now(), log_.Operator(), what, old, now, reason, ::Gauge::kProgramVersion});
}

bool Station::SignIn(const QString &id, QString &why) {
    const QString checked = PartIdRule::Checked(id, why, PartIdRule::Of::Operator);
    if (why.isEmpty() && checked.isEmpty()) why = Tr("An operator ID is not empty.");
    if (!why.isEmpty()) return false;
    LogChange("sign_in", log_.Operator(), Utf8(checked));
    log_.SetOperator(Utf8(checked));
    operatorShown_ = true;
    UpdateStatus();
    return true;
}

void Station::SignOut() {
    if (log_.Operator().empty()) return;
    LogChange("sign_out", log_.Operator(), {});
    log_.SetOperator({});
    UpdateStatus();
}

void Station::Later(std::function<void()> job) {
    jobs_.push_back(std::move(job));
    if (flushScheduled_ || flushing_) return;
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        flushScheduled_ = false;
        Flush();
    });
}

void Station::Flush() {
    // A job that leads to another (a listener's command) adds it to this round.
    if (flushing_) return;
    flushing_ = true;
    const bool any = !jobs_.empty();
    while (!jobs_.empty()) {
        const std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        job();
    }
    flushing_ = false;
    if (!any) return;
    // The rows are on disk now: the sender looks at once.
    if (database_) database_->RowsRecorded();
    UpdateStatus();
}

void Station::WritePart(PartRow row) {
    if (row.complete && processCheck_) row.processSignals = processCheck_(row);
    if (records_) records_->Add(row);
    if (printParts_) Print(HeadlessLine::For(row));
    events_.partWritten.Emit(row);
}

void Station::NewPart() {
    if (form_) form_->NewPart();
}

void Station::DiscardLastReading() {
    if (form_ && form_->DiscardLastReading()) return;
    Say(Tr("Nothing to discard: the part has no samples."));
}

void Station::SavePicture(const QString &file) {
    if (!form_) return;
    // Made in memory and put in place by SafeFile, never written through a
    // link or into a FIFO at the chosen name.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!form_->Widget()->grab().save(&buffer, "PNG")) {
        Say(Tr("Picture not saved: %1 cannot be written").arg(file));
        return;
    }
    const Failure failed = SafeFile::Replace(file.toStdString(), std::string_view(bytes.constData(), bytes.size()));
    Say(failed ? Tr("Picture not saved: %1").arg(FailureWords::Text(failed)) : Tr("Picture saved: %1").arg(file));
}

void Station::Print(const std::string &line) {
    if (print_) print_(line);
    else std::cout << line << std::endl;
}

void Station::PrintError(const std::string &line) {
    if (printError_) printError_(line);
    else std::cerr << line << '\n';
}

void Station::Say(const QString &message) {
    if (!finished_ && form_) form_->Places().SetMessage(message);
}

void Station::SayAbout(StatusPlaces::Subject subject, const QString &text, const QString &path) {
    if (finished_ || !form_) return;
    const bool problem = subject == StatusPlaces::Subject::Settings || subject == StatusPlaces::Subject::Records;
    form_->Places().SetFileMessage(subject, text, problem ? StatusPlaces::Tone::Warning : StatusPlaces::Tone::Plain,
                                   path);
}

void Station::SaySaved(const Failure &failed) {
    SayAbout(StatusPlaces::Subject::Settings,
             failed ? Tr("Settings not saved: %1").arg(FailureWords::Text(failed)) : QString());
}

void Station::ChoosePort(const QString &name) {
    if (!form_) return;
    LogChange("port", PortName(), Utf8(name));
    form_->SetPortName(Utf8(name));
    settings_.port = name;
    SaySaved(settings_.SavePort());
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
    LogChange("tolerance", log_.PartTolerance().Text(), tolerance.Text());
    log_.SetTolerance(tolerance);
    settings_.tolerance = tolerance;
    SaySaved(settings_.SaveTolerance());
    UpdateStatus();
    return true;
}

void Station::SetLimits(const Limits &limits, const QString &reason) {
    const Limits &was = log_.PartLimits();
    for (const auto &[what, old, now] : {std::tuple{"tolerance", was.Roundness().Text(), limits.Roundness().Text()},
                                         std::tuple{"size_min", was.SizeMinText(), limits.SizeMinText()},
                                         std::tuple{"size_max", was.SizeMaxText(), limits.SizeMaxText()}})
        if (old != now) LogChange(what, old, now, Utf8(reason));
    log_.SetLimits(limits);
    settings_.tolerance = limits.Roundness();
    settings_.sizeMinSteps = limits.SizeMinSteps();
    settings_.sizeMaxSteps = limits.SizeMaxSteps();
    SaySaved(settings_.SaveLimits());
    UpdateStatus();
}

void Station::FollowForm() {
    // A few harmonics of 30 samples and a repaint asked for: the window's own work.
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
        Say(Tr("No report: the part has no samples."));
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
    // Filled now, from the part as it is; drawn and written later for a
    // completed part, as its row.
    // The station as the records and the database name it: the station= setting, else the host.
    const QString station =
        settings_.stationName.isEmpty() ? QString::fromStdString(StationIdentity::HostName()) : settings_.stationName;
    const PartReport report = ReportBuilder::Build(
        log_, TQtText::ToQString(StatusWords::Escaped(port_.name) + " " + port_.lineSettings), version_, station);
    if (!automatic) return SayReport(report.Write(path), path);
    // Drawn and written on the reports' own thread, in order, after the
    // part's row; the close waits for it.
    Later([this, report, path] {
        ++reportsWriting_;
        // Handed to the reports' thread under the same mutex, both ways.
        const std::lock_guard handing(ReportHandOver());
        reports_.start([this, report, path] {
            std::unique_lock taken(ReportHandOver());
            taken.unlock();
            const Failure failed = report.Write(path);
            const std::lock_guard posting(ReportHandOver());
            QMetaObject::invokeMethod(
                this,
                [this, failed, path] {
                    std::unique_lock taking(ReportHandOver());
                    const Failure said = failed;
                    const QString written = path;
                    taking.unlock();
                    --reportsWriting_;
                    SayReport(said, written);
                },
                Qt::QueuedConnection);
        });
    });
}

void Station::SayReport(const Failure &failed, const QString &path) {
    if (failed) SayAbout(StatusPlaces::Subject::Report, Tr("Report not written: %1").arg(FailureWords::Text(failed)));
    else SayAbout(StatusPlaces::Subject::Report, Tr("Report written: %1").arg(path), path);
}

void Station::UpdateStatus() {
    if (finished_ || !form_) return;
    const QString verdict = QString::fromStdString(log_.Verdict());
    const StatusPlaces::Tone tone = verdict.isEmpty()   ? StatusPlaces::Tone::Plain
                                    : verdict == "PASS" ? StatusPlaces::Tone::Pass
                                                        : StatusPlaces::Tone::Fail;
    StatusPlaces &places = form_->Places();
    // PASS and FAIL in the user's words; every failed check after it, short,
    // and in full with its figures in the tooltip.
    places.SetOperator(QString::fromStdString(log_.Operator()), operatorShown_);
    places.SetPart(log_.Part(), QString::fromStdString(log_.PartId()), VerdictTexts::Verdict(log_.Verdict()), tone);
    if (!verdict.isEmpty())
        places.SetPartNote(VerdictTexts::Checks(log_.Judgement()), VerdictTexts::Reasons(log_.Judgement()));
    else places.SetPartNote({});
    QString records = notices_;
    if (log_.NumbersEnded())
        records = Tr("Records not kept: part %1 is the last number the records hold; choose another records folder")
                      .arg(PartRow::kLargestPart);
    else if (records_ && records_->Error())
        records = records_->Unwritten().empty()
                      ? Tr("Records not saved: %1").arg(FailureWords::Text(records_->Error()))
                      : Tr("Records not saved: %1; rows waiting: %2")
                            .arg(FailureWords::Text(records_->Error()), QString::number(records_->Unwritten().size()));
    SayAbout(StatusPlaces::Subject::Records, records);
    if (database_) places.SetLinkMessage(database_->StatusWords());
}

void Station::Finish() {
    if (finished_) return;
    finished_ = true;
    connections_.clear();
    log_.Finish(MeasurementEvents::Clock::now());
    // Nothing heard is lost: what waits for the hand-over is written now.
    Flush();
    reports_.waitForDone();
    form_ = nullptr;
    if (!records_) return;
    LogChange("stop", {}, {});
    records_->Flush();
    for (const std::string &row : records_->Unwritten()) PrintError("roundness: not saved: " + row);
    // The last part and the stop reach the server now if it answers soon;
    // else at the next start. Long enough for a batch, short enough for a shutdown.
    if (database_) database_->Finish(std::chrono::seconds(3));
}
