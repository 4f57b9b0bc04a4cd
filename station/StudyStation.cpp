/*
 * Runs a gauge study from the station's measurement events. Start or Continue fills plan_ and
 * done_ and sets records_, which is what Running tests. While it is set, each completed part is
 * saved as the first placement of the plan that is not yet done. The event handlers queue their
 * work through Later, so Take and Mark run after the event returns, in the order heard. Mark sets
 * the part's ID to the next trial's mark and Guide puts the next step on the status line. When
 * done_ covers the plan, Complete reads the file back, writes the PDF report and opens a window
 * with the figures.
 */
#include "StudyStation.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <sstream>

#include "FailureWords.h"
#include "GaugeFacts.h"
#include "LocalTime.h"
#include "SafeFile.h"
#include "Station.h"
#include "StatusPlaces.h"
#include "StudyAnalysis.h"
#include "StudyDialog.h"
#include "StudyMark.h"
#include "StudyReportPdf.h"
#include "StudyWords.h"
#include "TForm1.h"

namespace {
QString Tr(const char *text) { return QCoreApplication::translate("StudyStation", text); }

QString Q(const std::string &text) { return QString::fromStdString(text); }

std::string Translate(const char *context, const char *text) {
    return QCoreApplication::translate(context, text).toStdString();
}

QString Problem(const StudyProblem &problem) {
    const QString words = Q(StudyWords::Text(problem.reason.text, problem.reason.args, Translate));
    return problem.line ? QCoreApplication::translate("StudyStation", "line %1: %2").arg(problem.line).arg(words)
                        : words;
}

// Builds a key from the diameter's part, operator and trial, the same three fields a plan
// placement holds, so trials read from the file compare equal to the entries of plan_.
StudyPlan::Placement KeyOf(const StudyFile::Trial &trial) {
    return {trial.diameter.part, trial.diameter.op, trial.diameter.trial};
}
}  // namespace

// recordsFolder_ stays empty when the station keeps no records, and Start, Continue, Unfinished
// and Command all refuse a study then.
StudyStation::StudyStation(TForm1 *form, Station &station)
    : form_(form),
      station_(&station),
      recordsFolder_(station.Recording() ? station.RecordsFolder().toStdString() : std::string()) {
    connections_.push_back(form_->Events.parts.Connect([this](const MeasurementEvents::Part &part) { Heard(part); }));
    connections_.push_back(form_->Events.readings.Connect([this](const MeasurementEvents::Reading &reading) {
        // An ID typed during a study gives way to the study's mark.
        if (Running() && reading.outcome == MeasurementEvents::Reading::Outcome::Accepted) Later([this] { Mark(); });
    }));
    // form_ becomes null when the window closes, and each later use of it checks for that.
    connections_.push_back(form_->Events.closed.Connect([this](const auto &) { form_ = nullptr; }));
    if (const long unfinished = Unfinished())
        station.Say(Tr("Gauge study %1 is not finished: Gauge study… (Ctrl+G) continues it").arg(unfinished));
}

// The connections are cleared first, so no event reaches a half-destroyed object; figures_ is null
// when its window has already closed and deleted itself.
StudyStation::~StudyStation() {
    connections_.clear();
    if (form_) form_->Places().SetStudyMessage({});
    delete figures_.data();
}

// pending_ goes up now and down just before the job runs, so Idle is true only when nothing waits.
// A queued call runs from the event loop after the current handler has returned.
void StudyStation::Later(std::function<void()> job) {
    ++pending_;
    QMetaObject::invokeMethod(
        this,
        [this, job = std::move(job)] {
            --pending_;
            job();
        },
        Qt::QueuedConnection);
}

std::filesystem::path StudyStation::Folder() const { return recordsFolder_ / "studies"; }

void StudyStation::Heard(const MeasurementEvents::Part &part) {
    // While the reader waits only note it: the trial is written after the hand-over.
    if (Running()) Later([this, part] { Take(part); });
}

void StudyStation::Take(const MeasurementEvents::Part &part) {
    using Change = MeasurementEvents::Part::Change;
    // Checked again because a Leave or the last trial may have come between the event and this
    // queued job.
    if (!Running()) return;
    switch (part.change) {
        // A new part is no longer tied to the previous part's trial, so Mark may give it the next
        // mark.
        case Change::Started:
            partTrial_.reset();
            Mark();
            break;
        case Change::Left: break;
        case Change::Completed: {
            const StudyPlan::Placement *next = Next();
            // Only a part with the full count of samples becomes a trial; with none left to
            // measure the part is passed over.
            if (!next || part.digits.size() != static_cast<std::size_t>(Gauge::kMaxSamples)) break;
            const StudyPlan::Placement trial = *next;
            // The row is written before done_ changes, so a failed write leaves that placement
            // next and it is measured again.
            if (const Failure failed =
                    records_->Trial(LocalTime::Iso(part.time), trial.part, trial.op, trial.trial, part.digits)) {
                if (station_)
                    station_->Say(Tr("Study trial not saved: %1; measure it again").arg(FailureWords::Text(failed)));
                break;
            }
            done_.push_back(trial);
            partTrial_ = trial;
            // Returns without Guide here because Complete clears the guidance itself.
            if (done_.size() == plan_.size()) return Complete();
            break;
        }
        case Change::Reopened:
            // Its trial no longer stands: measured again, it is that trial again.
            if (partTrial_ && !done_.empty() && done_.back() == *partTrial_) DiscardLastTrial();
            partTrial_.reset();
            break;
    }
    Guide();
}

// Plan order decides: the first placement not yet in done_ is next, so a discarded trial becomes
// next again.
const StudyPlan::Placement *StudyStation::Next() const {
    for (const StudyPlan::Placement &p : plan_)
        if (std::find(done_.begin(), done_.end(), p) == done_.end()) return &p;
    return nullptr;
}

void StudyStation::Mark() {
    const StudyPlan::Placement *next = Next();
    // While partTrial_ holds, the window's part is already a trial and keeps its own mark.
    if (!Running() || !next || partTrial_ || !station_) return;
    const QString mark = Q(StudyMark::For(setup_.study, next->part, next->op, next->trial));
    // The ID is set only when it differs, so the mark is not written again on every event.
    if (station_->PartId() != mark) station_->SetPartId(mark);
}

void StudyStation::Guide() {
    const StudyPlan::Placement *next = Running() ? Next() : nullptr;
    if (!next) guidance_.clear();
    else if (setup_.type == 1)
        guidance_ = Tr("Study %1 · master %2 · placement %3 of %4 — place the master")
                        .arg(setup_.study)
                        .arg(Q(next->part))
                        .arg(next->trial)
                        .arg(plan_.size());
    else
        guidance_ = Tr("Study %1 · part %2 · operator %3 · trial %4 — place the part")
                        .arg(setup_.study)
                        .arg(Q(next->part), Q(next->op))
                        .arg(next->trial);
    if (form_) form_->Places().SetStudyMessage(guidance_);
}

// The number, time and plan text are filled in here. The set-up row is written before any member
// changes, so a failed write leaves the station as it was.
bool StudyStation::Start(StudyFile::Setup setup, const std::vector<StudyPlan::Placement> &plan, QString &error) {
    if (Running()) {
        error = Tr("study %1 is running; leave it first").arg(setup_.study);
        return false;
    }
    if (recordsFolder_.empty() || !station_) {
        error = Tr("a gauge study is kept in the records folder, and no records are kept");
        return false;
    }
    if (plan.empty()) {
        error = Tr("the study has no measurements");
        return false;
    }
    // NextNumber decides the study's number from the records folder.
    const long number = StudyRecords::NextNumber(recordsFolder_);
    auto records = std::make_unique<StudyRecords>(recordsFolder_, number);
    setup.study = number;
    setup.time = LocalTime::Now();
    setup.plan = StudyPlan::Text(plan);
    if (const Failure failed = records->Setup(setup)) {
        error = FailureWords::Text(failed);
        return false;
    }
    // Logged before the measurements become trials.
    station_->LogChange("gauge_study", {}, "study " + std::to_string(number), "begun");
    // State is taken only once the set-up is saved, and Running becomes true here.
    records_ = std::move(records);
    setup_ = setup;
    plan_ = plan;
    done_.clear();
    Lead();
    return true;
}

// Reads study-<n>.csv, parses it, then parses the plan held in its set-up. Each failure puts its
// reason, with the path where one is given, in error.
bool StudyStation::Load(long study, StudyFile::Study &read, std::vector<StudyPlan::Placement> &plan,
                        QString &error) const {
    const std::filesystem::path path = Folder() / ("study-" + std::to_string(study) + ".csv");
    std::string text;
    if (const Failure failed = SafeFile::Read(path, text)) {
        error = FailureWords::Text(failed);
        return false;
    }
    StudyProblem problem;
    if (!StudyFile::Read(text, read, problem)) {
        error = Q(path.string()) + ": " + Problem(problem);
        return false;
    }
    if (!StudyPlan::Parse(read.setup.plan, plan)) {
        error = Tr("%1: the set-up holds no order of measurements").arg(Q(path.string()));
        return false;
    }
    return true;
}

long StudyStation::Unfinished() const {
    if (recordsFolder_.empty()) return 0;
    // Counts down from the highest number, so the first unfinished study found is the largest. A
    // study is unfinished when it has fewer trials than planned. Files that fail to load are
    // passed over, and so is the running study.
    for (long n = StudyRecords::NextNumber(recordsFolder_) - 1; n > 0; --n) {
        StudyFile::Study read;
        std::vector<StudyPlan::Placement> plan;
        QString error;
        if (Running() && n == setup_.study) continue;
        if (Load(n, read, plan, error) && read.trials.size() < plan.size()) return n;
    }
    return 0;
}

bool StudyStation::Continue(long study, QString &error) {
    if (Running()) {
        error = Tr("study %1 is running; leave it first").arg(setup_.study);
        return false;
    }
    StudyFile::Study read;
    std::vector<StudyPlan::Placement> plan;
    // error is empty only when Load was never called (no records or no station), so the general
    // reason is given; a failed Load keeps its own words.
    if (recordsFolder_.empty() || !station_ || !Load(study, read, plan, error)) {
        if (error.isEmpty()) error = Tr("a gauge study is kept in the records folder, and no records are kept");
        return false;
    }
    // Decided by counts: a file with at least as many trials as placements is finished.
    if (read.trials.size() >= plan.size()) {
        error = Tr("study %1 is finished").arg(study);
        return false;
    }
    station_->LogChange("gauge_study", {}, "study " + std::to_string(study), "continued");
    records_ = std::make_unique<StudyRecords>(recordsFolder_, study);
    setup_ = read.setup;
    plan_ = plan;
    done_.clear();
    // done_ is rebuilt from the file's trials, so Next resumes at the first placement not among
    // them.
    for (const StudyFile::Trial &t : read.trials) done_.push_back(KeyOf(t));
    Lead();
    return true;
}

// Called only by Start and Continue, after they have checked station_.
void StudyStation::Lead() {
    partTrial_.reset();
    report_.clear();
    // The study goes on with a part of its own.
    if (station_->Samples() > 0) station_->NewPart();
    Mark();
    Guide();
}

void StudyStation::DiscardLastTrial() {
    if (!Running()) return;
    if (done_.empty()) {
        if (station_) station_->Say(Tr("Study %1 has no trial to discard").arg(setup_.study));
        return;
    }
    const StudyPlan::Placement last = done_.back();
    // The discard row is written first, and done_ shrinks only when it was saved.
    if (const Failure failed = records_->Discard(LocalTime::Now(), last.part, last.op, last.trial)) {
        if (station_) station_->Say(Tr("Study trial not discarded: %1").arg(FailureWords::Text(failed)));
        return;
    }
    done_.pop_back();
    // The window's part no longer stands for a trial, so Mark may give it the mark again.
    if (partTrial_ && *partTrial_ == last) partTrial_.reset();
    if (station_)
        station_->Say(
            Tr("Study %1: trial %2 of %3 discarded").arg(setup_.study).arg(done_.size() + 1).arg(plan_.size()));
    Guide();
}

void StudyStation::Leave() {
    if (!Running()) return;
    const long study = setup_.study;
    if (station_) station_->LogChange("gauge_study", "study " + std::to_string(study), {}, "left");
    // Resetting records_ stops Running. plan_ and done_ stay as they were, and Guide then clears
    // the status line.
    records_.reset();
    partTrial_.reset();
    Guide();
    if (station_) station_->Say(Tr("Gauge study %1 left: Gauge study… (Ctrl+G) continues it").arg(study));
}

void StudyStation::Complete() {
    const long study = setup_.study;
    if (station_) station_->LogChange("gauge_study", "study " + std::to_string(study), {}, "ended");
    // Running stops before the analysis, so events heard while the report is written are ignored.
    records_.reset();
    partTrial_.reset();
    Guide();
    StudyFile::Study read;
    std::vector<StudyPlan::Placement> plan;
    QString error;
    StudyAnalysis::Both both;
    StudyProblem problem;
    // The study is read back from its file, so the figures come from what was saved rather than
    // from done_.
    if (!Load(study, read, plan, error)) {
        if (form_)
            form_->Places().SetFileMessage(StatusPlaces::Subject::Report, Tr("Study report not written: %1").arg(error),
                                           StatusPlaces::Tone::Warning);
        return;
    }
    if (!StudyAnalysis::Compute(read, both, problem)) {
        if (form_)
            form_->Places().SetFileMessage(StatusPlaces::Subject::Report,
                                           Tr("Study report not written: %1").arg(Problem(problem)),
                                           StatusPlaces::Tone::Warning);
        return;
    }
    const QString path = Q((Folder() / StudyReportPdf::FileName(study).toStdString()).string());
    const Failure failed = StudyReportPdf::Write(read, both, path);
    // report_ changes only when the PDF was written.
    if (!failed) report_ = path;
    if (form_)
        form_->Places().SetFileMessage(StatusPlaces::Subject::Report,
                                       failed ? Tr("Study report not written: %1").arg(FailureWords::Text(failed))
                                              : Tr("Gauge study %1 complete; report written: %2").arg(study).arg(path),
                                       failed ? StatusPlaces::Tone::Warning : StatusPlaces::Tone::Plain,
                                       failed ? QString() : path);

    // The figures, as the command line and the report say them.
    std::ostringstream words;
    words << Translate("GaugeStudy", "Mean diameter (mm)") << '\n';
    StudyWords::Say(words, both.diameter, Translate);
    words << '\n' << Translate("GaugeStudy", "Roundness (mm)") << '\n';
    StudyWords::Say(words, both.roundness, Translate);
    // Only one figures window is kept: the previous one is deleted, or is already null if the user
    // closed it.
    delete figures_.data();
    // Qt::Window makes a separate top-level window even though it has the form's widget as parent.
    auto *window = new QWidget(form_ ? form_->Widget() : nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the figures window does not end the application.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowTitle(Tr("Gauge study %1").arg(study));
    auto *text = new QPlainTextEdit(Q(words.str()), window);
    text->setReadOnly(true);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(text);
    layout->addWidget(new QLabel(
        failed ? Tr("Report not written: %1").arg(FailureWords::Text(failed)) : Tr("Report: %1").arg(path), window));
    window->resize(640, 560);
    window->show();
    figures_ = window;
}

// While a study runs, this shows its progress. Otherwise, when there are no records it only
// informs, and an unfinished study is offered to continue before the set-up dialog.
void StudyStation::Command() {
    if (Running()) return Ask();
    QWidget *parent = form_ ? form_->Widget() : nullptr;
    if (recordsFolder_.empty() || !station_) {
        QMessageBox::information(parent, Tr("Gauge study"),
                                 Tr("A gauge study is kept in the records folder, and no records are kept."));
        return;
    }
    QString error;
    if (const long unfinished = Unfinished()) {
        QMessageBox box(QMessageBox::Question, Tr("Gauge study"),
                        Tr("Gauge study %1 is not finished. Continue it, or set up a new study?").arg(unfinished),
                        QMessageBox::Cancel, parent);
        QPushButton *continueButton = box.addButton(Tr("Continue study %1").arg(unfinished), QMessageBox::AcceptRole);
        QPushButton *newButton = box.addButton(Tr("New study…"), QMessageBox::ActionRole);
        box.exec();
        if (box.clickedButton() == continueButton) {
            if (!Continue(unfinished, error)) station_->Say(Tr("Gauge study not continued: %1").arg(error));
            return;
        }
        // Cancel, or closing the box, ends here without the dialog.
        if (box.clickedButton() != newButton) return;
    }
    StudyDialog dialog(station_->PartLimits(), parent);
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog's set-up and plan are used only after OK.
    if (!Start(dialog.Setup(), dialog.Plan(), error)) station_->Say(Tr("Gauge study not begun: %1").arg(error));
}

void StudyStation::Ask() {
    QMessageBox box(QMessageBox::Information, Tr("Gauge study %1").arg(setup_.study),
                    Tr("%1 of %2 trials measured.\nNext: %3").arg(done_.size()).arg(plan_.size()).arg(guidance_),
                    QMessageBox::Close, form_ ? form_->Widget() : nullptr);
    QPushButton *discard = box.addButton(Tr("Discard last trial"), QMessageBox::ActionRole);
    // Discard stays disabled until a trial has been measured; Close does nothing.
    discard->setEnabled(!done_.empty());
    QPushButton *leave = box.addButton(Tr("Leave study"), QMessageBox::ActionRole);
    box.exec();
    if (box.clickedButton() == discard) DiscardLastTrial();
    else if (box.clickedButton() == leave) Leave();
}
