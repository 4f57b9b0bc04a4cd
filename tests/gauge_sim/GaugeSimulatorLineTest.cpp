/*
 * Checks the pseudo-terminal line a GaugeSimulator holds, from the program's side through a
 * PtyReader. It covers what the device is, that it is raw, that any bytes pass both ways unchanged
 * and without echo, and that the line survives the reader closing and reopening. It also checks
 * timing: paced sends take at least one char time per character after the first, and Receive waits
 * its whole timeout when nothing comes. DrainOutput must report whether the reader has taken
 * everything sent.
 */
#include "GaugeSimulator.h"
#include "PtyReader.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using gauge_sim::GaugeSimulator;
using namespace std::chrono_literals;

namespace {

std::string AllByteValues() {
    std::string bytes;
    // Values 0 through 255, in order.
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes;
    // The same seed always gives the same bytes; only the low byte of each draw is kept.
    for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(rng() & 0xff);
    return bytes;
}

}  // namespace

TEST(GaugeSimulatorLine, DeviceIsAPseudoTerminal) {
    GaugeSimulator simulator;
    // rfind from position 0 is a starts-with check.
    EXPECT_EQ(simulator.DevicePath().rfind("/dev/pts/", 0), 0u) << simulator.DevicePath();
    struct stat info {};
    ASSERT_EQ(stat(simulator.DevicePath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    PtyReader reader(simulator.DevicePath());
    EXPECT_TRUE(isatty(reader.Fd()));

    GaugeSimulator other;
    // Two simulators must get two distinct devices.
    EXPECT_NE(other.DevicePath(), simulator.DevicePath());
}

// The reader must not have to undo echo or CR/LF translation: the line is raw
// before it opens.
TEST(GaugeSimulatorLine, LineIsRawBeforeTheReaderOpensIt) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    termios tio{};
    ASSERT_EQ(tcgetattr(reader.Fd(), &tio), 0);
    // No echo, no line editing, and no signal or extended characters.
    EXPECT_EQ(tio.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
    // On input: no CR/LF translation, no stripping of the eighth bit, no XON/XOFF flow control and
    // no parity marking.
    EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | PARMRK), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    // Eight data bits, so bytes above 0x7f arrive whole.
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
}

TEST(GaugeSimulatorLine, BytesArriveUnchanged) {
    struct Case {
        const char *name;
        std::string bytes;
    };
    const Case cases[] = {
        {"reading", GaugeSimulator::FormatReading(14.925)},
        {"line ends", "\r\r\n\n\r\n\x04\x03\x1a"},
        {"every byte value", AllByteValues()},
        {"burst of 100", RandomBytes(100, 1)},
        {"burst of 3000", RandomBytes(3000, 2)},
    };
    // One simulator and reader serve all cases, so each case also checks that nothing was left
    // over from the one before.
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        simulator.Send(c.bytes);
        EXPECT_EQ(reader.ReadExactly(c.bytes.size(), kPatience), c.bytes);
        EXPECT_EQ(reader.ReadAvailable(20ms), "");
        // Nothing may come back to the simulator: with echo off, the received bytes are not sent
        // back.
        EXPECT_EQ(simulator.Receive(20ms), "") << "echoed back";
    }
}

TEST(GaugeSimulatorLine, ReadingArrivesByteExact) {
    GaugeSimulator simulator;
    simulator.SetCharTime(GaugeSimulator::CharTimeFor(9600));
    PtyReader reader(simulator.DevicePath());
    simulator.SendReading(14.925);
    // A reading is nine bytes: seven characters plus CR and LF.
    EXPECT_EQ(reader.ReadExactly(9, kPatience), "14.9250\r\n");
    EXPECT_EQ(reader.ReadAvailable(20ms), "");
}

// Like a real line held by the gauge: what is sent while the port is closed
// waits for the next open, and closing the port does not hang the line up.
TEST(GaugeSimulatorLine, ReaderMayOpenLateAndReopen) {
    GaugeSimulator simulator;
    simulator.Send("early\r\n");
    {
        PtyReader reader(simulator.DevicePath());
        EXPECT_EQ(reader.ReadExactly(7, kPatience), "early\r\n");
    }
    // Closing the reader sends nothing back to the simulator.
    EXPECT_EQ(simulator.Receive(20ms), "");
    simulator.Send("while closed\r\n");
    // Bytes sent while no reader is open stay unread, so a zero-wait drain returns false.
    EXPECT_FALSE(simulator.DrainOutput(0ms));
    PtyReader reader(simulator.DevicePath());
    EXPECT_EQ(reader.ReadExactly(14, kPatience), "while closed\r\n");
    simulator.Send("again\r\n");
    EXPECT_EQ(reader.ReadExactly(7, kPatience), "again\r\n");
    // Reopening did not leave the line hung up.
    EXPECT_EQ(reader.WaitReadable(20ms) & POLLHUP, 0);
    reader.Write("ok\r\n");
    EXPECT_EQ(simulator.Receive(kPatience), "ok\r\n");
}

TEST(GaugeSimulatorLine, PacedSendingTakesACharTimePerCharacter) {
    struct Case {
        const char *name;
        std::chrono::nanoseconds charTime;
        std::string bytes;
        bool asReading;
    };
    const Case cases[] = {
        {"text at 3 ms", 3ms, "ABCDEFGHIJKLMNOPQRST", false},
        {"reading at 9600 baud", GaugeSimulator::CharTimeFor(9600), "14.9123\r\n", true},
        {"reading at 5 ms", 5ms, "14.9999\r\n", true},
    };
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        simulator.SetCharTime(c.charTime);
        EXPECT_EQ(simulator.CharTime(), c.charTime);
        const auto start = std::chrono::steady_clock::now();
        // The reading case parses the expected text, so SendReading must reproduce it exactly.
        if (c.asReading) simulator.SendReading(std::stod(c.bytes));
        else simulator.SendPaced(c.bytes);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // Lower bound only: a busy machine may always take longer.
        EXPECT_GE(elapsed, static_cast<long>(c.bytes.size() - 1) * c.charTime);
        EXPECT_EQ(reader.ReadExactly(c.bytes.size(), kPatience), c.bytes);
    }
}

TEST(GaugeSimulatorLine, ZeroCharTimeSendsUnpaced) {
    GaugeSimulator simulator;
    // A negative char time is stored as zero, which turns pacing off.
    simulator.SetCharTime(-5ms);
    EXPECT_EQ(simulator.CharTime(), 0ns);
    PtyReader reader(simulator.DevicePath());
    simulator.SendPaced("unpaced\r\n");
    EXPECT_EQ(reader.ReadExactly(9, kPatience), "unpaced\r\n");
}

TEST(GaugeSimulatorLine, ReceiveGetsWhatTheProgramWrote) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    // Explicit length 7, so the NUL and 0xff bytes stay in the command.
    const std::string command("R\r\n\0\xff\n", 7);
    reader.Write(command);
    EXPECT_EQ(simulator.Receive(kPatience), command);
    // The first Receive took everything the reader wrote.
    EXPECT_EQ(simulator.Receive(20ms), "");
}

TEST(GaugeSimulatorLine, ReceiveWaitsForTheTimeoutWhenNothingComes) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(simulator.Receive(100ms), "");
    // Receive waits the whole timeout when nothing comes.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
}

TEST(GaugeSimulatorLine, DrainOutputWaitsForTheReader) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    // Nothing sent means nothing unread, so the drain succeeds at once.
    EXPECT_TRUE(simulator.DrainOutput(kPatience)) << "nothing sent yet";

    simulator.Send("14.9250\r\n");
    EXPECT_FALSE(simulator.DrainOutput(100ms));

    std::string got;
    // The reader runs on its own thread because DrainOutput blocks this one until the bytes are
    // taken.
    std::thread program([&] { got = reader.ReadExactly(9, kPatience); });
    EXPECT_TRUE(simulator.DrainOutput(kPatience));
    program.join();
    EXPECT_EQ(got, "14.9250\r\n");
}

// Bytes just written may still be on their way to the reader's queue; they
// count as unread all the same.
TEST(GaugeSimulatorLine, DrainOutputCountsBytesBeingHandedOver) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    // Many rounds, so a byte still in transit between the two sides would be caught being counted
    // as drained.
    for (int i = 0; i < 300; ++i) {
        simulator.Send("x");
        ASSERT_FALSE(simulator.DrainOutput(0ms)) << "round " << i;
        ASSERT_EQ(reader.ReadExactly(1, kPatience), "x");
    }
}
