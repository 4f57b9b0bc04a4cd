// --help names every command the window offers, with its shortcut, and every
// setting the settings file takes; the manual page is made from it.
#include <QAction>
#include <QWidget>

#include "ProcessStation.h"
#include "StationCommands.h"
#include "StationFixture.h"
#include "StudyStation.h"
#include "TCommandLine.h"

namespace {

class HelpTest : public StationFixture {
protected:
    void TearDown() override {
        study.reset();
        process.reset();
        StationFixture::TearDown();
    }
    std::unique_ptr<ProcessStation> process;
    std::unique_ptr<StudyStation> study;
};

TEST_F(HelpTest, NamesEveryCommandWithItsShortcutAndEverySetting) {
    Open();
    process = std::make_unique<ProcessStation>(Form1, *station);
    // The whole menu, the process's commands with it, as main makes it.
    delete commands;
    commands = new StationCommands(*station, process.get(), Form1->Widget(), portSource);
    study = std::make_unique<StudyStation>(Form1, *station);
    commands->AddStudy(*study);
    const QString usage = QString::fromStdString(TCommandLine::Usage("roundness"));
    int named = 0;
    for (const QAction *action : Form1->Widget()->actions()) {
        if (action->isSeparator() || action->text().isEmpty()) continue;
        ++named;
        QString name = action->text();
        name.remove(QChar(0x2026));
        const QString shortcut = action->shortcut().toString(QKeySequence::PortableText);
        const QString said = shortcut.isEmpty() ? name : name + " (" + shortcut + ")";
        EXPECT_TRUE(usage.contains(said)) << said.toStdString();
    }
    EXPECT_EQ(named, 16);
    for (const char *key : {"tolerance", "size_min", "size_max", "auto_next", "strict", "report", "records_folder",
                            "port", "sign_in", "database", "station"})
        EXPECT_TRUE(usage.contains(QString("  %1=").arg(key))) << key;
}

}  // namespace
