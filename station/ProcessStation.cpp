#include "ProcessStation.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QInputDialog>
#include <QWidget>

#include "GaugeFacts.h"
#include "FailureWords.h"
#include "LocalTime.h"
#include "PartFigures.h"
#include "ProcessReportPdf.h"
#include "ProcessTexts.h"
#include "ProcessWindow.h"
#include "Station.h"
#include "TForm1.h"

namespace {

QString Tr(const char *text) { return QCoreApplication::translate("ProcessStation", text); }

long long Scaled(const std::string &text, int decimals) {
    long long value = ProcessPart::kNotSet;
    if (text.empty() || !Gauge::ParseDecimal(text, decimals, value)) return ProcessPart::kNotSet;
    return value;
}

// The part as the records will hold it, from the row about to be written.
ProcessPart PartOf(const PartRow &row) {
    const PartFigures figures(row.digits);
    ProcessPart part;
    part.part = row.part;
    part.roundness = figures.RoundnessHundredThousandths();
    part.diameter = 2 * Scaled(figures.AverageRadius(), ProcessPart::kDiameterDecimals);
    part.tolerance = Scaled(row.tolerance.Text(), ProcessPart::kRoundnessDecimals);
    part.sizeMin = Scaled(row.sizeMinMm, ProcessPart::kDiameterDecimals);
    part.sizeMax = Scaled(row.sizeMaxMm, ProcessPart::kDiameterDecimals);
    return part;
}

}  // namespace

ProcessStation::ProcessStation(TForm1 *form, Station &station)
    : form_(form), station_(station), folder_(station.RecordsFolder()) {
    if (station_.Recording()) {
        const std::string folder = folder_.toStdString();
        loading_ = std::async(std::launch::async, [folder] { return ProcessRecords::Load(folder); });
        station_.SetProcessSignals([this](const PartRow &row) { return SignalsOf(row); });
    }
    QWidget *window = form_->Widget();
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    window->addAction(separator);
    AddAction(Tr("Process…"), QStringLiteral("Ctrl+R"), &ProcessStation::ShowWindow);
    AddAction(Tr("New baseline…"), {}, &ProcessStation::AskNewBaseline);
    AddAction(Tr("Process report (PDF)"), QStringLiteral("Ctrl+Shift+P"), &ProcessStation::WriteReportCommand);
}

ProcessStation::~ProcessStation() {
    station_.SetProcessSignals(nullptr);
    if (loading_.valid()) loading_.wait();
    delete window_.data();
}

void ProcessStation::AddAction(const QString &text, const QString &shortcut, void (ProcessStation::*command)()) {
    auto *action = new QAction(text, this);
    if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    // Without records there is no history to chart or to keep stages in.
    action->setEnabled(station_.Recording());
    connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    form_->Widget()->addAction(action);
}

ProcessRecords &ProcessStation::History() {
    if (!history_) {
        history_ = loading_.get();
        limits_.emplace(folder_.toStdString());
        if (const QString problem = KeepLimits(nullptr); !problem.isEmpty()) station_.SetProcessStatus(problem, false);
    }
    return *history_;
}

QString ProcessStation::KeepLimits(const Stages::Stage *stage) {
    const Failure failed = stage ? limits_->Update(*history_, *stage) : limits_->Update(*history_);
    return failed ? Tr("Stage limits not saved: %1").arg(FailureWords::Text(failed)) : QString();
}

const ProcessMonitor &ProcessStation::Monitor() {
    if (!monitor_) monitor_.emplace(History());
    return *monitor_;
}

std::string ProcessStation::SignalsOf(const PartRow &row) {
    const ProcessPart part = PartOf(row);
    Monitor();
    History().Add(part);
    const QString problem = KeepLimits(&history_->StageList().Of(part.part));
    const std::vector<ProcessMonitor::Signal> fired = monitor_->Add(part);
    QString status = fired.empty() ? QString() : ProcessTexts::Status(fired);
    for (const ProcessMonitor::ToReview &review : monitor_->BaseToReview())
        status = (status.isEmpty() ? QString() : status + QStringLiteral("; ")) + ProcessTexts::ToReview(review);
    if (!problem.isEmpty()) status = status.isEmpty() ? problem : status + QStringLiteral(" · ") + problem;
    station_.SetProcessStatus(status);
    if (window_) window_->PartCompleted(part);
    return ProcessMonitor::Column(fired);
}

void ProcessStation::ShowWindow() {
    if (!station_.Recording()) return;
    if (!window_) {
        window_ = new ProcessWindow(folder_, History());
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setAttribute(Qt::WA_QuitOnClose, false);  // the measurement window ends the program
        window_->onReviewed = [this](const BaselineReviews::Review &review) {
            History().AddReview(review);
            monitor_.emplace(History());  // the reviewed base's limits from the next part on
        };
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool ProcessStation::NewBaseline(const QString &reason, QString &error) {
    const ProcessMonitor &monitor = Monitor();
    // The next part: the one in progress once it has samples, else this one.
    const long next = station_.PartNumber() + (form_->Measurement.AcceptedSamples() > 0 ? 1 : 0);
    const Stages::Stage stage{monitor.Stage() + 1, next, LocalTime::Now(), reason.toStdString()};
    if (const Failure failed = Stages::Add(folder_.toStdString(), stage)) {
        error = FailureWords::Text(failed);
        return false;
    }
    monitor_->NewStage(stage.number, stage.firstPart);
    History().AddStage(stage);
    if (window_) window_->StageBegun(stage);
    station_.SetProcessStatus(Tr("Process: stage %1 begins with part %2").arg(stage.number).arg(stage.firstPart),
                              false);
    return true;
}

void ProcessStation::AskNewBaseline() {
    if (!station_.Recording()) return;
    bool ok = false;
    const QString reason = QInputDialog::getText(form_->Widget(), Tr("New baseline"),
                                                 Tr("The control limits are taken afresh from the next 25 parts.\n"
                                                    "Reason (e.g. wheel dressed):"),
                                                 QLineEdit::Normal, {}, &ok);
    if (!ok) return;
    QString error;
    if (!NewBaseline(reason.trimmed(), error))
        station_.SetProcessStatus(Tr("New baseline not saved: %1").arg(error), false);
}

QString ProcessStation::WriteReport(QString &error) {
    const int stage = Monitor().Stage();
    const QString path = QDir(folder_).filePath(ProcessReportPdf::FileName(stage));
    if (const Failure failed = ProcessReportPdf::Write(History(), stage, path)) {
        error = FailureWords::Text(failed);
        return {};
    }
    return path;
}

void ProcessStation::WriteReportCommand() {
    if (!station_.Recording()) return;
    QString error;
    const QString path = WriteReport(error);
    station_.SetProcessStatus(
        path.isEmpty() ? Tr("Process report not written: %1").arg(error) : Tr("Process report written to %1").arg(path),
        false);
}

ProcessWindow *ProcessStation::Window() const { return window_.data(); }
