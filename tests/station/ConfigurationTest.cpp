/*
 * Checks how Configuration::Resolve combines a settings file with one run's options. Each Case
 * optionally writes a roundness.conf into a temporary folder and builds a Configuration::Given
 * through the Given helper. It then compares the resolved port, strict and auto_next flags,
 * tolerance text, records folder and number of problems with the case's expectations. The records
 * value "DEFAULT" stands for StationSettings::DefaultRecordsFolder(). Each case's name field
 * becomes its test name.
 */
#include "Configuration.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"

namespace {

// One parameter row: a name used as the test's name, the settings text to write or null for no
// file, the options given for the run, and the outcome the run must work with.
struct Case {
    const char *name;
    const char *file;  // the settings file; null: none
    Configuration::Given given;
    // What the run works with.
    std::string port;
    bool strict;
    bool autoNext;
    std::optional<std::string> records;  // "DEFAULT": the XDG folder
    std::string tolerance;
    // Number of problem messages expected: only the tolerance option "0.5" yields one, and that
    // case still expects the file's 0.003.
    int problems;
};

// Sets every setting the cases look at, report=true included, so reportEveryPart is expected true
// exactly when this file was written.
const char *kFile =
    "tolerance=0.003\nauto_next=true\nstrict=yes\nreport=true\nrecords_folder=/srv/gauge\nport=/dev/ttyUSB3\n";

// std::nullopt means the option was not given and the file's setting stands; an empty tolerance
// string is a given value, and "OptionsOverride" expects it to replace the file's "0.003" with "".
Configuration::Given Given(std::string port, std::optional<std::string> records, bool noRecords,
                           std::optional<std::string> tolerance, bool strict = false, bool autoNext = false) {
    Configuration::Given g;
    g.port = std::move(port);
    g.recordsFolder = std::move(records);
    g.noRecords = noRecords;
    g.tolerance = std::move(tolerance);
    g.strict = strict;
    g.autoNext = autoNext;
    return g;
}

class ConfigurationTest : public testing::TestWithParam<Case> {};

// Options override settings for one run; the settings file is read once.
TEST_P(ConfigurationTest, OptionsOverrideSettingsForOneRun) {
    const Case &c = GetParam();
    const TempFolder folder("roundness-configuration");
    const QString file = QString::fromStdString((folder / "roundness.conf").string());
    // The path is passed to Resolve even when no file is written, and settings.file is expected to
    // name it in every case.
    if (c.file) std::ofstream(folder / "roundness.conf") << c.file;

    const Configuration configuration = Configuration::Resolve(file, c.given);
    EXPECT_EQ(configuration.window.portDevice, c.port);
    EXPECT_EQ(configuration.window.strict, c.strict);
    EXPECT_EQ(configuration.window.autoNext, c.autoNext);
    EXPECT_EQ(configuration.tolerance.Text(), c.tolerance);
    EXPECT_EQ(configuration.problems.size(), c.problems) << configuration.problems.join(" | ").toStdString();
    std::optional<std::string> records;
    // recordsFolder left empty maps to std::nullopt, which is what "NoRecords" expects although
    // the file names /srv/gauge.
    if (configuration.recordsFolder) records = configuration.recordsFolder->toStdString();
    if (c.records == "DEFAULT") EXPECT_EQ(records, StationSettings::DefaultRecordsFolder().toStdString());
    else EXPECT_EQ(records, c.records);
    EXPECT_EQ(configuration.settings.file, file) << "what the station saves goes back to the file read";
    EXPECT_EQ(configuration.reportEveryPart, c.file != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationTest,
    testing::Values(Case{"Nothing", nullptr, Given("", std::nullopt, false, std::nullopt), "", false, false, "DEFAULT",
                         "", 0},
                    Case{"SettingsAlone", kFile, Given("", std::nullopt, false, std::nullopt), "/dev/ttyUSB3", true,
                         true, "/srv/gauge", "0.003", 0},
                    Case{"OptionsOverride", kFile, Given("/dev/ttyS0", "/tmp/here", false, ""), "/dev/ttyS0", true,
                         true, "/tmp/here", "", 0},
                    Case{"NoRecords", kFile, Given("", std::nullopt, true, "0.002"), "/dev/ttyUSB3", true, true,
                         std::nullopt, "0.002", 0},
                    Case{"FlagsWithoutSettings", nullptr, Given("", std::nullopt, false, std::nullopt, true, true), "",
                         true, true, "DEFAULT", "", 0},
                    Case{"AnOptionThatMakesNoSenseKeepsTheSetting", kFile, Given("", std::nullopt, false, "0.5"),
                         "/dev/ttyUSB3", true, true, "/srv/gauge", "0.003", 1}),
    [](const testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

}  // namespace
