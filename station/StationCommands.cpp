/*
 * Builds the station window's context menu and shortcuts, and carries out the commands that need a
 * dialog or a file chooser. The constructor adds the actions in menu order through NewAction,
 * which attaches each one to the window and to actions_. The Add… helpers then connect each
 * action's triggered signal to a member of this object, of the Station, or of the ProcessStation.
 * Station and process commands are only forwarded. This file's own commands gather input (part ID,
 * limits, operator, file name) and hand it to the station. The Port submenu is rebuilt on every
 * opening from the given PortSource, or from udev when none was given.
 */
#include "StationCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <filesystem>

#include "DatabaseLink.h"
#include "FailureWords.h"
#include "LimitsDialog.h"
#include "PartIdRule.h"
#include "PortList.h"
#include "ProcessStation.h"
#include "Station.h"
#include "StudyMark.h"
#include "StudyStation.h"
#include "UdevPortSource.h"

namespace {
// The context "StationCommands" groups these strings for translation lookup.
QString Tr(const char *text) { return QCoreApplication::translate("StationCommands", text); }
}  // namespace

StationCommands::StationCommands(Station &station, ProcessStation *process, QWidget *window,
                                 const PortSource *portSource)
    : QObject(&station), station_(station), process_(process), window_(window), portSource_(portSource) {
    // With ActionsContextMenu the window shows its own actions() as the right-click menu, so the
    // order of the addAction calls below is the order of the menu.
    window_->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddStationAction(Tr("New part"), "Ctrl+N", &Station::NewPart);
    AddStationAction(Tr("Discard last reading"), "Ctrl+Z", &Station::DiscardLastReading);
    AddAction(Tr("Part ID…"), "Ctrl+I", &StationCommands::AskPartId);
    AddAction(Tr("Limits…"), "Ctrl+T", &StationCommands::AskLimits);
    AddSeparator();
    AddAction(Tr("Sign in…"), "Ctrl+L", &StationCommands::AskSignIn);
    AddAction(Tr("Sign out"), "Ctrl+Shift+L", &StationCommands::SignOut);
    AddSeparator();
    AddAction(Tr("Save picture…"), "Ctrl+S", &StationCommands::SavePicture);
    // The enabled state is set once, here: whether records are kept is read at construction and is
    // not checked again when the menu opens.
    AddAction(Tr("Open records folder"), {}, &StationCommands::OpenRecordsFolder)->setEnabled(station_.Recording());
    // This separator is kept so that the Port submenu can be inserted in front of it at the end of
    // the constructor.
    QAction *beforePort = AddSeparator();
    AddStationAction(Tr("Form of the part…"), "Ctrl+H", &Station::ShowForm);
    AddStationAction(Tr("Part report (PDF)"), "Ctrl+P", &Station::WriteReport);
    AddSeparator();
    AddAction(Tr("About"), {}, &StationCommands::About);
    // process_ is null when no ProcessStation was given; then the process actions and their
    // separator are left out entirely.
    if (process_) {
        AddSeparator();
        AddProcessAction(Tr("Process…"), QStringLiteral("Ctrl+R"), &ProcessStation::ShowWindow);
        AddProcessAction(Tr("New baseline…"), {}, &ProcessStation::AskNewBaseline);
        AddProcessAction(Tr("Process report (PDF)"), QStringLiteral("Ctrl+Shift+P"),
                         &ProcessStation::WriteReportCommand);
    }
    // The Port submenu follows Open records folder. Ports come and go: the
    // list is taken each time the menu opens.
    portMenu_ = new QMenu(Tr("Port"), window_);
    // aboutToShow fires before each opening, so the port list is rebuilt every time and not once.
    connect(portMenu_, &QMenu::aboutToShow, this, &StationCommands::FillPortMenu);
    QAction *port = portMenu_->menuAction();
    // insertAction places the submenu before beforePort, right after Open records folder, although
    // it is created last; it also goes into actions_ like the other actions.
    window_->insertAction(beforePort, port);
    actions_.push_back(port);
}

// portMenu_ is a QPointer: if the window and its child menu were destroyed first, data() is null
// and the delete does nothing.
StationCommands::~StationCommands() {
    // Going before the window: its context menu keeps no Port submenu. The
    // actions, ours, leave the menu as they go.
    delete portMenu_.data();
}

// Separators are actions too: they are parented to this object so they go with it, and recorded in
// actions_ so Actions() lists the menu as built.
QAction *StationCommands::AddSeparator() {
    auto *action = new QAction(this);
    action->setSeparator(true);
    window_->addAction(action);
    actions_.push_back(action);
    return action;
}

QAction *StationCommands::NewAction(const QString &text, const QString &shortcut) {
    auto *action = new QAction(text, this);
    // An empty shortcut, the {} given for Open records folder and About, leaves the action without
    // a key.
    if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(shortcut));
        // WindowShortcut: the key works anywhere in the window, not only while the menu is open.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    window_->addAction(action);
    actions_.push_back(action);
    return action;
}

QAction *StationCommands::AddAction(const QString &text, const QString &shortcut, void (StationCommands::*command)()) {
    QAction *action = NewAction(text, shortcut);
    // The member pointer is captured by value and called on this; with this as the context object,
    // the connection ends when StationCommands is destroyed.
    connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    return action;
}

QAction *StationCommands::AddStationAction(const QString &text, const QString &shortcut, void (Station::*command)()) {
    QAction *action = NewAction(text, shortcut);
    // The same for Station members. station_ is a reference, and this object is the station's
    // child, so the station outlives it.
    connect(action, &QAction::triggered, this, [this, command] { (station_.*command)(); });
    return action;
}

QAction *StationCommands::AddProcessAction(const QString &text, const QString &shortcut,
                                           void (ProcessStation::*command)()) {
    QAction *action = NewAction(text, shortcut);
    // Without records there is no history to chart or to keep stages in.
    action->setEnabled(station_.Recording());
    connect(action, &QAction::triggered, this, [this, command] {
        // process_ is a QPointer: once the ProcessStation has been destroyed, the action does
        // nothing.
        if (process_) (process_.data()->*command)();
    });
    return action;
}

// Called after construction, so the study's separator and action come last in the menu; unlike the
// helpers, it returns nothing.
void StationCommands::AddStudy(StudyStation &study) {
    AddSeparator();
    QAction *action = NewAction(Tr("Gauge study…"), QStringLiteral("Ctrl+G"));
    // A study is kept in the records folder.
    action->setEnabled(station_.Recording());
    // Guarded like process_: once the study station is destroyed, the action does nothing.
    QPointer<StudyStation> target(&study);
    connect(action, &QAction::triggered, this, [target] {
        if (target) target->Command();
    });
}

void StationCommands::FillPortMenu() {
    // The old entries are removed first, so an opening never shows ports from an earlier listing.
    portMenu_->clear();
    // The udev source is built on every fill but used only when no PortSource was given to the
    // constructor.
    const UdevPortSource udev;
    Failure why;
    const std::vector<PortList::Port> ports = PortList::List(portSource_ ? *portSource_ : udev, why);
    // A listing failure and an empty list each give one disabled entry, so the submenu never opens
    // empty.
    if (why) {
        portMenu_->addAction(Tr("Ports not listed: %1").arg(FailureWords::Text(why)))->setEnabled(false);
        return;
    }
    if (ports.empty()) {
        portMenu_->addAction(Tr("No serial ports found"))->setEnabled(false);
        return;
    }
    const std::string current = station_.PortName();
    std::error_code error;
    // The error_code overload does not throw: a current port that does not exist leaves
    // currentDevice empty. For example, a stable link that resolves to /dev/ttyUSB0 marks the
    // entry whose device is /dev/ttyUSB0.
    const std::string currentDevice = std::filesystem::canonical(current, error).string();
    for (const PortList::Port &p : ports) {
        QString text = QString::fromStdString(p.stableName);
        // The entry reads as the stable name, then the device in parentheses when it differs, then
        // " · " and the description when there is one.
        if (p.device != p.stableName) text += " (" + QString::fromStdString(p.device) + ")";
        if (!p.description.empty()) text += " · " + QString::fromStdString(p.description);
        QAction *action = portMenu_->addAction(text);
        action->setCheckable(true);
        // The current setting matches whether it was stored as the stable name, as the device, or
        // as a path that resolves to the device.
        action->setChecked(current == p.stableName || current == p.device || currentDevice == p.device);
        const QString name = QString::fromStdString(p.stableName);
        // The station is handed the stable name, whichever form matched.
        connect(action, &QAction::triggered, this, [this, name] { station_.ChoosePort(name); });
    }
}

// The current ID is offered for editing; Cancel leaves it as it was. PartIdRule::Checked returns
// the checked text and puts any problem in why.
void StationCommands::AskPartId() {
    bool ok = false;
    const QString id =
        QInputDialog::getText(window_, Tr("Part ID"), Tr("ID of part %1 (type or scan):").arg(station_.PartNumber()),
                              QLineEdit::Normal, station_.PartId(), &ok);
    if (!ok) return;
    QString why;
    const QString checked = PartIdRule::Checked(id, why);
    // A gauge study's mark would take a part of production out of the process.
    if (why.isEmpty() && StudyMark::Is(checked.toStdString())) {
        QMessageBox::warning(window_, Tr("Part ID"),
                             Tr("An ID beginning with study-<n>/ marks a gauge study's measurement: not taken."));
        return;
    }
    // Any other problem is shown as a warning, and SetPartId is then called with the text as
    // typed.
    if (!why.isEmpty()) QMessageBox::warning(window_, Tr("Part ID"), why);
    station_.SetPartId(id);
}

void StationCommands::AskLimits() {
    // The dialog starts from the part's current limits. Cancel changes nothing; OK passes both the
    // result and the typed reason to the station.
    LimitsDialog dialog(station_.PartLimits(), window_);
    if (dialog.exec() == QDialog::Accepted) station_.SetLimits(dialog.Result(), dialog.Reason());
}

void StationCommands::AskSignIn() {
    // The prompt starts from the signed-in operator's ID, and after a refusal from the refused
    // text, so the operator can correct a mistyped ID instead of typing it all again.
    QString typed = station_.Operator();
    while (true) {
        bool ok = false;
        typed = QInputDialog::getText(window_, Tr("Sign in"), Tr("Operator ID (type or scan your badge):"),
                                      QLineEdit::Normal, typed, &ok);
        // Cancel is the only way out of the loop besides a successful sign-in.
        if (!ok) return;
        QString why;
        if (station_.SignIn(typed, why)) return;
        QMessageBox::warning(window_, Tr("Sign in"), why);
    }
}

void StationCommands::SignOut() {
    station_.SignOut();
    // With sign-in required, the next operator is asked for at once; Cancel there leaves nobody
    // signed in.
    if (station_.SignInRequired()) AskSignIn();
}

void StationCommands::AskSignInAtStart() {
    // Nothing is done when sign-in is optional or someone is already signed in.
    if (!station_.SignInRequired() || !station_.Operator().isEmpty()) return;
    // A zero-delay timer fires once the event loop runs, so the dialog opens over a shown window.
    // The check is repeated because someone may have signed in by then, and the timer is dropped
    // if this object goes first.
    QTimer::singleShot(0, this, [this] {
        if (station_.Operator().isEmpty()) AskSignIn();
    });
}

void StationCommands::SavePicture() {
    // For example, part 7 suggests <report folder>/part-7.png.
    const QString suggested = station_.ReportFolder() + QString("/part-%1.png").arg(station_.PartNumber());
    const QString file = QFileDialog::getSaveFileName(window_, Tr("Save picture"), suggested, Tr("PNG images (*.png)"));
    // An empty name means the chooser was cancelled.
    if (file.isEmpty()) return;
    station_.SavePicture(file);
}

void StationCommands::OpenRecordsFolder() {
    const QString folder = station_.RecordsFolder();
    // The folder is created first, so there is something to open even before the first record; a
    // failed open is reported through the station, not in a dialog.
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        station_.Say(Tr("No file manager opened %1").arg(folder));
}

void StationCommands::About() {
    // Without recording, the text says records are not kept instead of naming a folder.
    const QString records = station_.Recording() ? station_.RecordsFolder() : Tr("not kept (--no-records)");
    QString text = Tr("roundness %1\nReads a roundness gauge on a serial line, part after part.\n\n"
                      "Records: %2\nSettings: %3")
                       .arg(station_.Version(), records, station_.Settings().file);
    // The database link's own lines are appended only when the station has one.
    if (const DatabaseLink *database = station_.Database())
        for (const QString &line : database->AboutLines()) text += "\n" + line;
    QMessageBox::about(window_, Tr("About roundness"), text);
}
