/*
 * Starts the gauge-sim command-line program as a child process and checks it end to end through
 * the pseudo-terminal it opens. Each run prints the device path as its first stdout line;
 * OpenPrintedDevice reads that line and attaches a PtyReader. The test then compares the bytes on
 * the line with what the options ask for and checks the exit code. The cases cover the data
 * options, the burst, and how the program ends: waiting for the reader, hanging up, or running
 * until a signal. They also cover bad options and --help, which must exit without opening a line.
 */
#include "ChildProcess.h"
#include "GaugeSimulator.h"
#include "PtyReader.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

using gauge_sim::GaugeSimulator;
using namespace std::chrono_literals;

namespace {

// gauge-sim with the arguments, as a child process.
ChildProcess Cli(std::vector<std::string> args) {
    // The program path goes first, so ChildProcess gets a whole argument vector that starts with
    // it.
    args.insert(args.begin(), GAUGE_SIM_CLI);
    return ChildProcess(args);
}

// The next line it printed; empty when it printed no more.
std::string ReadLine(ChildProcess &cli, std::chrono::milliseconds timeout) {
    // An empty string stands for no line, so tests compare against "" directly.
    return cli.NextLine(timeout).value_or("");
}

// Its exit code once it ended, nothing while it still runs.
std::optional<int> Exit(ChildProcess &cli, std::chrono::milliseconds timeout) {
    if (!cli.Wait(timeout)) return std::nullopt;
    return cli.ExitCode();
}

// ASSERT macros cannot be used in a function that returns a value, so a wrong first line is only
// recorded and the PtyReader is still built from it.
std::unique_ptr<PtyReader> OpenPrintedDevice(ChildProcess &cli) {
    // A passing first line looks like "/dev/pts/3". rfind with position 0 is a starts-with check.
    const std::string path = ReadLine(cli, kPatience);
    EXPECT_EQ(path.rfind("/dev/pts/", 0), 0u) << "first line: '" << path << "'";
    return std::make_unique<PtyReader>(path);
}

std::string Readings(const std::vector<double> &diameters) {
    std::string text;
    for (double diameter : diameters) text += GaugeSimulator::FormatReading(diameter);
    return text;
}

}  // namespace

TEST(GaugeSimCli, PrintsTheDeviceFirstThenSends) {
    struct Case {
        const char *name;
        std::vector<std::string> args;
        std::string expected;
    };
    // "14.9" is padded to "14.9000\r\n". The raw escapes give A, CR, LF, two zero bytes (\0 and
    // \x00), 0xff, 0x07 from the one-digit \x7, a backslash, a tab and a dot. That makes ten
    // bytes, which is why that string is built with an explicit length.
    const Case cases[] = {
        {"readings", {"--readings", "14.925,14.9123,14.9", "--period", "20"}, "14.9250\r\n14.9123\r\n14.9000\r\n"},
        {"readings unpaced", {"--readings=14.95", "--baud=0"}, "14.9500\r\n"},
        {"part",
         {"--part", "5", "--seed", "7", "--period", "0", "--baud", "0"},
         Readings(GaugeSimulator::GeneratePart(5, 7))},
        {"raw with escapes", {"--raw", R"(A\r\n\0\x00\xff\x7\\\t.)"}, std::string("A\r\n\0\0\xff\x07\\\t.", 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--wait-ms", "0"});  // bytes wait in the line until the port is opened
        ChildProcess cli = Cli(args);
        auto reader = OpenPrintedDevice(cli);
        EXPECT_EQ(reader->ReadExactly(c.expected.size(), kPatience), c.expected);
        EXPECT_EQ(Exit(cli, kPatience), 0);
        // After exit 0, nothing more may arrive on the line.
        EXPECT_EQ(reader->ReadAvailable(0ms), "");
    }
}

TEST(GaugeSimCli, BurstIsPrintableAndAtOnce) {
    ChildProcess cli = Cli({"--burst", "100", "--wait-ms", "0"});
    auto reader = OpenPrintedDevice(cli);
    const std::string burst = reader->ReadExactly(100, kPatience);
    ASSERT_EQ(burst.size(), 100u);
    // Every byte of the burst must be printable ASCII, space through tilde.
    for (char c : burst) EXPECT_TRUE(c >= ' ' && c <= '~') << int(c);
    EXPECT_EQ(Exit(cli, kPatience), 0);
}

// A normal end leaves time for the reader to take the last bytes...
TEST(GaugeSimCli, WaitsForTheReaderBeforeLeaving) {
    ChildProcess cli = Cli({"--raw", "X", "--baud", "0", "--wait-ms", "0"});
    auto reader = OpenPrintedDevice(cli);
    // The byte must already be on the line, so the 300 ms wait below measures only whether the
    // program waits for it to be read.
    ASSERT_TRUE(reader->WaitReadable(kPatience) & POLLIN);
    EXPECT_EQ(Exit(cli, 300ms), std::nullopt) << "left before the reader took the data";
    EXPECT_EQ(reader->ReadExactly(1, kPatience), "X");
    EXPECT_EQ(Exit(cli, kPatience), 0);
}

// ...while --hangup pulls the cable right after the last byte.
TEST(GaugeSimCli, HangupClosesTheLineWithoutWaiting) {
    ChildProcess cli = Cli({"--raw", "X", "--baud", "0", "--hangup", "--wait-ms", "1000"});
    auto reader = OpenPrintedDevice(cli);
    // With --hangup, the exit is expected in spite of --wait-ms 1000. The reader then sees
    // POLLHUP, and a read returns 0 or less.
    EXPECT_EQ(Exit(cli, kPatience), 0);
    EXPECT_TRUE(reader->WaitReadable(kPatience) & POLLHUP);
    char byte;
    EXPECT_LE(read(reader->Fd(), &byte, 1), 0);
}

TEST(GaugeSimCli, LoopRunsUntilSignalled) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ChildProcess cli =
            Cli({"--readings", "14.9,14.91", "--loop", "--period", "10", "--baud", "0", "--wait-ms", "0"});
        auto reader = OpenPrintedDevice(cli);
        // Five readings from a two-reading list, so the loop has wrapped around at least twice
        // before the program is signalled.
        const std::string expected = "14.9000\r\n14.9100\r\n14.9000\r\n14.9100\r\n14.9000\r\n";
        EXPECT_EQ(reader->ReadExactly(expected.size(), kPatience), expected);
        // A zero timeout only checks that the program is still running.
        EXPECT_EQ(Exit(cli, 0ms), std::nullopt);
        cli.Signal(signal);
        // SIGTERM and SIGINT both count as a normal stop, with exit code 0.
        EXPECT_EQ(Exit(cli, kPatience), 0);
    }
}

TEST(GaugeSimCli, SilentGaugeStaysConnectedUntilSignalled) {
    // With no data option, the program keeps the line open and silent.
    ChildProcess cli = Cli({"--wait-ms", "0"});
    auto reader = OpenPrintedDevice(cli);
    EXPECT_EQ(reader->ReadAvailable(200ms), "");
    EXPECT_EQ(Exit(cli, 0ms), std::nullopt);
    // No POLLHUP: the line stays connected while the program waits.
    EXPECT_EQ(reader->WaitReadable(0ms) & POLLHUP, 0);
    cli.Signal(SIGTERM);
    EXPECT_EQ(Exit(cli, kPatience), 0);
}

TEST(GaugeSimCli, BadOptionsExitWithUsage) {
    // The cases are unknown options, stray words, missing or non-numeric values, a negative baud,
    // empty or trailing-comma lists and a zero part. They also include --part with --raw, bad raw
    // escapes and a value given to --loop.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"stray"},
        {"--period"},
        {"--period", "soon"},
        {"--baud", "-1"},
        {"--readings", "14.9,abc"},
        {"--readings", "14.9,"},
        {"--readings", ""},
        {"--part", "0"},
        {"--part", "3", "--raw", "x"},
        {"--raw", R"(\q)"},
        {"--raw", R"(\x)"},
        {"--raw", R"(trailing\)"},
        {"--loop=yes"},
    };
    for (const auto &args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        ChildProcess cli = Cli(args);
        // Each case needs exit code 2, usage on stderr and no device path on stdout.
        EXPECT_EQ(Exit(cli, kPatience), 2);
        EXPECT_NE(cli.Stderr().find("usage: gauge-sim"), std::string::npos);
        EXPECT_EQ(ReadLine(cli, kPatience), "") << "opened a line anyway";
    }
}

TEST(GaugeSimCli, HelpPrintsUsage) {
    ChildProcess cli = Cli({"--help"});
    // Unlike a bad option, --help prints usage on stdout and exits 0.
    EXPECT_EQ(ReadLine(cli, kPatience), "usage: gauge-sim [what to send] [options]");
    EXPECT_EQ(Exit(cli, kPatience), 0);
}
