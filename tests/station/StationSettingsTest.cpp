/*
 * Tests StationSettings, which reads and saves the station's INI-style settings file: the defaults
 * taken from the XDG folders, how tolerance, auto_next, strict, records_folder and port are read,
 * the problem it names for each bad value, and what happens when the file cannot be read or
 * written. Each test gets a temporary folder, with the file's path set in SetUp and its text
 * replaced by Write before Load. A table of single-file cases runs as a parameterized suite, and
 * the last test checks that saving rewrites only its own lines and keeps the rest of the file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FailureWords.h"
#include "StationSettings.h"
#include "TempFolder.h"

namespace {
// file names roundness.conf in the test's folder; nothing is there until a test writes it.
class StationSettingsTest : public testing::Test {
protected:
    void SetUp() override { file = QString::fromStdString((dir / "roundness.conf").string()); }
    void Write(const std::string &text) { std::ofstream(dir / "roundness.conf") << text; }

    const TempFolder folder{"roundness-settings"};
    const std::filesystem::path dir = folder.Path();
    QString file;
};
}  // namespace

// With the XDG variables set, both defaults follow them; with none set, the records folder falls
// back to ~/.local/share/roundness under the home directory.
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
    // No file at all gives the defaults and no problems.
    const StationSettings none = StationSettings::Load(file);
    EXPECT_FALSE(none.tolerance.IsSet());
    EXPECT_FALSE(none.autoNext);
    EXPECT_TRUE(none.problems.isEmpty());

    // A trailing slash is dropped: /srv/gauge/records/ reads as /srv/gauge/records.
    Write("tolerance=0.0025\nauto_next=true\nstrict=yes\nrecords_folder=/srv/gauge/records/\n");
    const StationSettings good = StationSettings::Load(file);
    EXPECT_EQ(good.tolerance.Text(), "0.0025");
    EXPECT_TRUE(good.autoNext);
    EXPECT_TRUE(good.strict);
    EXPECT_EQ(good.recordsFolder, "/srv/gauge/records");
    EXPECT_TRUE(good.problems.isEmpty()) << good.problems.join("; ").toStdString();

    // Three bad values give three problems in the file's order, each with the default in its
    // place: 0.5 is not below 0.1 mm, perhaps is no flag, relative/path is not absolute.
    Write("tolerance=0.5\nauto_next=perhaps\nrecords_folder=relative/path\n");
    const StationSettings bad = StationSettings::Load(file);
    EXPECT_FALSE(bad.tolerance.IsSet());
    EXPECT_FALSE(bad.autoNext);
    EXPECT_EQ(bad.recordsFolder, StationSettings::DefaultRecordsFolder());
    ASSERT_EQ(bad.problems.size(), 3) << bad.problems.join("; ").toStdString();
    EXPECT_TRUE(bad.problems[0].contains("below 0.1 mm"));
    EXPECT_TRUE(bad.problems[0].contains("tolerance"));
    EXPECT_TRUE(bad.problems[1].contains("perhaps"));
    EXPECT_TRUE(bad.problems[2].contains("relative/path"));
}

TEST_F(StationSettingsTest, AFileThatCannotBeReadGivesTheDefaults) {
    // A directory at the file's name cannot be read; Load names that once and gives the defaults.
    std::filesystem::create_directory(dir / "roundness.conf");
    const StationSettings settings = StationSettings::Load(file);
    EXPECT_FALSE(settings.tolerance.IsSet());
    ASSERT_EQ(settings.problems.size(), 1);
    EXPECT_TRUE(settings.problems[0].contains("not a readable file")) << settings.problems[0].toStdString();
}

TEST_F(StationSettingsTest, TheToleranceIsSavedAndReadBack) {
    // The folder new does not exist yet, and saving must still succeed so the tolerance reads back
    // as written.
    StationSettings settings = StationSettings::Load(QString::fromStdString((dir / "new" / "roundness.conf").string()));
    Failure error;
    ASSERT_TRUE(Tolerance::Parse("0.004", settings.tolerance, error));
    const Failure saved = settings.SaveTolerance();
    // A Failure is false when nothing failed.
    ASSERT_FALSE(saved) << FailureWords::English(saved).toStdString();
    EXPECT_EQ(StationSettings::Load(settings.file).tolerance.Text(), "0.004");
}

TEST_F(StationSettingsTest, AFileThatCannotBeWrittenIsNamedWithTheSystemsReasonAndKept) {
    // A folder where the file should be: no user, root included, can replace it.
    std::filesystem::create_directories(dir / "roundness.conf" / "inside");
    StationSettings s;
    s.file = file;
    s.port = "/dev/ttyUSB0";
    // Saving must fail with FileFailed, the words must start with the file's path and a colon
    // followed by the system's reason, and the directory must be left in place.
    const Failure failed = s.SavePort();
    ASSERT_EQ(failed.code, Failure::Code::FileFailed);
    const std::string words = FailureWords::English(failed).toStdString();
    EXPECT_EQ(words.rfind(file.toStdString() + ": ", 0), 0u) << words;
    EXPECT_GT(words.size(), file.toStdString().size() + 2) << "the system's reason follows the file";
    EXPECT_TRUE(std::filesystem::is_directory(dir / "roundness.conf" / "inside"));
}

namespace {
// One settings file and what Load must make of it.
struct SettingCase {
    const char *name;
    std::string file;
    // What was read: the tolerance text, the records folder, auto next.
    std::string tolerance;
    QString recordsFolder;  // empty: the default
    bool autoNext;
    // Words each problem must hold, in order.
    std::vector<QString> problems;
};
// Lets gtest show a case by its name in failure messages.
void PrintTo(const SettingCase &c, std::ostream *os) { *os << c.name; }

// The binary case gives the length 26, 16 bytes for the first line and 10 for the second, so the
// NUL byte and junk after it stay in the file. In the sections case the commented line and
// everything under [other] are not read, so tolerance is 0.002 and auto_next stays false.
const SettingCase kSettingCases[] = {
    {"DecimalComma", "tolerance=0,0025\n", "0.0025", {}, false, {}},
    {"SpacesAroundTheValue", "tolerance =  0.003 \nauto_next = yes\n", "0.003", {}, true, {}},
    {"CommaInAPath", "records_folder=/x/line 1, lathe\n", "", "/x/line 1, lathe", false, {}},
    {"SemicolonInAPath", "records_folder=/x/a;b\n", "", "/x/a;b", false, {}},
    {"QuotesAreText", "records_folder=\"/x/q\"\n", "", {}, false, {"records_folder", "\"/x/q\"", "used"}},
    {"GarbageTolerance", "tolerance=abc\n", "", {}, false, {"tolerance", "abc", "no tolerance used"}},
    {"OutOfRangeTolerance", "tolerance=0.5\n", "", {}, false, {"tolerance", "below 0.1 mm", "no tolerance used"}},
    {"NegativeTolerance", "tolerance=-0.001\n", "", {}, false, {"tolerance", "no tolerance used"}},
    {"EmptyToleranceIsNone", "tolerance=\n", "", {}, false, {}},
    {"EmptyFlag", "auto_next=\n", "", {}, false, {"auto_next", "neither true nor false", "false used"}},
    {"GarbageFlag", "auto_next=perhaps\n", "", {}, false, {"auto_next", "perhaps", "false used"}},
    {"EmptyFolder", "records_folder=\n", "", {}, false, {"records_folder", "not an absolute path"}},
    {"RelativeFolder", "records_folder=rel/x\n", "", {}, false, {"records_folder", "rel/x", "not an absolute path"}},
    {"OtherSectionsAndCommentsAreNotOurs",
     "; tolerance=0.009\n[General]\ntolerance=0.002\n[other]\ntolerance=0.007\nauto_next=true\n",
     "0.002",
     {},
     false,
     {}},
    {"LastLineWins", "tolerance=0.001\ntolerance=0.002\n", "0.002", {}, false, {}},
    {"ABinaryLine", std::string("tolerance=0.001\n\x01\x02\xff=\x00junk\n", 26), "0.001", {}, false, {}},
};

// Runs the fixture once for each case in kSettingCases.
class StationSettingValues : public StationSettingsTest, public testing::WithParamInterface<SettingCase> {};
}  // namespace

TEST_P(StationSettingValues, AreReadAsWrittenAndEveryBadOneIsNamed) {
    const SettingCase &c = GetParam();
    Write(c.file);
    const StationSettings s = StationSettings::Load(file);
    EXPECT_EQ(s.tolerance.Text(), c.tolerance);
    EXPECT_EQ(s.recordsFolder, c.recordsFolder.isEmpty() ? StationSettings::DefaultRecordsFolder() : c.recordsFolder);
    EXPECT_EQ(s.autoNext, c.autoNext);
    // A case listing words expects exactly one problem holding all of them; a case listing none
    // expects no problem.
    ASSERT_EQ(s.problems.size(), c.problems.empty() ? 0 : 1) << s.problems.join("; ").toStdString();
    for (const QString &words : c.problems)
        EXPECT_TRUE(s.problems[0].contains(words)) << s.problems[0].toStdString() << " lacks " << words.toStdString();
}

// Each instance takes the case's name as its test name.
INSTANTIATE_TEST_SUITE_P(Values, StationSettingValues, testing::ValuesIn(kSettingCases),
                         [](const testing::TestParamInfo<SettingCase> &p) { return std::string(p.param.name); });

TEST_F(StationSettingsTest, AFileOverOneMegabyteIsRefusedWithTheDefaults) {
    std::string big = "tolerance=0.002\n";
    while (big.size() <= 2 * 1024 * 1024) big += "; " + std::string(1000, 'x') + "\n";
    Write(big);
    const StationSettings s = StationSettings::Load(file);
    EXPECT_FALSE(s.tolerance.IsSet());
    ASSERT_EQ(s.problems.size(), 1);
    EXPECT_TRUE(s.problems[0].contains("larger than 1 MB")) << s.problems[0].toStdString();
    const Failure failed = s.SavePort();
    // Saving on a file that is refused fails too, with words that name the file and the limit.
    EXPECT_EQ(FailureWords::English(failed), file + " is larger than 1 MB");
}

TEST_F(StationSettingsTest, SavingKeepsTheRestOfTheFileAndReadsBackAsWritten) {
    Write("; the gauge at lathe 3\n[General]\nauto_next=true\nport=/dev/old\n[other]\nport=/dev/theirs\n");
    StationSettings s = StationSettings::Load(file);
    // A comma and a semicolon in the port must be written and read back as they are.
    s.port = "/dev/serial/by-id/usb-a,b;c";
    ASSERT_FALSE(s.SavePort());
    Failure tolerance;
    ASSERT_TRUE(Tolerance::Parse("0.004", s.tolerance, tolerance));
    ASSERT_FALSE(s.SaveTolerance());
    std::ifstream in(dir / "roundness.conf");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The port is replaced where it was in [General], the tolerance is added at the end of that
    // section before [other], and the comment and the other section are kept as written.
    EXPECT_EQ(text,
              "; the gauge at lathe 3\n[General]\nauto_next=true\nport=/dev/serial/by-id/usb-a,b;c\ntolerance=0.004\n"
              "[other]\nport=/dev/theirs\n");
    const StationSettings again = StationSettings::Load(file);
    EXPECT_EQ(again.port, "/dev/serial/by-id/usb-a,b;c");
    EXPECT_EQ(again.tolerance.Text(), "0.004");
    EXPECT_TRUE(again.autoNext);
}
