// The size limits in the settings file and on the command line: read, refused
// with the key and the reason, saved by the Limits dialog, and an option over
// its setting for one run.

#include <gtest/gtest.h>

#include "StationFixture.h"
#include "StationSettings.h"

namespace {

class LimitsSettingsTest : public StationFixture {
protected:
    // Writes roundness.conf under dir/config with the [General] group first, so cases give bare
    // keys. The temporary ofstream truncates the file and closes at the end of the statement, so
    // the file is complete before Load reads it.
    void WriteSettings(const std::string &text) {
        std::filesystem::create_directories(dir / "config");
        std::ofstream(dir / "config" / "roundness.conf") << "[General]\n" << text;
    }
};

TEST_F(LimitsSettingsTest, ReadsSizeLimitsAndNamesTheOnesItIgnores) {
    struct Case {
        const char *text;
        const char *sizeMin, *sizeMax;
        // The problems are joined with " | ". An empty string means Load reported none.
        const char *problem;  // empty: none
    };
    // Accepted values come back as four-decimal text (14.925 becomes 14.9250, 14.93 becomes
    // 14.9300). A value that is out of range or too fine is dropped on its own while the other key
    // stays. The smallest above the largest drops both keys. A bad tolerance is dropped while
    // size_min is kept.
    const Case cases[] = {
        {"size_min=14.925\nsize_max=14.9300\n", "14.9250", "14.9300", ""},
        {"size_max=14.93\n", "", "14.9300", ""},
        {"size_min=14.8\nsize_max=14.9300\n", "", "14.9300",
         "Setting size_min ignored: 14.8 mm is outside what the gauge reads, 14.9000 to 14.9999 mm"},
        {"size_max=14.93005\n", "", "",
         "Setting size_max ignored: 14.93005 mm is finer than the gauge's step of 0.0001 mm"},
        {"size_min=14.9310\nsize_max=14.9300\n", "", "",
         "Settings size_min and size_max ignored: the smallest diameter is above the largest"},
        {"tolerance=0.0000000125\nsize_min=14.9000\n", "14.9000", "",
         "Setting tolerance ignored: '0.0000000125' has more than 5 decimals: the records keep a roundness to "
         "0.00001 mm; no tolerance used"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        WriteSettings(c.text);
        // The file is rewritten before each Load, so every case is read on its own.
        const StationSettings settings = StationSettings::Load(settingsFile);
        Limits limits;
        // Set must accept whatever Load kept, since Load has already dropped the offending values.
        // In the crossed case, both come back empty.
        ASSERT_TRUE(limits.Set(settings.tolerance, settings.sizeMinSteps, settings.sizeMaxSteps));
        EXPECT_EQ(limits.SizeMinText(), c.sizeMin);
        EXPECT_EQ(limits.SizeMaxText(), c.sizeMax);
        EXPECT_EQ(settings.problems.join(" | ").toStdString(), c.problem);
    }
}

// The option sets the largest diameter for this run only, while the file gives the tolerance and
// the smallest.
TEST_F(LimitsSettingsTest, TheDialogsLimitsAreSavedAndAnOptionOverridesItsSettingForOneRun) {
    WriteSettings("tolerance=0.003\nsize_min=14.9200\n");
    given.sizeMax = "14.9300";
    Open();
    EXPECT_EQ(station->PartLimits().Roundness().Text(), "0.003");
    EXPECT_EQ(station->PartLimits().SizeMinText(), "14.9200");
    EXPECT_EQ(station->PartLimits().SizeMaxText(), "14.9300");
    // Opening with an option does not write size_max to the file.
    EXPECT_FALSE(StationSettings::Load(settingsFile).sizeMaxSteps) << "an option is not saved";

    Limits limits;
    Limits::Refusal refusal;
    ASSERT_TRUE(Limits::Read("0.0025", "", "14.9350", limits, refusal));
    // SetLimits saves all three values, replacing what the file held.
    station->SetLimits(limits);
    const StationSettings saved = StationSettings::Load(settingsFile);
    EXPECT_TRUE(saved.problems.isEmpty()) << saved.problems.join(" | ").toStdString();
    EXPECT_EQ(saved.tolerance.Text(), "0.0025");
    // The dialog's empty smallest clears the file's size_min=14.9200 instead of keeping it.
    EXPECT_FALSE(saved.sizeMinSteps);
    // Saved as a count of 0.0001 mm steps: 14.9350 mm is 149350.
    EXPECT_EQ(saved.sizeMaxSteps, 149350);
}

// Neither value is wrong alone: the option's smallest, 14.9400, is above the file's largest,
// 14.9300. So both size limits are off for the run, and the status line gives the reason.
TEST_F(LimitsSettingsTest, AnOptionSmallestAboveTheSettingsLargestDropsTheSizeLimitsAndSaysSo) {
    WriteSettings("size_max=14.9300\n");
    given.sizeMin = "14.9400";
    Open();
    EXPECT_FALSE(station->PartLimits().SizeMinSteps());
    EXPECT_FALSE(station->PartLimits().SizeMaxSteps());
    EXPECT_NE(Status().find("Size limits ignored: the smallest diameter 14.9400 mm is above the largest 14.9300 mm"),
              std::string::npos)
        << Status();
}

}  // namespace
