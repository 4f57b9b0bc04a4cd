/*
 * Builds and drives the process window: a characteristic chooser and a stage chooser above the
 * individuals chart, the moving-range chart and the capability panel. The records are either the
 * owner's, reached through records_, or loaded into own_ with records_ pointing there. Choosing a
 * characteristic, beginning a stage, saving a review and any part that Follow cannot take all go
 * through Rebuild, which makes a new ProcessChartData, hands it to both charts, refills the stage
 * list and shows the chosen stage's capability. A completed part that Follow can take only moves
 * the charts, and the stage's figures wait for the single-shot timer. The window's size is written
 * to an INI file when it is hidden or destroyed while shown.
 */
#include "ProcessWindow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QSplitter>
#include <QVBoxLayout>

#include "FailureWords.h"
#include "LocalTime.h"
#include "ProcessTexts.h"

namespace {
// The stage's figures are computed again this long after the last part, not at each.
constexpr int kRefreshMs = 1500;
// Fits a 1366×768 screen with its panel and the window's frame.
constexpr int kWidth = 1100, kHeight = 660;
QString Tr(const char *text) { return QCoreApplication::translate("ProcessWindow", text); }
}  // namespace

ProcessWindow::ProcessWindow(const QString &recordsFolder, QWidget *parent)
    : ProcessWindow(recordsFolder, nullptr, parent) {}

ProcessWindow::ProcessWindow(const QString &recordsFolder, const ProcessRecords &owned, QWidget *parent)
    : ProcessWindow(recordsFolder, &owned, parent) {}

// records_ may be null here; the body then loads the folder into own_ before anything reads it.
ProcessWindow::ProcessWindow(const QString &recordsFolder, const ProcessRecords *owned, QWidget *parent)
    : QWidget(parent, Qt::Window),
      folder_(recordsFolder),
      records_(owned),
      characteristic_(new QComboBox),
      stage_(new QComboBox),
      summary_(new QLabel),
      individuals_(new ProcessChartView(ProcessChartView::Kind::Individuals)),
      ranges_(new ProcessChartView(ProcessChartView::Kind::MovingRanges)),
      capability_(new CapabilityPanel),
      refresh_(new QTimer(this)) {
    setWindowTitle(Tr("Process"));
    for (const Characteristic c : kCharacteristics)
        characteristic_->addItem(ProcessTexts::Name(c), static_cast<int>(c));
    auto *all = new QPushButton(Tr("Whole history"));
    auto *top = new QHBoxLayout;
    top->addWidget(characteristic_);
    top->addWidget(all);
    top->addStretch(1);
    top->addWidget(new QLabel(Tr("Capability of")));
    // Wide enough for the whole "stage N (from part M)".
    stage_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top->addWidget(stage_);
    auto *charts = new QSplitter(Qt::Vertical);
    charts->addWidget(individuals_);
    charts->addWidget(ranges_);
    charts->addWidget(capability_);
    charts->setStretchFactor(0, 3);
    charts->setStretchFactor(1, 2);
    charts->setStretchFactor(2, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(summary_);
    layout->addWidget(charts, 1);
    // Sized after the layout is filled, since the opening size is grown to the layout's minimum
    // size hint.
    OpeningSize();

    for (ProcessChartView *view : {individuals_, ranges_})
        view->onRangeRequested = [this](double x0, double x1) { ShowParts(x0, x1); };
    individuals_->onPartMenu = [this](long part, const QPoint &at) { PartMenu(part, at); };
    connect(characteristic_, &QComboBox::currentIndexChanged, this, [this] { Rebuild(); });
    connect(stage_, &QComboBox::currentIndexChanged, this, [this] { ShowStage(); });
    connect(all, &QPushButton::clicked, this, [this] { ShowAll(); });
    // Each start() restarts the countdown, so parts less than 1.5 s apart recompute the figures
    // once, after the last of them.
    refresh_->setSingleShot(true);
    refresh_->setInterval(kRefreshMs);
    connect(refresh_, &QTimer::timeout, this, [this] { RefreshFigures(); });
    // Reload loads the folder and calls Rebuild and ShowAll itself.
    if (!records_) {
        Reload();
        return;
    }
    Rebuild();
    ShowAll();
}

ProcessWindow::~ProcessWindow() {
    // A window destroyed while still shown keeps its size here; a hidden one already kept it in
    // hideEvent.
    if (isVisible()) KeepSize();
}

QString ProcessWindow::SettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/roundness/process-window.conf");
}

void ProcessWindow::OpeningSize() {
    QSize size(kWidth, kHeight);
    const QSize kept = QSettings(SettingsFile(), QSettings::IniFormat).value(QStringLiteral("size")).toSize();
    // A missing key gives an invalid size, so the 1100×660 default stays.
    if (kept.isValid()) size = kept;
    if (const QScreen *screen = this->screen()) size = size.boundedTo(screen->availableSize());
    // The screen bounds the size first and the minimum size hint last, so the hint wins over a
    // small screen; a kept 1600×900 on a 1366×728 available area opens at 1366×728.
    resize(size.expandedTo(minimumSizeHint()));
}

void ProcessWindow::KeepSize() const {
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("size"), size());
}

void ProcessWindow::hideEvent(QHideEvent *event) {
    KeepSize();
    QWidget::hideEvent(event);
}

void ProcessWindow::Reload() {
    // records_ points into own_, so it stays valid only while own_ is not reset; it must be set
    // before Rebuild dereferences it.
    own_ = ProcessRecords::Load(folder_.toStdString());
    records_ = &*own_;
    Rebuild();
    ShowAll();
}

void ProcessWindow::PartCompleted(const ProcessPart &part, const std::vector<ProcessMonitor::Signal> &fired) {
    // Following the end when it was in view.
    const bool atEnd = !data_ || data_->Parts().empty() || individuals_->RangeEnd() >= data_->Parts().back();
    const double width = individuals_->RangeEnd() - individuals_->RangeStart();
    // Only a window of its own history adds the part; an owner's history already has it.
    if (own_) own_->Add(part);
    // When Follow cannot take the part in place, or there is no data yet, the whole data is made
    // again.
    if (data_ && data_->Follow(*records_, part, fired)) {
        // The charts at once; the stage's figures when the station is idle.
        individuals_->SetData(data_.get());
        ranges_->SetData(data_.get());
        refresh_->start();
    } else {
        Rebuild();
    }
    // The span the user had is kept; with a width of 30 and a new last part 120 the view becomes
    // 90.5 to 120.5.
    if (atEnd && !data_->Parts().empty()) {
        const double end = data_->Parts().back() + 0.5;
        ShowParts(end - width, end);
    }
}

void ProcessWindow::RefreshFigures() {
    // Stopped so a direct call cancels a pending timeout and the figures are not computed twice.
    refresh_->stop();
    if (!data_) return;
    data_->RefreshLastStage(*records_);
    ShowStage();
}

void ProcessWindow::StageBegun(const Stages::Stage &stage) {
    if (own_) own_->AddStage(stage);
    // The stage list changes with a new stage, so the data is made again rather than followed.
    Rebuild();
}

void ProcessWindow::Rebuild() {
    // The view's range is read before the new data replaces the old, then set again so the same
    // parts stay in view.
    const double x0 = individuals_->RangeStart(), x1 = individuals_->RangeEnd();
    data_ = std::make_unique<ProcessChartData>(*records_,
                                               static_cast<Characteristic>(characteristic_->currentData().toInt()));
    individuals_->SetData(data_.get());
    ranges_->SetData(data_.get());
    ShowParts(x0, x1);
    const int chosen = stage_->currentIndex();
    // When nothing was chosen or the last stage was, the last stage stays chosen after the refill;
    // with stage 3 of 3 chosen and a fourth begun, stage 4 is shown.
    const bool last = chosen < 0 || chosen == stage_->count() - 1;
    {
        // Without the blocker each clear and addItem would call ShowStage on a half-filled list;
        // ShowStage runs once at the end instead.
        const QSignalBlocker quiet(stage_);
        stage_->clear();
        for (const ProcessChartData::Stage &s : data_->StageList())
            stage_->addItem(Tr("stage %1 (from part %2)").arg(s.stage.number).arg(s.stage.firstPart));
        stage_->setCurrentIndex(last ? stage_->count() - 1 : chosen);
    }
    summary_->setText(Tr("%1 complete parts in %2 stages, %3")
                          .arg(data_->Parts().size())
                          .arg(data_->StageList().size())
                          .arg(folder_));
    ShowStage();
}

void ProcessWindow::ShowStage() {
    const int i = stage_->currentIndex();
    // The index is -1 when the list is empty.
    if (!data_ || i < 0 || i >= static_cast<int>(data_->StageList().size())) return;
    capability_->Show(*data_, data_->StageList()[static_cast<std::size_t>(i)]);
}

void ProcessWindow::ShowParts(double x0, double x1) {
    individuals_->SetRange(x0, x1);
    ranges_->SetRange(x0, x1);
}

void ProcessWindow::ShowAll() {
    // With no parts the axes still get a span of 0 to 30; otherwise half a part is added at each
    // end, so parts 1 to 50 show from 0.5 to 50.5.
    if (!data_ || data_->Parts().empty()) return ShowParts(0, 30);
    ShowParts(data_->Parts().front() - 0.5, data_->Parts().back() + 0.5);
}

void ProcessWindow::PartMenu(long part, const QPoint &globalPos) {
    const ProcessChartData::Stage *stage = data_ ? data_->BaseOf(part) : nullptr;
    // Only a part in a stage's base gets the menu.
    if (!stage) return;
    QMenu menu(this);
    const bool excluded = data_->Excluded().count(part) > 0;
    QAction *exclude = menu.addAction(Tr("Exclude part %1 from baseline…").arg(part));
    // An excluded part cannot be excluded again, but its stage's base can still be accepted.
    exclude->setEnabled(!excluded);
    QAction *accept = menu.addAction(Tr("Accept baseline of stage %1").arg(stage->stage.number));
    // Taken before the menu's event loop runs: stage points into data_, which a part completed
    // meanwhile can replace.
    const int number = stage->stage.number;
    QAction *chosen = menu.exec(globalPos);
    if (chosen != exclude && chosen != accept) return;
    bool ok = false;
    const QString reason =
        chosen == exclude
            ? QInputDialog::getText(this, Tr("Exclude from baseline"),
                                    Tr("Part %1 stays on the chart; the control limits are computed again without it, "
                                       "from the base's other parts and the next ones.\nReason:")
                                        .arg(part),
                                    QLineEdit::Normal, {}, &ok)
            : QInputDialog::getText(this, Tr("Accept baseline"),
                                    Tr("The base of stage %1 is kept as it is, its points beyond the limits seen.\n"
                                       "Reason:")
                                        .arg(number),
                                    QLineEdit::Normal, {}, &ok);
    // A cancelled dialog saves nothing.
    if (!ok) return;
    QString error;
    const bool saved = chosen == exclude ? ExcludeFromBaseline(part, reason.trimmed(), error)
                                         : AcceptBaseline(number, reason.trimmed(), error);
    if (!saved) QMessageBox::warning(this, Tr("Baseline review not saved"), error);
}

bool ProcessWindow::ExcludeFromBaseline(long part, const QString &reason, QString &error) {
    // Checked again because the method is public and may be called without the menu.
    const ProcessChartData::Stage *stage = data_ ? data_->BaseOf(part) : nullptr;
    if (!stage) {
        error = Tr("part %1 is not in the base of a stage").arg(part);
        return false;
    }
    return Review({stage->stage.number, part, true, reason.toStdString(), LocalTime::Now()}, error);
}

bool ProcessWindow::AcceptBaseline(int stage, const QString &reason, QString &error) {
    if (!records_->StageList().Find(stage)) {
        error = Tr("no stage %1").arg(stage);
        return false;
    }
    // Part 0 and false mark the acceptance of the whole base rather than a part's exclusion.
    return Review({stage, 0, false, reason.toStdString(), LocalTime::Now()}, error);
}

bool ProcessWindow::Review(const BaselineReviews::Review &review, QString &error) {
    // The review is written to the folder first; memory and charts change only once it is saved.
    if (const Failure failed = BaselineReviews::Append(folder_.toStdString(), review)) {
        error = FailureWords::Text(failed);
        return false;
    }
    // A window of its own history keeps the review; the owner's history is
    // the owner's to change (it takes the review up before the charts are rebuilt).
    if (own_) own_->AddReview(review);
    if (onReviewed) onReviewed(review);
    Rebuild();
    return true;
}
