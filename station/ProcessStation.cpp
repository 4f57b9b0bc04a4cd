/*
 * Connects the process monitor to the station. With recording on, the constructor loads the
 * process records on a background thread, installs Check as the station's process check and
 * listens for written parts. Records takes the loaded records on first use, and Monitor builds a
 * ProcessMonitor from them. Check runs the rules on a monitor copy for a row about to be written;
 * Written adopts that copy for the same part and revision, adds the part, keeps the stage limits
 * and sets the status. The rest opens the process window, starts baselines and writes the PDF
 * report.
 */
#include "ProcessStation.h"

#include <QCoreApplication>
#include <QDir>
#include <QInputDialog>
#include <QWidget>

#include "GaugeFacts.h"
#include "FailureWords.h"
#include "LocalTime.h"
#include "PartFigures.h"
#include "Stages.h"
#include "StudyMark.h"
#include "ProcessReportPdf.h"
#include "ProcessTexts.h"
#include "ProcessWindow.h"
#include "Station.h"
#include "StationIdentity.h"
#include "StatusPlaces.h"
#include "TForm1.h"

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("ProcessStation", text); }

// Turns decimal text into an integer at the given decimals; empty or unparsable text gives
// ProcessPart::kNotSet.
long long Scaled(const std::string &text, int decimals) {
    long long value = ProcessPart::kNotSet;
    if (text.empty() || !Gauge::ParseDecimal(text, decimals, value)) return ProcessPart::kNotSet;
    return value;
}

// The part as the records hold it, from its row.
ProcessPart PartOf(const PartRow &row) {
    const PartFigures figures(row.digits);
    ProcessPart part;
    part.part = row.part;
    part.roundness = figures.RoundnessHundredThousandths();
    // Each diameter is a radius scaled at the diameter's decimals, then doubled.
    part.diameter = 2 * Scaled(figures.AverageRadius(), ProcessPart::kDiameterDecimals);
    part.diameterMax = 2 * Scaled(figures.MaxRadius(), ProcessPart::kDiameterDecimals);
    part.diameterMin = 2 * Scaled(figures.MinRadius(), ProcessPart::kDiameterDecimals);
    // Limits without text, or with text that does not parse, become kNotSet.
    part.tolerance = Scaled(row.tolerance.Text(), ProcessPart::kRoundnessDecimals);
    part.sizeMin = Scaled(row.sizeMinMm, ProcessPart::kDiameterDecimals);
    part.sizeMax = Scaled(row.sizeMaxMm, ProcessPart::kDiameterDecimals);
    return part;
}

}  // namespace

ProcessStation::ProcessStation(TForm1 *form, Station &station)
    : form_(form), station_(&station), recording_(station.Recording()), folder_(station.RecordsFolder()) {
    // Without recording, nothing is loaded and no check or part handler is installed; only the
    // reopen and close handlers are.
    if (recording_) {
        const std::string folder = folder_.toStdString();
        loading_ = std::async(std::launch::async, [folder] { return ProcessRecords::Load(folder); });
        station.SetProcessCheck([this](const PartRow &row) { return Check(row); });
        connections_.push_back(station.Events().partWritten.Connect([this](const PartRow &row) { Written(row); }));
    }
    connections_.push_back(form_->Events.parts.Connect([this](const MeasurementEvents::Part &part) {
        // A part reopened is no longer the one the rules spoke of.
        if (part.change == MeasurementEvents::Part::Change::Reopened) Say({}, false);
    }));
    // Once the window closes, Say no longer sets its status, and AskNewBaseline opens its dialog
    // without a parent.
    connections_.push_back(form_->Events.closed.Connect([this](const auto &) { form_ = nullptr; }));
}

// Subscriptions and the station's check are removed before waiting on the load, so neither calls
// into this object once it is being destroyed; an open process window is deleted with it.
ProcessStation::~ProcessStation() {
    connections_.clear();
    if (station_) station_->SetProcessCheck(nullptr);
    if (loading_.valid()) loading_.wait();
    delete window_.data();
}

ProcessRecords &ProcessStation::Records() {
    if (!history_) {
        // The first call waits for the background load if it is still running; get leaves the
        // future invalid, so the load is taken once. Without recording, the records start empty.
        // The stage limits are then kept from them, with any failure shown as status.
        history_ = loading_.valid() ? loading_.get() : ProcessRecords{};
        limits_.emplace(folder_.toStdString());
        if (const QString problem = KeepLimits(nullptr); !problem.isEmpty()) Say(problem, false);
    }
    return *history_;
}

const ProcessRecords &ProcessStation::History() { return Records(); }

QString ProcessStation::KeepLimits(const Stages::Stage *stage) {
    const Failure failed = stage ? limits_->Update(*history_, *stage) : limits_->Update(*history_);
    return failed ? Tr("Stage limits not saved: %1").arg(FailureWords::Text(failed)) : QString();
}

const ProcessMonitor &ProcessStation::Monitor() {
    if (!monitor_) monitor_.emplace(Records());
    return *monitor_;
}

std::string ProcessStation::Check(const PartRow &row) {
    if (StudyMark::Is(row.id)) return {};
    // The rules run on the monitor as it will be once the row is written;
    // Written takes that monitor up, base review included, without running them again.
    ProcessMonitor after = Monitor();
    // The copy gets the part; the station's monitor is unchanged until Written.
    std::vector<ProcessMonitor::Signal> fired = after.Add(PartOf(row));
    const std::string column = ProcessMonitor::Column(fired);
    // Only the latest check is kept; Written matches it by part number and revision.
    checked_.emplace(Checked{row.part, row.revision, std::move(fired), std::move(after)});
    return column;
}

void ProcessStation::Written(const PartRow &row) {
    // A gauge study's measurement is no part of the process (StudyMark).
    if (!row.complete || StudyMark::Is(row.id)) return;
    const ProcessPart part = PartOf(row);
    // Called for its effect: monitor_ and history_ exist from here on.
    Monitor();
    std::vector<ProcessMonitor::Signal> fired;
    // A row that Check already ran for reuses its signals and monitor copy; any other row runs the
    // rules now.
    if (checked_ && checked_->part == row.part && checked_->revision == row.revision) {
        fired = std::move(checked_->fired);
        *monitor_ = std::move(checked_->after);
    } else {
        fired = monitor_->Add(part);
    }
    checked_.reset();
    Records().Add(part);
    // The limits of the stage the part belongs to are kept after the part is added.
    const QString problem = KeepLimits(&history_->StageList().Of(part.part));
    QString status = fired.empty() ? QString() : ProcessTexts::Status(fired);
    // Signals come first, then each pending base review, joined by "; ", then a limits problem
    // after " · ".
    for (const ProcessMonitor::ToReview &review : monitor_->BaseToReview())
        status = (status.isEmpty() ? QString() : status + QStringLiteral("; ")) + ProcessTexts::ToReview(review);
    if (!problem.isEmpty()) status = status.isEmpty() ? problem : status + QStringLiteral(" · ") + problem;
    // The tone is a warning only when there is text.
    Say(status, true);
    if (window_) window_->PartCompleted(part, fired);
}

void ProcessStation::Say(const QString &words, bool signal) {
    status_ = words;
    if (form_)
        form_->Places().SetProcessMessage(
            words, signal && !words.isEmpty() ? StatusPlaces::Tone::Warning : StatusPlaces::Tone::Plain);
}

void ProcessStation::ShowWindow() {
    if (!recording_) return;
    if (!window_) {
        window_ = new ProcessWindow(folder_, Records());
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setAttribute(Qt::WA_QuitOnClose, false);  // the measurement window ends the program
        // A review is logged, added to the records, and the monitor rebuilt from them, in that
        // order.
        window_->onReviewed = [this](const BaselineReviews::Review &review) {
            // Logged before the stage's figures take it up.
            if (station_)
                station_->LogChange(review.exclude ? "baseline_exclusion" : "baseline_acceptance",
                                    "stage " + std::to_string(review.stage),
                                    review.exclude ? "part " + std::to_string(review.part) : "accepted", review.reason);
            Records().AddReview(review);
            monitor_.emplace(Records());  // the reviewed base's limits from the next part on
        };
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool ProcessStation::NewBaseline(const QString &reason, QString &error) {
    const ProcessMonitor &monitor = Monitor();
    // No stage beyond Stages::kLargestStage can be started.
    if (monitor.Stage() >= Stages::kLargestStage) {
        error = Tr("stage %1 is the last number the records hold").arg(Stages::kLargestStage);
        return false;
    }
    // The next part: the one in progress once it has samples, else this one.
    const long number = station_ ? station_->PartNumber() : monitor.FirstPart();
    // For example, at part 40 with 3 samples the stage begins with part 41; with no samples yet,
    // it begins with part 40.
    const long next = number + (station_ && station_->Samples() > 0 ? 1 : 0);
    const Stages::Stage stage{monitor.Stage() + 1, next, LocalTime::Now(), reason.toStdString()};
    // Logged before the stage begins: the old and the new stage's number.
    if (station_)
        station_->LogChange("baseline", std::to_string(monitor.Stage()), std::to_string(stage.number), stage.reason);
    Failure passedOver;
    // Stages::Add saves first; only then are the monitor, records and window moved on, so a
    // failure leaves all of them on the old stage. The change is already logged.
    if (const Failure failed = Stages::Add(folder_.toStdString(), stage, &passedOver)) {
        error = FailureWords::Text(failed);
        return false;
    }
    monitor_->NewStage(stage.number, stage.firstPart);
    Records().AddStage(stage);
    if (window_) window_->StageBegun(stage);
    QString words = Tr("Process: stage %1 begins with part %2").arg(stage.number).arg(stage.firstPart);
    // A FIFO, link or directory at stages.csv is named, with where the stage went.
    if (passedOver) words += QStringLiteral("; ") + FailureWords::Text(passedOver);
    Say(words, false);
    return true;
}

void ProcessStation::AskNewBaseline() {
    if (!recording_) return;
    bool ok = false;
    const QString reason = QInputDialog::getText(form_ ? form_->Widget() : nullptr, Tr("New baseline"),
                                                 Tr("The control limits are taken afresh from the next 25 parts.\n"
                                                    "Reason (e.g. wheel dressed):"),
                                                 QLineEdit::Normal, {}, &ok);
    if (!ok) return;
    QString error;
    // The reason is trimmed; a failure appears as status, not as a dialog.
    if (!NewBaseline(reason.trimmed(), error)) Say(Tr("New baseline not saved: %1").arg(error), false);
}

QString ProcessStation::WriteReport(QString &error) {
    const int stage = Monitor().Stage();
    // The report goes into the records folder, named for the monitor's current stage.
    const QString path = QDir(folder_).filePath(ProcessReportPdf::FileName(stage));
    // The station as the records and the database name it: the station= setting, else the host.
    QString station = station_ ? station_->Settings().stationName : QString();
    if (station.isEmpty()) station = QString::fromStdString(StationIdentity::HostName());
    // An empty path returned tells the caller that error holds the reason.
    if (const Failure failed = ProcessReportPdf::Write(History(), stage, path, station)) {
        error = FailureWords::Text(failed);
        return {};
    }
    return path;
}

void ProcessStation::WriteReportCommand() {
    if (!recording_) return;
    QString error;
    const QString path = WriteReport(error);
    Say(path.isEmpty() ? Tr("Process report not written: %1").arg(error) : Tr("Process report written to %1").arg(path),
        false);
}

ProcessWindow *ProcessStation::Window() const { return window_.data(); }
