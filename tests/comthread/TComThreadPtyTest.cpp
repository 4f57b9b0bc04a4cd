/*
 * Runs TComThread with the gauge settings against a GaugeSimulator on a pseudo-terminal assigned
 * as COM2, checking packet sizes, splitting by pauses, prompt closes and error reporting on a real
 * device. The fixture's handler fails if it is called once a close has returned; CloseAndCheck
 * raises that flag after ComClose and then pumps to catch any late delivery. TearDown closes the
 * component before it clears the device assignment and unsets the dispatcher.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "GaugeLine.h"
#include "GaugeSimulator.h"
#include "TManualDispatcher.h"
#include "TSerialPorts.h"
#include "comthread.h"

using namespace ComThread;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A timeout that makes one empty read last some three minutes (80 bytes at
// 2001 ms each plus 20 s): a close that waited for the read would take that
// long, one that wakes it takes far less than kPrompt even on a busy machine.
constexpr unsigned long kLongTimeout = 20000;
// The bound every close in these tests must stay under.
constexpr auto kPrompt = 20s;

// The component with the gauge window's settings, reading a simulated gauge.
class TComThreadPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        TMainThreadDispatcher::SetCurrent(&dispatcher);
        // The gauge settings use port 2, so mapping COM2 to the simulator's device makes ComInit
        // open the pseudo-terminal.
        TSerialPorts::AssignDevice("COM2", gauge.DevicePath());
        GaugeLine::Configure(com);
        com.OnPacketReceived = [this](TObject *sender, AnsiString &buffer) {
            EXPECT_EQ(sender, com.ReaderThread()) << "the reader is the sender";
            EXPECT_TRUE(closing.load() == false) << "no handler call once ComClose returned";
            packets.push_back(buffer.str());
        };
    }
    void TearDown() override {
        com.ComClose();
        TSerialPorts::ClearAssignments();
        TMainThreadDispatcher::SetCurrent(nullptr);
    }
    // Closes and checks that nothing reaches the handler afterwards.
    Clock::duration CloseAndCheck() {
        const auto start = Clock::now();
        com.ComClose();
        const auto took = Clock::now() - start;
        // Set only after ComClose returns, so any handler call from here on trips the fixture's
        // check.
        closing = true;
        // Runs anything still queued; a delivery that ComClose failed to withdraw would reach the
        // handler here.
        dispatcher.PumpFor(100ms);
        return took;
    }

    gauge_sim::GaugeSimulator gauge;
    TManualDispatcher dispatcher;
    TComThread com{nullptr};
    std::vector<std::string> packets;
    std::atomic<bool> closing{false};
};

TEST_F(TComThreadPtyTest, ABurstOfHundredBytesArrivesAsEightyAndTwenty) {
    com.ComInit();
    ASSERT_TRUE(com.Connected()) << com.ErrorText() << " " << com.ErrorDetail();
    // With no line end, the hundred bytes come as one packet of the 80-byte packet size and one of
    // the 20 left over.
    gauge.Send(std::string(100, '7'));
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return packets.size() == 2; }, 10s));
    EXPECT_EQ(packets[0].size(), 80u);
    EXPECT_EQ(packets[1].size(), 20u);
}

// A pause well over the read's interval of 21 ms, long enough that a busy
// machine still wakes the reader within it.
TEST_F(TComThreadPtyTest, ReadingsAPauseApartAreTwoPackets) {
    com.ComInit();
    // Paces the gauge's bytes at the line's own character time, as a real gauge on this line would
    // send them.
    gauge.SetCharTime(GaugeLine::CharTime());
    gauge.StartStreaming({"14.9250\r\n", "14.9123\r\n"}, 400ms, false);
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return packets.size() == 2; }, 10s));
    EXPECT_EQ(packets[0], "14.9250\r\n");
    EXPECT_EQ(packets[1], "14.9123\r\n");
}

TEST_F(TComThreadPtyTest, ComCloseDuringAPendingReadReturnsPromptly) {
    // With this timeout an empty read lasts minutes, so only a close that wakes the pending read
    // can finish under kPrompt.
    com.SetTimeout(kLongTimeout);
    com.ComInit();
    // Waits until the reader has started, so the close meets a pending read.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return com.Reading(); }, 10s));
    const auto took = CloseAndCheck();
    EXPECT_LT(took, kPrompt) << "far under one empty-read period of three minutes";
    EXPECT_TRUE(packets.empty());
}

TEST_F(TComThreadPtyTest, ComCloseWhileTheGaugeStreamsEndsWithoutLaterHandlerCalls) {
    com.SetTimeout(kLongTimeout);
    com.ComInit();
    gauge.StartStreaming({"14.9250\r\n"}, 5ms, true);
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return packets.size() >= 3; }, 10s));
    // Leave a delivery queued but not run: ComClose must withdraw it.
    std::this_thread::sleep_for(30ms);
    const auto took = CloseAndCheck();
    EXPECT_LT(took, kPrompt);
    gauge.StopStreaming();
}

TEST_F(TComThreadPtyTest, AHandlerThatRaisesIsCalledOnceAndEndsTheReader) {
    int calls = 0;
    int notified = 0;
    com.OnPacketReceived = [&](TObject *, AnsiString &) {
        ++calls;
        // Throws on the first call; the component records the message as ErrorText, notifies once
        // and ends the reader.
        throw Exception("'25\r' is not a valid integer value");
    };
    com.OnReaderError = [&](TObject *) { ++notified; };
    com.ComInit();
    gauge.Send("14.925\r");
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return !com.Reading(); }, 10s));
    dispatcher.PumpFor(20ms);
    // Data sent after the reader ended must reach no handler, so calls stays at one.
    gauge.Send("14.9250\r\n");
    dispatcher.PumpFor(100ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(com.ErrorText().str(), "'25\r' is not a valid integer value");
    EXPECT_LT(CloseAndCheck(), kPrompt);
}

TEST_F(TComThreadPtyTest, AHangUpEndsTheReaderWithReadErrorEio) {
    com.ComInit();
    // Hanging up the gauge side makes the read fail with EIO, recorded as Read Error: 5.
    gauge.HangUp();
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return !com.Reading(); }, 10s));
    // The error is recorded through the dispatcher, so pending calls run before ErrorText is
    // checked.
    dispatcher.ProcessPending();
    EXPECT_EQ(com.ErrorText().str(), "Read Error: 5");
    EXPECT_LT(CloseAndCheck(), kPrompt);
}

TEST_F(TComThreadPtyTest, APortOpenInAnotherComponentIsUnavailable) {
    com.ComInit();
    ASSERT_TRUE(com.Connected());
    TComThread other(nullptr);
    GaugeLine::Configure(other);
    // The device is already open in com, so this open fails with EBUSY and the detail names the
    // device.
    other.ComInit();
    EXPECT_FALSE(other.Connected());
    EXPECT_EQ(other.ErrorText().str(), "Comport Unavailable.");
    EXPECT_EQ(other.ErrorDetail().str(), gauge.DevicePath() + ": Device or resource busy");
    com.ComClose();
    other.ComInit();
    EXPECT_TRUE(other.Connected()) << "free again once closed";
    other.ComClose();
}

TEST_F(TComThreadPtyTest, ASpeedTheDriverRefusesLeavesThePortClosed) {
    // The pseudo-terminal refuses this speed, so configuring fails after the open and ComInit must
    // release the port.
    com.SetBaud(12345);
    com.ComInit();
    EXPECT_FALSE(com.Connected());
    EXPECT_EQ(com.ErrorText().str(), "SetCommState Failed.");
    EXPECT_FALSE(com.ReaderThread());
    // Restores the gauge's speed so the retry shows the device was freed.
    com.SetBaud(GaugeLine::Baud);
    com.ComInit();
    EXPECT_TRUE(com.Connected()) << "the failed open released the port";
}

TEST_F(TComThreadPtyTest, ComSendWritesToTheGauge) {
    com.ComInit();
    com.ComSend("hello\r\n");
    EXPECT_EQ(gauge.Receive(2s), "hello\r\n");
}

TEST_F(TComThreadPtyTest, HundredsOfOpenCloseCyclesWhileTheGaugeStreamsNeverHang) {
    gauge.StartStreaming({"14.9250\r\n", "14.9311\r\n"}, 1ms, true);
    const auto start = Clock::now();
    // Three hundred cycles against a gauge sending every millisecond; pending deliveries run
    // inside each cycle and every third sleeps, so closes meet the reader in varied states.
    for (int i = 0; i < 300; ++i) {
        com.ComInit();
        ASSERT_TRUE(com.Connected()) << "cycle " << i << ": " << com.ErrorText() << " " << com.ErrorDetail();
        dispatcher.ProcessPending();
        if (i % 3 == 0) std::this_thread::sleep_for(1ms);
        com.ComClose();
    }
    // Set only after the loop, since handler calls between a ComInit and its own ComClose are
    // allowed.
    closing = true;
    dispatcher.PumpFor(50ms);
    gauge.StopStreaming();
    EXPECT_LT(Clock::now() - start, 120s);
}

}  // namespace
