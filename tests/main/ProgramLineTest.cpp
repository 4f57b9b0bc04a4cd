// The real program on a gauge's pseudo-terminal: how it sets the line up
// while it holds it, and how it lets go when it is told to stop.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "GaugeLine.h"
#include "GaugeSimulator.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;
using gauge_sim::GaugeSimulator;

// The program alone on the device, without a display, with its records and
// settings in a folder of the test's own.
class ProgramOnALine : public testing::Test {
protected:
    void SetUp() override {
        gauge.SetCharTime(GaugeLine::CharTime());
        std::vector<std::string> readings;
        for (double d : GaugeSimulator::GeneratePart(30, 9)) readings.push_back(GaugeSimulator::FormatReading(d));
        gauge.StartStreaming(readings, 40ms, true);
    }
    void TearDown() override { gauge.StopStreaming(); }

    std::unique_ptr<ChildProcess> Start() {
        ChildProcess::Options options;
        options.environment = {{"DISPLAY", std::nullopt},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               {"QT_QPA_PLATFORM", std::nullopt},
                               {"XDG_DATA_HOME", folder + "/data"},
                               {"XDG_CONFIG_HOME", folder + "/config"},
                               {"XDG_RUNTIME_DIR", folder}};
        options.workingDirectory = folder;
        return std::make_unique<ChildProcess>(std::vector<std::string>{ROUNDNESS_BINARY, "--port", gauge.DevicePath()},
                                              options);
    }

    // True once the program has the device open.
    static bool Holds(pid_t pid, const std::string &device) {
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
            if (std::filesystem::read_symlink(entry.path(), error) == device) return true;
        return false;
    }

    static bool WaitUntilHeld(ChildProcess &program, const std::string &device) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!Holds(program.Pid(), device)) {
            if (!program.Running() || std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    GaugeSimulator gauge;
    const TempFolder folderHolder{"roundness-line"};
    const std::string folder = folderHolder.String();
};

TEST_F(ProgramOnALine, IgnoresTheModemLinesWhileItHoldsTheLine) {
    // A pty always reports 8 data bits without parity, whatever was set; the
    // stop bits show that the program's settings are in place.
    // Opened before the program makes the line exclusive, so stty can read
    // its settings without opening it again.
    const int line = open(gauge.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(line, 0) << std::strerror(errno);
    termios tio{};
    ASSERT_EQ(tcgetattr(line, &tio), 0);
    tio.c_cflag &= ~static_cast<tcflag_t>(CLOCAL);
    tio.c_cflag |= HUPCL;
    ASSERT_EQ(tcsetattr(line, TCSANOW, &tio), 0);

    auto program = Start();
    ASSERT_TRUE(WaitUntilHeld(*program, gauge.DevicePath())) << program->Stderr();

    // The settings come right after the open: read until they are in place.
    std::string settings;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        ChildProcess::Options options;
        options.fds = {{line, 0}};
        ChildProcess stty({ChildProcess::FindOnPath("stty"), "-a"}, options);
        ASSERT_TRUE(stty.Wait(10s));
        ASSERT_EQ(stty.ExitCode(), 0) << stty.Stderr();
        settings = " " + stty.Stdout();
        const bool set = settings.find(" cstopb") != std::string::npos && settings.find(" clocal") != std::string::npos;
        if (set || std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(10ms);
    }
    close(line);
    EXPECT_NE(settings.find(" clocal"), std::string::npos) << settings;
    EXPECT_NE(settings.find(" hupcl"), std::string::npos) << "kept as the driver had it:" << settings;
    EXPECT_NE(settings.find(" cstopb"), std::string::npos) << settings;
    program->Signal(SIGTERM);
    EXPECT_TRUE(program->Wait(10s));
}

// Opens the line in another process as an unprivileged user, whom the
// exclusive mode keeps out; 0, or the errno of the open.
int OpenAsAnotherUser(const std::string &device) {
    const bool root = geteuid() == 0;
    if (root && chmod(device.c_str(), 0666) != 0) return errno;
    const pid_t pid = fork();
    if (pid < 0) return errno;
    if (pid == 0) {
        // Only async-signal-safe calls: the test has other threads.
        if (root &&
            (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
            _exit(255);
        const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        _exit(fd < 0 ? errno : 0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A stop signal ends the program as its close button does: the reader stops,
// the port is released, exit status 0, at once (bounded generously: the
// machine may be busy).
TEST_F(ProgramOnALine, AStopSignalClosesTheWindowAndReleasesTheLine) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        auto program = Start();
        ASSERT_TRUE(WaitUntilHeld(*program, gauge.DevicePath())) << program->Stderr();
        std::this_thread::sleep_for(500ms);  // readings are flowing
        ASSERT_NE(OpenAsAnotherUser(gauge.DevicePath()), 0) << "the line is not exclusive while held";

        const auto sent = std::chrono::steady_clock::now();
        program->Signal(signal);
        ASSERT_TRUE(program->Wait(30s));
        const auto tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent).count();
        EXPECT_EQ(program->ExitCode(), 0) << program->Stderr();
        EXPECT_LT(tookMs, 10000) << "nothing waited out";
        const int opened = OpenAsAnotherUser(gauge.DevicePath());
        EXPECT_EQ(opened, 0) << "the next program is kept out: " << std::strerror(opened);
        // Only the status line's messages (a reading cut at the start or the
        // stop is one), each stamped; nothing else.
        std::istringstream said(program->Stderr());
        static const std::regex stamped(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d roundness: .+)");
        for (std::string line; std::getline(said, line);) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    }
}

}  // namespace
