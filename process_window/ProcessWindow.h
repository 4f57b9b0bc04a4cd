#pragma once

#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "CapabilityPanel.h"
#include "ProcessChartData.h"
#include "ProcessChartView.h"
#include "ProcessRecords.h"

// The process window: the individuals and moving-range charts of the chosen
// characteristic over the whole history (stage boundaries marked, parts that
// fired a rule in colour), and the capability of a stage. It follows new
// parts as they complete; the rules are run by whoever tells it, never here.
class ProcessWindow : public QWidget {
public:
    // Reads the history from the folder.
    explicit ProcessWindow(const QString &recordsFolder, QWidget *parent = nullptr);
    ~ProcessWindow() override;
    // Reads the history its owner keeps, which outlives the window and has
    // each part and stage before the window is told of it.
    ProcessWindow(const QString &recordsFolder, const ProcessRecords &owned, QWidget *parent = nullptr);

    // Reads the records folder again (a window of its own history).
    void Reload();
    // A part completed (or completed again) in the records, with the rules
    // that fired at it: the charts follow at once, the stage's figures
    // shortly after.
    void PartCompleted(const ProcessPart &part, const std::vector<ProcessMonitor::Signal> &fired);
    // The stage's figures brought up to date now (tests, the report).
    void RefreshFigures();
    // A new stage was begun.
    void StageBegun(const Stages::Stage &stage);

    // The review of a stage's base, written to baseline-reviews.csv and
    // shown at once: the part leaves the base of its stage, or the base is
    // kept as it is. False with the reason in `error` when it was not saved.
    bool ExcludeFromBaseline(long part, const QString &reason, QString &error);
    bool AcceptBaseline(int stage, const QString &reason, QString &error);
    // Told after a review was saved (the station takes it up).
    std::function<void(const BaselineReviews::Review &)> onReviewed;

    const ProcessChartData &Data() const { return *data_; }
    const ProcessChartView &Individuals() const { return *individuals_; }
    const ProcessChartView &MovingRanges() const { return *ranges_; }
    // Shows a range of parts; the whole history by default.
    void ShowParts(double x0, double x1);
    void ShowAll();

    // Where the window's size is kept: $XDG_CONFIG_HOME/roundness/process-window.conf.
    static QString SettingsFile();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    ProcessWindow(const QString &recordsFolder, const ProcessRecords *owned, QWidget *parent);
    // The size it had when last closed, within the screen; else one that fits a 1366×768 screen.
    void OpeningSize();
    void KeepSize() const;
    void Rebuild();
    void ShowStage();
    void PartMenu(long part, const QPoint &globalPos);
    bool Review(const BaselineReviews::Review &review, QString &error);

    QString folder_;
    std::optional<ProcessRecords> own_;  // a window of its own history
    const ProcessRecords *records_;      // own_, or the owner's
    std::unique_ptr<ProcessChartData> data_;
    QComboBox *characteristic_, *stage_;
    QLabel *summary_;
    ProcessChartView *individuals_, *ranges_;
    CapabilityPanel *capability_;
    QTimer *refresh_;
};
