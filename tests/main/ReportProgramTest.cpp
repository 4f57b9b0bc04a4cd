// Reports go where records go: a demonstration keeps no records, so with
// report=true it writes no report, least of all into the home folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(ReportProgramTest, TheDemoWithReportsOnWritesNothingIntoTheHomeFolder) {
    const TempFolder folder;
    const fs::path home = folder.Path() / "home", config = folder.Path() / "config", work = folder.Path() / "work";
    for (const fs::path &p : {home, config / "roundness", work}) fs::create_directories(p);
    std::ofstream(config / "roundness" / "roundness.conf") << "[General]\nreport=true\n";
    ChildProcess::Options options;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"HOME", home.string()},
                           {"XDG_CONFIG_HOME", config.string()},
                           {"XDG_DATA_HOME", (folder.Path() / "data").string()}};
    options.workingDirectory = work.string();
    ChildProcess program({ROUNDNESS_BINARY, "--demo"}, options);
    ASSERT_TRUE(program.Wait(120s)) << "still running";
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
    // The part was finished and told, and nothing but the picture was written.
    EXPECT_NE(program.Stdout().find("part 1: roundness "), std::string::npos) << program.Stdout();
    for (const auto &entry : fs::recursive_directory_iterator(home)) ADD_FAILURE() << entry.path();
    for (const auto &entry : fs::recursive_directory_iterator(work))
        EXPECT_EQ(entry.path().filename(), "roundness-demo.png");
    EXPECT_FALSE(fs::exists(folder.Path() / "data")) << "no records";
}

}  // namespace
