/*
 * Starts the real program without a display on a simulated gauge's device while the port cannot be
 * opened (locked by this test, denied by permissions, or missing) and checks that it keeps
 * running, keeps trying, and holds the device within 10 s once the port is usable. Whether the
 * program holds a device is read from the symlinks in its /proc fd folder, polled against a timer.
 * The fixture points the settings and data folders into a temporary folder of its own, so a
 * settings file written there is what the program reads. Two further tests check the format of
 * --list-ports and that a remembered port gives way to --port.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "GaugeSimulator.h"
#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program as started from the desktop menu, without a display, with
// records and settings of the test's own.
class ProgramReconnectTest : public testing::Test {
protected:
    // Every permission on the folder, so the account 65534 that setpriv switches to can still
    // create its settings and data folders inside it.
    void SetUp() override {
        // Open to an unprivileged account as well.
        fs::permissions(dir, fs::perms::all);
    }

    // The display variables and XDG_RUNTIME_DIR are given as nullopt, which is how an entry asks
    // for the variable to be absent, as in the other headless helpers.
    ChildProcess::Options Headless() const {
        ChildProcess::Options options;
        options.environment = {{"DISPLAY", std::nullopt},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               {"QT_QPA_PLATFORM", std::nullopt},
                               {"XDG_CONFIG_HOME", (dir / "config").string()},
                               {"XDG_DATA_HOME", (dir / "data").string()},
                               {"XDG_RUNTIME_DIR", std::nullopt}};
        options.workingDirectory = dir.string();
        return options;
    }

    // Whether the program holds the device open.
    static bool Holds(pid_t pid, const std::string &device) {
        // Both error_code overloads keep this from throwing: a process that has exited, or a
        // descriptor closed between listing and reading, simply gives no match, so the result is
        // false.
        std::error_code error;
        for (const auto &fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            std::error_code e;
            if (fs::read_symlink(fd.path(), e) == device) return true;
        }
        return false;
    }

    // Milliseconds from now until the program holds the device; -1 if never.
    static long long MsUntilHeld(ChildProcess &program, const std::string &device) {
        // The time is measured from the call, which each test makes right after freeing the port,
        // so the result is the delay of the reopen, at a resolution of about the 5 ms poll.
        QElapsedTimer timer;
        timer.start();
        // Gives up after 20 s or as soon as the program has exited; both return -1.
        while (timer.elapsed() < 20000 && program.Running()) {
            if (Holds(program.Pid(), device)) return timer.elapsed();
            std::this_thread::sleep_for(5ms);
        }
        return -1;
    }

    // Gives the program time to find the port unavailable and try again.
    static void LetItTry(ChildProcess &program, const std::string &device) {
        // 1.5 s to find the port unavailable at least once; the program must still be running and
        // must not hold the device yet.
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(program.Running()) << program.Stderr();
        ASSERT_FALSE(Holds(program.Pid(), device));
    }

    // The folder is declared before dir, because members are initialised in declaration order and
    // dir is taken from folder.Path().
    const TempFolder folder{"roundness-reconnect"};
    const fs::path dir = folder.Path();
    gauge_sim::GaugeSimulator gauge;
};

}  // namespace

TEST_F(ProgramReconnectTest, APortBusyAtStartIsOpenedOnceTheOtherProgramLetsItGo) {
    const int held = open(gauge.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath(), "--no-records"}, Headless());
    LetItTry(program, gauge.DevicePath());
    close(held);
    const long long ms = MsUntilHeld(program, gauge.DevicePath());
    ASSERT_GE(ms, 0) << program.Stderr();
    EXPECT_LT(ms, 10000) << "opened " << ms << " ms after the port became free";
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30s));
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
}

TEST_F(ProgramReconnectTest, APortWithoutPermissionIsOpenedOncePermissionIsGranted) {
    // As root, the program runs as an account outside the tty and dialout
    // groups; root itself ignores the permission.
    std::vector<std::string> argv = {ROUNDNESS_BINARY, "--port", gauge.DevicePath(), "--no-records"};
    // As root, setpriv runs the program as uid and gid 65534 with no supplementary groups, and the
    // device is made root-owned with mode 0600 so that account cannot open it; otherwise, mode 0
    // keeps out even the owner.
    if (geteuid() == 0) {
        const std::string setpriv = ChildProcess::FindOnPath("setpriv");
        // FindOnPath gives an empty path when setpriv is not on PATH.
        if (setpriv.empty()) GTEST_SKIP() << "setpriv (util-linux) is missing: no way to run as another account";
        // Put in front of the program's own arguments; everything after "--" is the command
        // setpriv runs.
        argv.insert(argv.begin(), {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
        ASSERT_EQ(chown(gauge.DevicePath().c_str(), 0, 0), 0);
        ASSERT_EQ(chmod(gauge.DevicePath().c_str(), 0600), 0);
    } else {
        ASSERT_EQ(chmod(gauge.DevicePath().c_str(), 0), 0);
    }
    ChildProcess program(argv, Headless());
    LetItTry(program, gauge.DevicePath());
    // Mode 0666 lets any account open the device, and the reopen is timed from here.
    ASSERT_EQ(chmod(gauge.DevicePath().c_str(), 0666), 0);
    const long long ms = MsUntilHeld(program, gauge.DevicePath());
    ASSERT_GE(ms, 0) << program.Stderr();
    EXPECT_LT(ms, 10000) << "opened " << ms << " ms after the permission was granted";
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30s));
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
}

TEST_F(ProgramReconnectTest, ClosingWhileWaitingForAMissingPortEndsTheProgramAtOnce) {
    // A path inside the test's folder that never exists; after 1.5 s the program must still be
    // waiting, and SIGTERM must end it with status 0.
    ChildProcess program({ROUNDNESS_BINARY, "--port", (dir / "no-such-tty").string(), "--no-records"}, Headless());
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(program.Running()) << program.Stderr();
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30s));
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
}

TEST_F(ProgramReconnectTest, ListPortsRunsOnThisMachine) {
    ChildProcess program({ROUNDNESS_BINARY, "--list-ports"}, Headless());
    ASSERT_TRUE(program.Wait(30s));
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
    EXPECT_EQ(program.Stderr(), "");
    const std::string out = program.Stdout();
    ASSERT_FALSE(out.empty());
    // Either this exact sentence, or one line per port starting with "/dev/" and holding a tab
    // followed by a second "/dev/" path.
    if (out != "No serial ports found.\n") {
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            // rfind from position 0 finds the text only at the start, so this is a prefix test.
            EXPECT_EQ(line.rfind("/dev/", 0), 0u) << line;
            EXPECT_NE(line.find("\t/dev/"), std::string::npos) << line;
        }
    }
}

TEST_F(ProgramReconnectTest, TheChosenPortIsRememberedAndPortOverridesItForOneRun) {
    // What the Port menu leaves in the settings file.
    fs::create_directories(dir / "config" / "roundness");
    // A second simulator, so the run with --port has a device other than the remembered one.
    gauge_sim::GaugeSimulator other;
    {
        std::ofstream conf(dir / "config" / "roundness" / "roundness.conf");
        // The INI form the settings file takes, with the remembered port under [General].
        conf << "[General]\nport=" << gauge.DevicePath() << "\n";
    }
    {
        ChildProcess program({ROUNDNESS_BINARY, "--no-records"}, Headless());
        EXPECT_GE(MsUntilHeld(program, gauge.DevicePath()), 0) << program.Stderr();
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.Wait(30s));
    }
    // With --port given, the program must hold the other device and not the remembered one.
    ChildProcess program({ROUNDNESS_BINARY, "--port", other.DevicePath(), "--no-records"}, Headless());
    EXPECT_GE(MsUntilHeld(program, other.DevicePath()), 0) << program.Stderr();
    EXPECT_FALSE(Holds(program.Pid(), gauge.DevicePath()));
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30s));
}
