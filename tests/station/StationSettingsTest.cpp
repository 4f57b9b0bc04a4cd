#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>

#include "StationSettings.h"
#include "TempFolder.h"

namespace {
class StationSettingsTest : public testing::Test {
protected:
    void SetUp() override { file = QString::fromStdString((dir / "roundness.conf").string()); }
    void Write(const std::string &text) { std::ofstream(dir / "roundness.conf") << text; }

    const TempFolder folder{"roundness-settings"};
    const std::filesystem::path dir = folder.Path();
    QString file;
};
}  // namespace

TEST_F(StationSettingsTest, DefaultsFollowTheXdgFolders) {
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg-home");
    qputenv("XDG_DATA_HOME", "/tmp/data-home");
    EXPECT_EQ(StationSettings::DefaultFile(), "/tmp/cfg-home/roundness/roundness.conf");
    EXPECT_EQ(StationSettings::DefaultRecordsFolder(), "/tmp/data-home/roundness");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(StationSettings::DefaultRecordsFolder(), QDir::homePath() + "/.local/share/roundness");
}

TEST_F(StationSettingsTest, ReadsItsValuesAndNamesEveryBadOne) {
    const StationSettings none = StationSettings::Load(file);
    EXPECT_FALSE(none.tolerance.IsSet());
    EXPECT_FALSE(none.autoNext);
    EXPECT_TRUE(none.problems.isEmpty());

    Write("tolerance=0.0025\nauto_next=true\nstrict=yes\nrecords_folder=/srv/gauge/records/\n");
    const StationSettings good = StationSettings::Load(file);
    EXPECT_EQ(good.tolerance.Text(), "0.0025");
    EXPECT_TRUE(good.autoNext);
    EXPECT_TRUE(good.strict);
    EXPECT_EQ(good.recordsFolder, "/srv/gauge/records");
    EXPECT_TRUE(good.problems.isEmpty()) << good.problems.join("; ").toStdString();

    Write("tolerance=0.5\nauto_next=perhaps\nrecords_folder=relative/path\n");
    const StationSettings bad = StationSettings::Load(file);
    EXPECT_FALSE(bad.tolerance.IsSet());
    EXPECT_FALSE(bad.autoNext);
    EXPECT_EQ(bad.recordsFolder, StationSettings::DefaultRecordsFolder());
    ASSERT_EQ(bad.problems.size(), 3) << bad.problems.join("; ").toStdString();
    EXPECT_TRUE(bad.problems[0].contains("below 0.1 mm"));
    EXPECT_TRUE(bad.problems[1].contains("perhaps"));
    EXPECT_TRUE(bad.problems[2].contains("relative/path"));
}

TEST_F(StationSettingsTest, AFileThatCannotBeReadGivesTheDefaults) {
    std::filesystem::create_directory(dir / "roundness.conf");
    const StationSettings settings = StationSettings::Load(file);
    EXPECT_FALSE(settings.tolerance.IsSet());
    ASSERT_EQ(settings.problems.size(), 1);
    EXPECT_TRUE(settings.problems[0].contains("not a readable file")) << settings.problems[0].toStdString();
}

TEST_F(StationSettingsTest, TheToleranceIsSavedAndReadBack) {
    StationSettings settings = StationSettings::Load(QString::fromStdString((dir / "new" / "roundness.conf").string()));
    Failure error;
    ASSERT_TRUE(Tolerance::Parse("0.004", settings.tolerance, error));
    QString saveError;
    ASSERT_TRUE(settings.SaveTolerance(saveError)) << saveError.toStdString();
    EXPECT_EQ(StationSettings::Load(settings.file).tolerance.Text(), "0.004");
}
