// --size-min and --size-max: exact diameters in gauge steps, or a refusal in words.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "ChildProcess.h"
#include "GaugeSimulator.h"
#include "TCommandLine.h"
#include "TempFolder.h"

namespace {

TEST(LimitOptionsTest, ReadsDiametersInGaugeStepsOrSaysWhyNot) {
    struct Case {
        std::vector<std::string> arguments;
        const char *sizeMin;  // nullptr: not given
        const char *sizeMax;
        const char *error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--size-min", "14.925", "--size-max=14,9300"}, "14.9250", "14.9300", ""},
        {{"--size-max", "14.9300", "--size-min", "14.9300"}, "14.9300", "14.9300", ""},
        {{"--size-max="}, nullptr, "", ""},
        {{"--size-min", "14.9301", "--size-max", "14.9300"},
         nullptr,
         nullptr,
         "option '--size-min': 14.9301 mm is above the largest diameter"},
        {{"--size-min", "14.92501"},
         nullptr,
         nullptr,
         "option '--size-min': 14.92501 mm is finer than the gauge's step of 0.0001 mm"},
        {{"--size-max", "15.0"},
         nullptr,
         nullptr,
         "option '--size-max': 15.0 mm is outside what the gauge reads, 14.9000 to 14.9999 mm"},
        {{"--size-max", "big"}, nullptr, nullptr, "option '--size-max': 'big' is not a number in mm"},
        {{"--size-min"}, nullptr, nullptr, "option '--size-min' needs a diameter in mm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        const TCommandLine parsed = TCommandLine::Parse(c.arguments);
        EXPECT_EQ(parsed.error, c.error);
        if (*c.error) {
            EXPECT_EQ(parsed.action, TCommandLine::Action::Error);
            continue;
        }
        EXPECT_EQ(parsed.sizeMin.has_value(), c.sizeMin != nullptr);
        if (c.sizeMin) {
            EXPECT_EQ(*parsed.sizeMin, c.sizeMin);
        }
        EXPECT_EQ(parsed.sizeMax.has_value(), c.sizeMax != nullptr);
        if (c.sizeMax) {
            EXPECT_EQ(*parsed.sizeMax, c.sizeMax);
        }
    }
    EXPECT_NE(TCommandLine::Usage("roundness").find("--size-min MM"), std::string::npos);
    EXPECT_NE(TCommandLine::Usage("roundness").find("--size-max MM"), std::string::npos);
}

// A tolerance holds the decimals the records keep (5) and no more; a
// diameter the gauge's 4, at and beyond each bound.
TEST(LimitOptionsTest, ValuesAtAndBeyondWhatTheRecordsKeep) {
    const std::pair<std::vector<std::string>, const char *> cases[] = {
        {{"--tolerance", "0.00001"}, ""},
        {{"--tolerance", "0.000010"}, ""},
        {{"--tolerance", "0.0000000125"},
         "option '--tolerance': '0.0000000125' has more than 5 decimals: the records keep a roundness to 0.00001 mm"},
        {{"--tolerance", "0.000015"},
         "option '--tolerance': '0.000015' has more than 5 decimals: the records keep a roundness to 0.00001 mm"},
        {{"--size-min", "14.9000"}, ""},
        {{"--size-min", "14.90001"}, "option '--size-min': 14.90001 mm is finer than the gauge's step of 0.0001 mm"},
        {{"--size-max", "92233720368547.75809"},
         "option '--size-max': 92233720368547.75809 mm is finer than the gauge's step of 0.0001 mm"},
        {{"--size-max", "922337203685477.5809"},
         "option '--size-max': 922337203685477.5809 mm is outside what the gauge reads, 14.9000 to 14.9999 mm"},
    };
    for (const auto &[arguments, error] : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        EXPECT_EQ(TCommandLine::Parse(arguments).error, error);
    }
}

// The program without a display: the limits given on the command line judge
// the part, and its line says what failed.
TEST(LimitOptionsProgramTest, TheHeadlessLineSaysWhichDiameterIsOutAndWhere) {
    using namespace std::chrono_literals;
    const TempFolder folder;
    gauge_sim::GaugeSimulator gauge;
    ChildProcess::Options options;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"XDG_CONFIG_HOME", (folder.Path() / "config").string()}};
    const std::filesystem::path records = folder.Path() / "records";
    ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath(), "--records", records.string(), "--size-min",
                          "14.9100", "--size-max", "14.9300", "--tolerance", "0.005"},
                         options);
    // The window opens the port before the station opens the records.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!std::filesystem::exists(records / "readings.csv") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(std::filesystem::exists(records / "readings.csv")) << program.Stderr();
    // 14.9275 but for 14.9312 at 42°.
    std::vector<std::string> readings(30, "14.9275\r\n");
    readings[6] = "14.9312\r\n";
    gauge.StartStreaming(readings, 20ms, false);
    const std::optional<std::string> line = program.NextLine(60s);
    ASSERT_TRUE(line) << program.Stderr();
    EXPECT_EQ(*line, "part 1: roundness 0.00185 mm, 30 samples, FAIL (diameter 14.9312 > 14.9300 at 42°)");
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30s));
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
}

}  // namespace
