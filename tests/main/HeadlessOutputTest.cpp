// Without a display the station's own output never stops the measuring: a
// standard error nobody reads, a standard output whose reader went away,
// and a stop signal at any moment after the start.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "ChildProcess.h"
#include "HeadlessProgram.h"
#include "GaugeSimulator.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using HeadlessProgram::Lines;
using HeadlessProgram::WaitFor;

class HeadlessOutputTest : public testing::Test {
protected:
    ChildProcess::Options Headless() const { return HeadlessProgram::Options(dir); }

    // Every part with a reading in readings.csv has its row in parts.csv.
    void ExpectEveryPartWritten() const {
        std::set<long> read, written;
        const auto readings = Lines(records / "readings.csv");
        for (std::size_t i = 1; i < readings.size(); ++i) read.insert(std::stol(readings[i]));
        const auto parts = Lines(records / "parts.csv");
        for (std::size_t i = 1; i < parts.size(); ++i) written.insert(std::stol(parts[i]));
        EXPECT_EQ(read, written);
    }

    const TempFolder folder{"roundness-headless-output"};
    const fs::path dir = folder.Path();
    const fs::path records = dir / "data" / "roundness";
};

TEST_F(HeadlessOutputTest, AStandardErrorNobodyReadsNeverStopsTheRecording) {
    int pipe[2];
    ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
    gauge_sim::GaugeSimulator gauge;
    ChildProcess::Options options = Headless();
    options.fds = {{pipe[1], STDERR_FILENO}};
    ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath()}, options);
    close(pipe[1]);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(records / "readings.csv"); }));
    // Each reading out of range is said on standard error, some 90 bytes
    // each: far more than the pipe (64 KiB) and the program's queue hold.
    const int bad = 6000;
    std::string bytes, texts;
    for (int i = 0; i < bad; ++i) {
        char reading[32];
        std::snprintf(reading, sizeof reading, "15.%04d", i);
        texts += reading;
        bytes += reading;
        bytes += "\r\n";
    }
    gauge.Send(bytes);
    for (int i = 0; i < 30; ++i) {
        gauge.Send("14.9250\r\n");
        texts += "14.9250";
    }
    ASSERT_TRUE(WaitFor([&] { return Lines(records / "parts.csv").size() == 2u; }));
    // Every reading the gauge sent is in the rows' texts, in order. On a busy
    // machine a pause inside a reading may record it as two rows (its head
    // refused as incomplete), so the rows' texts are compared, not their count.
    std::string recorded;
    ASSERT_TRUE(WaitFor([&] {
        recorded.clear();
        const auto rows = Lines(records / "readings.csv");
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // part,time,index,angle_deg,text,...: nothing before the text holds a comma.
            std::size_t at = 0;
            for (int comma = 0; comma < 4 && at != std::string::npos; ++comma) at = rows[i].find(',', at + 1);
            if (at == std::string::npos) continue;
            std::string text = rows[i].substr(at + 1, rows[i].find(',', at + 1) - at - 1);
            // The line ends are kept escaped; only the digits are compared.
            for (const std::string end : {"\\r", "\\n"})
                for (std::size_t e; (e = text.find(end)) != std::string::npos;) text.erase(e, end.size());
            recorded += text;
        }
        return recorded.size() >= texts.size();
    }));
    EXPECT_EQ(recorded, texts);
    EXPECT_TRUE(program.Running());

    // Once someone reads, the count of what had to be dropped is said.
    std::string said;
    ASSERT_TRUE(WaitFor([&] {
        char buffer[65536];
        const ssize_t n = read(pipe[0], buffer, sizeof buffer);
        if (n > 0) said.append(buffer, static_cast<std::size_t>(n));
        return said.find("Messages dropped, as standard error could not take them in time: ") != std::string::npos;
    })) << said.substr(said.size() > 2000 ? said.size() - 2000 : 0);
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(60s));
    EXPECT_EQ(program.ExitCode(), 0);
    close(pipe[0]);
}

TEST_F(HeadlessOutputTest, AStandardOutputWhoseReaderWentEndsTheRunWithThePartWritten) {
    int pipe[2];
    ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
    gauge_sim::GaugeSimulator gauge;
    ChildProcess::Options options = Headless();
    options.fds = {{pipe[1], STDOUT_FILENO}};
    ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath(), "--auto-next"}, options);
    close(pipe[1]);
    close(pipe[0]);  // nobody will read the part lines
    ASSERT_TRUE(WaitFor([&] { return fs::exists(records / "readings.csv"); }));
    // Part 1 whole, then part 2 begun: the line of part 1 finds no reader.
    std::string bytes;
    for (int i = 0; i < 35; ++i) bytes += "14.9250\r\n";
    gauge.Send(bytes);
    ASSERT_TRUE(program.Wait(120s)) << "the run goes on without a reader";
    EXPECT_EQ(program.ExitCode(), 0) << "not ended by SIGPIPE: " << program.Stderr();
    const auto parts = Lines(records / "parts.csv");
    ASSERT_GE(parts.size(), 2u);
    EXPECT_NE(parts[1].find(",30,yes,"), std::string::npos) << parts[1];
    ExpectEveryPartWritten();
}

// A stop signal as soon as the program has done something one can see: the
// folder locked (before the window's loop runs), a first reading recorded.
TEST_F(HeadlessOutputTest, AStopSignalAtAnyMomentEndsWithStatusZeroAndThePartWritten) {
    struct Moment {
        const char *what;
        std::function<bool(const fs::path &)> reached;
        int readings;
    };
    const std::vector<Moment> moments = {
        {"the folder locked", [](const fs::path &r) { return fs::exists(r / ".roundness.lock"); }, 0},
        {"the first reading recorded", [](const fs::path &r) { return Lines(r / "readings.csv").size() >= 2; }, 3},
    };
    for (const Moment &moment : moments) {
        SCOPED_TRACE(moment.what);
        fs::remove_all(dir / "data");
        gauge_sim::GaugeSimulator gauge;
        ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath()}, Headless());
        std::string bytes;
        for (int i = 0; i < moment.readings; ++i) bytes += "14.9250\r\n";
        if (!bytes.empty()) gauge.Send(bytes);
        ASSERT_TRUE(WaitFor([&] { return moment.reached(records) || !program.Running(); })) << program.Stderr();
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.Wait(60s));
        EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
        ExpectEveryPartWritten();
    }
}

}  // namespace
