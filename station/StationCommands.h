#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class PortSource;
class QAction;
class QWidget;
class Station;

// The station's commands as the operator reaches them: the context menu on
// the window with its shortcuts, the Port submenu, and the dialogs that ask
// for a part ID, a tolerance or a file. What a command does is the station's.
class StationCommands : public QObject {
public:
    // portSource: where the Port menu lists ports from; null: udev.
    StationCommands(Station &station, QWidget *window, const PortSource *portSource);
    ~StationCommands() override;

    void AskPartId();
    void AskTolerance();
    void SavePicture();
    void OpenRecordsFolder();
    void About();

    const std::vector<QAction *> &Actions() const { return actions_; }
    // The Port submenu; filled afresh each time it opens.
    QMenu *PortMenu() const { return portMenu_; }
    void FillPortMenu();

private:
    QAction *NewAction(const QString &text, const QString &shortcut);
    QAction *AddAction(const QString &text, const QString &shortcut, void (StationCommands::*command)());
    QAction *AddStationAction(const QString &text, const QString &shortcut, void (Station::*command)());
    QAction *AddSeparator();

    Station &station_;
    QWidget *window_;
    const PortSource *portSource_;
    std::vector<QAction *> actions_;
    QPointer<QMenu> portMenu_;  // the window's child: gone with it
};
