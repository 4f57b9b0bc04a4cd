#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class PortSource;
class ProcessStation;
class QAction;
class QWidget;
class Station;
class StudyStation;

// The station's commands as the operator reaches them: the context menu on
// the window with its shortcuts, the Port submenu, and the dialogs that ask
// for a part ID, the limits or a file. What a command does is the station's
// (or the process's). The whole menu is built here, in one order:
//   New part, Discard last reading, Part ID…, Limits… |
//   Sign in…, Sign out |
//   Save picture…, Open records folder, Port ▸ |
//   Form of the part…, Part report (PDF) | About |
//   Process…, New baseline…, Process report (PDF)   (with a process) |
//   Gauge study…   (with a study station)
// It knows the station; the station does not know it.
class StationCommands : public QObject {
public:
    // A child of the station, gone with it. process: its commands close the
    // menu (null: none); portSource: where the Port menu lists ports from
    // (null: udev).
    StationCommands(Station &station, ProcessStation *process, QWidget *window, const PortSource *portSource);
    ~StationCommands() override;

    void AskPartId();
    // Asks for the operator's ID (typed, or scanned from a badge) and signs
    // them in; a refused ID is said and asked again.
    void AskSignIn();
    // Signs out; with sign_in=required asks for the next operator at once.
    void SignOut();
    // At start, with sign_in=required and nobody signed in: asks once the
    // window's loop runs. Not without a display: nobody could answer.
    void AskSignInAtStart();
    // The Limits dialog: roundness tolerance, smallest and largest diameter.
    void AskLimits();
    void SavePicture();
    void OpenRecordsFolder();
    void About();

    // Gauge study… (Ctrl+G) at the menu's end: the study station's command.
    void AddStudy(StudyStation &study);

    const std::vector<QAction *> &Actions() const { return actions_; }
    // The Port submenu; filled afresh each time it opens.
    QMenu *PortMenu() const { return portMenu_; }
    void FillPortMenu();

private:
    QAction *NewAction(const QString &text, const QString &shortcut);
    QAction *AddAction(const QString &text, const QString &shortcut, void (StationCommands::*command)());
    QAction *AddStationAction(const QString &text, const QString &shortcut, void (Station::*command)());
    QAction *AddProcessAction(const QString &text, const QString &shortcut, void (ProcessStation::*command)());
    QAction *AddSeparator();

    Station &station_;
    QPointer<ProcessStation> process_;
    QWidget *window_;
    const PortSource *portSource_;
    std::vector<QAction *> actions_;
    QPointer<QMenu> portMenu_;  // the window's child: gone with it
};
