/*
 * Checks GaugeSimulator::HangUp. The reader must see the line end and the device vanish, and every
 * later data operation must throw std::runtime_error. A send blocked on a full line must be ended
 * by a hang-up from another thread.
 */
#include "GaugeSimulator.h"
#include "PtyReader.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

using gauge_sim::GaugeSimulator;
using namespace std::chrono_literals;

TEST(GaugeSimulatorHangUp, ReaderSeesTheLineHangUp) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    simulator.Send("14.9250\r\n");
    ASSERT_EQ(reader.ReadExactly(9, kPatience), "14.9250\r\n");
    EXPECT_FALSE(simulator.HungUp());

    simulator.HangUp();
    EXPECT_TRUE(simulator.HungUp());
    EXPECT_TRUE(reader.WaitReadable(kPatience) & POLLHUP);
    char byte;
    // Cleared so the message shows only the errno of this read.
    errno = 0;
    const ssize_t n = read(reader.Fd(), &byte, 1);
    // After a hang-up, a read gives end of file or fails with EIO; both count.
    EXPECT_TRUE(n == 0 || (n < 0 && errno == EIO)) << "read returned " << n << ", errno " << errno;
    EXPECT_LT(write(reader.Fd(), "x", 1), 0);
    // The device is gone: a program trying to reconnect cannot open it.
    const int again = open(simulator.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_LT(again, 0);
    if (again >= 0) close(again);
}

TEST(GaugeSimulatorHangUp, LineIsUnusableAfterwards) {
    // Each entry is one call that needs a working line, and all must throw after the hang-up.
    const std::pair<const char *, std::function<void(GaugeSimulator &)>> operations[] = {
        {"Send", [](GaugeSimulator &s) { s.Send("x"); }},
        {"SendPaced", [](GaugeSimulator &s) { s.SendPaced("xy"); }},
        {"SendReading", [](GaugeSimulator &s) { s.SendReading(14.925); }},
        {"Receive", [](GaugeSimulator &s) { s.Receive(10ms); }},
        {"DrainOutput", [](GaugeSimulator &s) { s.DrainOutput(10ms); }},
        {"StartStreaming", [](GaugeSimulator &s) { s.StartStreaming({"x"}, 1ms, true); }},
    };
    GaugeSimulator simulator;
    // A nonzero char time, so the paced calls run with pacing on.
    simulator.SetCharTime(1ms);
    const std::string path = simulator.DevicePath();
    simulator.HangUp();
    for (const auto &[name, operation] : operations) {
        SCOPED_TRACE(name);
        EXPECT_THROW(operation(simulator), std::runtime_error);
    }
    // Hanging up twice and stopping a stream that never ran are allowed, and the device path stays
    // the old one.
    EXPECT_NO_THROW(simulator.HangUp());
    EXPECT_NO_THROW(simulator.StopStreaming());
    EXPECT_FALSE(simulator.Streaming());
    EXPECT_EQ(simulator.DevicePath(), path);
}

// A send waiting for a reader that stopped reading gives up with an error.
TEST(GaugeSimulatorHangUp, EndsASendWaitingForRoom) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    bool threw = false;
    std::thread sender([&] {
        try {
            // 4 << 20 is 4 MiB, more than the line holds while the reader never reads, so the send
            // blocks.
            simulator.Send(std::string(4 << 20, 'x'));
        } catch (const std::runtime_error &) {
            threw = true;
        }
    });
    // Long enough for the line to fill up; HangUp must work either way.
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    simulator.HangUp();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "the hang-up waited for room that never came";
    // Joining before reading threw orders the thread's write before this check.
    sender.join();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(reader.WaitReadable(kPatience) & POLLHUP);
}
