/*
 * Drives TComThread against TFakeSerialPort objects handed out by a scoped opener, so a test can
 * script port failures, reads and write outcomes and then check what the component did to the
 * port. Every fake port shares one Script, which records each port call and holds the queued
 * behaviour, guarded by its mutex while a reader thread runs. The fixture installs a
 * TManualDispatcher as the current main-thread dispatcher, so reader hand-overs and error notices
 * run only when a test pumps it. Tests cover configuration values and call order, ComInit
 * failures, setters refused while initialised, ComSend waits and purges, reader errors, joining of
 * cut readings and what ComClose does with queued deliveries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GaugeLine.h"
#include "TFakeSerialPort.h"
#include "TManualDispatcher.h"
#include "TSerialPorts.h"
#include "comthread.h"

using namespace ComThread;
using namespace std::chrono_literals;
using Script = TFakeSerialPort::Script;

namespace {

class TComThreadFakePortTest : public ::testing::Test {
protected:
    // Reader deliveries in these tests arrive only when this dispatcher is pumped; TearDown unsets
    // it so no later test reaches the dispatcher of a destroyed fixture.
    void SetUp() override { TMainThreadDispatcher::SetCurrent(&dispatcher); }
    void TearDown() override { TMainThreadDispatcher::SetCurrent(nullptr); }

    // Every open gets a fresh port on the shared script; opened counts them.
    TSerialPorts::Opener FakeOpener() {
        // The lambda reads the script member at open time, so a test that replaces script gets
        // fresh ports on its next open even with an opener already installed.
        return [this](const std::string &device) -> std::unique_ptr<TSerialPort> {
            ++opened;
            openedDevice = device;
            return std::make_unique<TFakeSerialPort>(script, device);
        };
    }

    TManualDispatcher dispatcher;
    // Shared by the test and every fake port: ports record what they were told here and take their
    // scripted behaviour from it.
    std::shared_ptr<Script> script = std::make_shared<Script>();
    int opened = 0;
    std::string openedDevice;
};

TEST_F(TComThreadFakePortTest, OpenPortConfiguresTheLineAndStartsTheReader) {
    // The opener stays installed until fake leaves scope, so every open in this test yields a fake
    // port.
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    // The gauge settings use port 2, which the assertions below show opens /dev/ttyS1; the default
    // port 1 opens /dev/ttyS0 in the next test.
    GaugeLine::Configure(c);
    c.ComInit();
    ASSERT_TRUE(c.Connected());
    EXPECT_TRUE(c.Reading());
    EXPECT_EQ(openedDevice, "/dev/ttyS1");
    EXPECT_EQ(c.Device().str(), "/dev/ttyS1");
    EXPECT_EQ(script->dcb.BaudRate, 9600u);
    EXPECT_EQ(script->dcb.ByteSize, 7);
    // Even parity and two stop bits both appear as 2 in the port's DCB fields.
    EXPECT_EQ(script->dcb.Parity, 2);
    EXPECT_EQ(script->dcb.StopBits, 2);
    // The interval and multiplier differ from the 11 of the default line in the next test, while
    // the constant is the configured timeout of 200.
    EXPECT_EQ(script->timeouts.ReadIntervalTimeout, 21u);
    EXPECT_EQ(script->timeouts.ReadTotalTimeoutMultiplier, 21u);
    EXPECT_EQ(script->timeouts.ReadTotalTimeoutConstant, 200u);
    // Both queue sizes equal the component's default buffer size of 128.
    EXPECT_EQ(script->inQueue, 128u);
    EXPECT_EQ(script->outQueue, 128u);
    // The reader reads the timeouts back: a reading's head waits for its rest as long as a read may take.
    const std::vector<std::string> order = {"GetCommState",    "SetCommState", "GetCommTimeouts",
                                            "SetCommTimeouts", "SetupComm",    "GetCommTimeouts"};
    // The state is set before the timeouts and the queues come last; the final read-back is the
    // last call before the close.
    EXPECT_EQ(script->calls, order);
    // ComClose stops the reader as well as closing the port, so Reading is false once it returns.
    c.ComClose();
    EXPECT_TRUE(script->closed);
    EXPECT_FALSE(c.Reading());
}

// With nothing configured the component opens port 1 with a timeout of 100, which becomes the
// constant, and 11 for interval and multiplier.
TEST_F(TComThreadFakePortTest, DefaultTimeoutsGiveElevenElevenAndAHundred) {
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    c.ComInit();
    EXPECT_EQ(script->timeouts.ReadIntervalTimeout, 11u);
    EXPECT_EQ(script->timeouts.ReadTotalTimeoutMultiplier, 11u);
    EXPECT_EQ(script->timeouts.ReadTotalTimeoutConstant, 100u);
    EXPECT_EQ(openedDevice, "/dev/ttyS0");
}

// One row per configuration step: the member pointer picks the Script field that makes that step
// fail, and message is the text ComInit must record.
TEST_F(TComThreadFakePortTest, EachConfigurationFailureClosesThePortAndIsRecorded) {
    const struct {
        int Script::*step;
        const char *message;
    } rows[] = {
        {&Script::getStateError, "GetCommState Failed."},
        {&Script::setStateError, "SetCommState Failed."},
        {&Script::getTimeoutsError, "GetCommTimeouts Failed."},
        {&Script::setTimeoutsError, "SetCommTimeouts Failed."},
        {&Script::setupError, "SetupComm Failed - try reducing buffer size."},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.message);
        // A fresh script per row keeps the error set for one step out of the next row.
        script = std::make_shared<Script>();
        (*script).*(r.step) = EINVAL;
        TSerialPorts::ScopedOpener fake(FakeOpener());
        TComThread c(nullptr);
        // ComInit records configuration failures in ErrorText and ErrorDetail rather than
        // throwing.
        EXPECT_NO_THROW(c.ComInit());
        EXPECT_FALSE(c.Connected());
        EXPECT_EQ(c.ErrorText().str(), r.message);
        EXPECT_EQ(c.ErrorDetail().str(), "/dev/ttyS0: Invalid argument");
        EXPECT_TRUE(script->closed) << "a port that opened is closed again";
        EXPECT_FALSE(c.Reading());
        // SetPort throws only while initialised, so its acceptance shows the failed ComInit left
        // the component uninitialised.
        EXPECT_NO_THROW(c.SetPort(3)) << "still uninitialised";
        // ComSend on an uninitialised component records its own error instead of throwing,
        // replacing the configuration message.
        c.ComSend("x");
        EXPECT_EQ(c.ErrorText().str(), "Com not initialized.");
    }
}

// With no scoped opener the default opener tries this path and fails with ENOENT; the assignment
// is cleared straight after ComInit so it cannot reach other tests.
TEST_F(TComThreadFakePortTest, AMissingPortIsUnavailableAndNothingIsKept) {
    TSerialPorts::AssignDevice("COM1", "/nonexistent/ttyS0");
    TComThread c(nullptr);
    EXPECT_NO_THROW(c.ComInit());
    TSerialPorts::ClearAssignments();
    EXPECT_FALSE(c.Connected());
    EXPECT_EQ(c.ErrorText().str(), "Comport Unavailable.");
    EXPECT_EQ(c.ErrorDetail().str(), "/nonexistent/ttyS0: No such file or directory");
    // A failed open starts no reader, so ReaderThread is null.
    EXPECT_FALSE(c.ReaderThread());
    EXPECT_NO_THROW(c.SetBaud(9600));
    c.ComSend("x");
    EXPECT_FALSE(c.Connected());
    EXPECT_EQ(c.ErrorText().str(), "Com not initialized.");
    // Closing a component that never opened is allowed.
    EXPECT_NO_THROW(c.ComClose());
}

TEST_F(TComThreadFakePortTest, WritersAreRefusedWhileInitialisedAndAcceptedAfterClose) {
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    c.ComInit();
    ASSERT_TRUE(c.Reading());
    // Each row tries one setter on the initialised component, with the exact message it must
    // throw.
    const struct {
        std::function<void()> write;
        const char *message;
    } rows[] = {
        {[&] { c.SetBufSize(64); }, "Buffer can only be resized before ComInit()!"},
        {[&] { c.SetBaud(9600); }, "Baud rate can only be set before ComInit()!"},
        {[&] { c.SetDataBits(7); }, "Data bits can only be set before ComInit()!"},
        {[&] { c.SetParity(even); }, "Parity can only be set before ComInit()!"},
        {[&] { c.SetStopBits(s2); }, "Stop bits can only be set before ComInit()!"},
        // The combination is checked before the state.
        {[&] { c.SetStopBits(s1_5); }, "1.5 Stop Bits with 6,7, or 8 Data Bits is an invalid combination"},
        {[&] { c.SetPort(2); }, "Port can only be set before ComInit()!"},
        {[&] { c.SetPacketSize(10); }, "Packet Size can only be set before ComInit()!"},
        {[&] { c.SetTimeout(200); }, "Timeout can only be set before ComInit()!"},
    };
    // A setter that returns normally fails the test; a thrown Exception must carry the row's
    // message.
    for (const auto &r : rows) {
        try {
            r.write();
            ADD_FAILURE() << "accepted: " << r.message;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message().str(), r.message);
        }
    }
    // The refused SetPort and SetBaud left the defaults of port 1 and 19200 baud in place.
    EXPECT_EQ(c.Port(), 1u);
    EXPECT_EQ(c.Baud(), 19200u);
    c.ComClose();
    // After ComClose the component is uninitialised again, so setters apply.
    EXPECT_NO_THROW(c.SetPort(2));
    EXPECT_EQ(c.Port(), 2u);
}

TEST_F(TComThreadFakePortTest, ComSendWaitsThreeMillisecondsACharacterThenPurges) {
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    c.ComInit();
    // Each row scripts how the write starts, how the wait for it ends and the errors of each, with
    // what ComSend must raise and how many purges it must make.
    const struct {
        const char *what;
        TWriteResult::Status start, wait;
        int writeError, waitError;
        const char *raised;  // nullptr: no error
        int purges;
    } rows[] = {
        {"completes at once", TWriteResult::Status::Completed, TWriteResult::Status::Completed, 0, 0, nullptr, 0},
        {"completes after a wait", TWriteResult::Status::Pending, TWriteResult::Status::Completed, 0, 0, nullptr, 0},
        {"times out", TWriteResult::Status::Pending, TWriteResult::Status::TimedOut, 0, 0, "Send Timeout", 1},
        {"fails while pending", TWriteResult::Status::Pending, TWriteResult::Status::Completed, 0, EIO, "Send Error: 5",
         1},
        {"refused at once", TWriteResult::Status::Completed, TWriteResult::Status::Completed, 6, 0, "Send Error: 6", 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        {
            // Locked because the reader thread may use the script at the same time.
            std::lock_guard lock(script->mutex);
            script->writeStart = r.start;
            script->waitResult = r.wait;
            script->writeError = r.writeError;
            script->waitError = r.waitError;
            // The component stays open across all rows, so counters are reset for each.
            script->purges = 0;
            script->waitTimeouts.clear();
        }
        const bool connectedBefore = c.Connected();
        const AnsiString errorBefore = c.ErrorText();
        try {
            // Ten characters at three milliseconds each give the 30 ms wait timeout checked below.
            c.ComSend("0123456789");
            EXPECT_EQ(r.raised, nullptr);
        } catch (const Exception &e) {
            ASSERT_NE(r.raised, nullptr) << e.Message();
            EXPECT_EQ(e.Message().str(), r.raised);
        }
        // Only a pending write that times out or fails is purged; one that completes, or is
        // refused at once, is not.
        EXPECT_EQ(script->purges, r.purges);
        // Only a write left pending is waited for, so only then is a wait timeout recorded.
        if (r.start == TWriteResult::Status::Pending) {
            ASSERT_EQ(script->waitTimeouts.size(), 1u);
            EXPECT_EQ(script->waitTimeouts[0], 30u);
        }
        // A raised send does not touch ErrorText or the initialised state, unlike a send on an
        // uninitialised component.
        EXPECT_EQ(c.Connected(), connectedBefore) << "a raised send leaves the state alone";
        EXPECT_EQ(c.ErrorText(), errorBefore);
    }
}

TEST_F(TComThreadFakePortTest, AReadErrorEndsTheReaderAndIsRecordedOnTheMainThread) {
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    int notified = 0;
    // The notice must come with the component itself as sender.
    c.OnReaderError = [&](TObject *sender) {
        EXPECT_EQ(sender, &c);
        ++notified;
    };
    c.ComInit();
    // The reader's next read fails with error 6, which is recorded as Read Error: 6.
    script->QueueReadError(6);
    // The notice arrives only through the dispatcher, so the test waits by pumping it rather than
    // sleeping.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return notified > 0; }, 10s));
    EXPECT_EQ(c.ErrorText().str(), "Read Error: 6");
    EXPECT_TRUE(c.Connected()) << "still initialised until closed";
    // Waits separately for the reader to end, since the notice alone does not show that it has.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return !c.Reading(); }, 10s));
    // The ended reader keeps its end error, and ReaderThread still returns it until ComClose.
    EXPECT_EQ(c.ReaderThread()->EndError().str(), "Read Error: 6");
    // A reader that ends by itself does not uninitialise the component, so setters still throw.
    EXPECT_THROW(c.SetPort(4), Exception) << "initialised until ComClose";
    c.ComClose();
    EXPECT_TRUE(script->closed);
}

TEST_F(TComThreadFakePortTest, EveryByteOfAReadCountsAZeroByteToo) {
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    std::vector<std::string> packets;
    c.OnPacketReceived = [&](TObject *, AnsiString &buffer) { packets.push_back(buffer.str()); };
    c.ComInit();
    // The explicit length of 14 keeps the zero byte and what follows it; a plain C string would
    // stop at the zero.
    script->QueueRead(std::string("14.9250\0junk\r\n", 14));
    script->QueueRead("14.9123\r\n");
    // Each read ends in a line end, so each becomes its own packet, with the zero byte kept in
    // place.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return packets.size() == 2; }, 10s));
    EXPECT_EQ(packets[0], std::string("14.9250\0junk\r\n", 14));
    EXPECT_EQ(packets[1], "14.9123\r\n");
}

TEST_F(TComThreadFakePortTest, AReadingCutByTheReadIsJoinedWithItsRest) {
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    std::vector<std::string> packets;
    c.OnPacketReceived = [&](TObject *, AnsiString &buffer) { packets.push_back(buffer.str()); };
    c.ComInit();
    // The first read holds a whole reading plus the head 14. of the next; the three reads after it
    // bring that reading's rest in pieces.
    script->QueueRead("14.9250\r\n14.");
    script->QueueRead("9");
    script->QueueRead("26");
    script->QueueRead("0\r\n");
    // The second packet is the head 14. joined with 9, 26 and 0 and its line end, giving 14.9260.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return packets.size() == 2; }, 10s));
    EXPECT_EQ(packets[0], "14.9250\r\n");
    EXPECT_EQ(packets[1], "14.9260\r\n");
}

TEST_F(TComThreadFakePortTest, ADeliveryWithdrawnByTheCloseIsHandedOverBeforeThePortCloses) {
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    std::vector<std::string> packets;
    bool portClosedAtHandOver = true;
    // Records whether the port was already closed when the packet was handed over; it starts true
    // so the check below passes only if the handler ran with the port open.
    c.OnPacketReceived = [&](TObject *, AnsiString &buffer) {
        packets.push_back(buffer.str());
        std::lock_guard lock(script->mutex);
        portClosedAtHandOver = script->closed;
    };
    c.ComInit();
    script->QueueRead("14.9250\r\n");
    // Nothing pumps the main thread: the reader's hand-over is queued, or about
    // to be, when the close comes, which withdraws or refuses it.
    for (;;) {
        {
            // Waits, without pumping, until the reader has taken the queued read off the script.
            std::lock_guard lock(script->mutex);
            if (script->reads.empty()) break;
        }
        // Sleeps between checks so the reader thread can take the lock.
        std::this_thread::sleep_for(1ms);
    }
    // ComClose hands the delivery over before it closes the port, so the packet is recorded when
    // it returns even though nothing was pumped.
    c.ComClose();
    ASSERT_EQ(packets, std::vector<std::string>{"14.9250\r\n"});
    EXPECT_FALSE(portClosedAtHandOver);
    // Running whatever the reader queued must not deliver the packet a second time.
    dispatcher.ProcessPending();
    EXPECT_EQ(packets.size(), 1u) << "a withdrawn call does nothing";
}

TEST_F(TComThreadFakePortTest, AHandlerAssignedAfterComInitIsNotSeenByTheRunningReader) {
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    int first = 0, second = 0;
    c.OnPacketReceived = [&](TObject *, AnsiString &) { ++first; };
    c.ComInit();
    // The reader took the handler at ComInit, so replacing it afterwards does not reach the
    // running reader.
    c.OnPacketReceived = [&](TObject *, AnsiString &) { ++second; };
    // A reading without a line end is still handed over, so the wait below ends.
    script->QueueRead("14.9250");
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return first + second > 0; }, 10s));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(TComThreadFakePortTest, ComInitTwiceRestartsWithOneReader) {
    TSerialPorts::ScopedOpener fake(FakeOpener());
    TComThread c(nullptr);
    c.ComInit();
    TComport *first = c.ReaderThread();
    ASSERT_TRUE(first);
    // A second ComInit on an open component closes the first port and opens a new one instead of
    // failing.
    c.ComInit();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(c.Reading());
    // All fake ports record into the one script, so this Close count covers both ports.
    EXPECT_EQ(std::count(script->calls.begin(), script->calls.end(), "Close"), 1) << "the first port was closed";
    c.ComClose();
    // The second ComClose on an already closed component adds no further Close.
    c.ComClose();
    EXPECT_EQ(std::count(script->calls.begin(), script->calls.end(), "Close"), 2);
}

}  // namespace
