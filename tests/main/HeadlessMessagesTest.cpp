// Without a display the station says each problem on standard error as it
// happens, in the status line's words, with the local time; the part lines
// stay on standard output.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <regex>

#include "ChildProcess.h"
#include "GaugeSimulator.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class HeadlessMessagesTest : public testing::Test {
protected:
    ChildProcess::Options Headless() const {
        ChildProcess::Options options;
        options.environment = {{"DISPLAY", std::nullopt},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               {"QT_QPA_PLATFORM", std::nullopt},
                               {"LC_ALL", "C.UTF-8"},
                               {"XDG_CONFIG_HOME", (home / "config").string()},
                               {"XDG_DATA_HOME", (home / "data").string()},
                               {"XDG_RUNTIME_DIR", home.String()}};
        options.workingDirectory = home.String();
        return options;
    }

    // Reads standard error while the program runs until a line holds what;
    // the line, or empty when the program ended or said nothing such.
    // The lines seen are kept, as several may come at once.
    std::string ErrorLineWith(ChildProcess &program, const std::string &what) {
        const auto end = std::chrono::steady_clock::now() + 60s;
        for (std::size_t i = 0; std::chrono::steady_clock::now() < end;) {
            for (; i < seen.size(); ++i)
                if (seen[i].find(what) != std::string::npos) return seen[i];
            const std::optional<std::string> line = program.NextErrorLine(200ms);
            if (line) seen.push_back(*line);
            else if (!program.Running()) return {};
        }
        return {};
    }
    std::vector<std::string> seen;

    static void ExpectStamped(const std::string &line) {
        static const std::regex stamped(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d roundness: .+)");
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    }

    TempFolder home{"roundness-headless"};
};

TEST_F(HeadlessMessagesTest, BadSettingsAndAMissingPortAreSaidWhileItRuns) {
    fs::create_directories(home / "config" / "roundness");
    std::ofstream(home / "config" / "roundness" / "roundness.conf")
        << "tolerance=-0.001\nauto_next=maybe\nrecords_folder=relative/records\n";
    const std::string port = (home / "no-such-tty").string();
    ChildProcess program({ROUNDNESS_BINARY, "--port", port}, Headless());

    // Each in its own words, while the program runs.
    for (const std::string &said :
         {std::string("Setting tolerance ignored"), std::string("Setting auto_next ignored"),
          std::string("records_folder"),
          port + " (missing) 9600 7E2 waiting: Comport Unavailable. " + port + ": No such file or directory"}) {
        const std::string line = ErrorLineWith(program, said);
        ASSERT_FALSE(line.empty()) << said << " not said; standard error so far:\n" << program.Stderr();
        ExpectStamped(line);
        EXPECT_TRUE(program.Running()) << "said only at the end";
        if (said.starts_with("Setting ")) {
            EXPECT_EQ(line.find(" · "), std::string::npos) << "one line each: " << line;
        }
    }
    // Said before its loop may have begun: the stop's own status is another
    // test's matter.
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30s));
    EXPECT_EQ(program.Stdout(), "") << "no part, no line";
}

TEST_F(HeadlessMessagesTest, UnwrittenRecordsAreSaidAtOnceAndAnUnfinishedPartIsSaidSo) {
    // A records folder that cannot be written: read-only, or (for root, whom
    // permissions do not stop) below a file.
    fs::path records = home / "records";
    if (geteuid() == 0) {
        std::ofstream(home / "file") << "not a folder";
        records = home / "file" / "records";
    } else {
        fs::create_directories(records);
        fs::permissions(records, fs::perms::owner_read | fs::perms::owner_exec);
    }
    gauge_sim::GaugeSimulator gauge;
    ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath(), "--records", records.string()}, Headless());
    // Each reading waits for the disk; the first tells.
    std::string line;
    for (int tries = 0; tries < 200 && line.empty() && program.Running(); ++tries) {
        gauge.Send("14.9250\r\n");
        const std::optional<std::string> next = program.NextErrorLine(300ms);
        // Once a reading waits: the program is past its start.
        if (next && next->find("Records not saved: ") != std::string::npos &&
            next->find("rows waiting: ") != std::string::npos)
            line = *next;
    }
    ASSERT_FALSE(line.empty()) << "standard error:\n" << program.Stderr();
    ExpectStamped(line);
    EXPECT_NE(line.find(geteuid() == 0 ? ": Not a directory; rows waiting: " : ": Permission denied; rows waiting: "),
              std::string::npos)
        << line;
    ASSERT_TRUE(program.Running());
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30s));
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
    const std::regex incomplete(R"(^part 1: incomplete, (\d+) of 30 samples\n$)");
    std::smatch match;
    const std::string out = program.Stdout();
    ASSERT_TRUE(std::regex_match(out, match, incomplete)) << out;
    EXPECT_GE(std::stoi(match[1]), 1);
    EXPECT_LT(std::stoi(match[1]), 30);
}

}  // namespace
