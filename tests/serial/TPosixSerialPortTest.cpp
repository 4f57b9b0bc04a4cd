#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "GaugeSimulator.h"
#include "TPosixSerialPort.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The system error code a call fails with; 0 when it succeeds.
int CodeOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const ESerialError &e) {
        return e.Code();
    }
    return 0;
}

class TPosixSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_THROW(port = TPosixSerialPort::Open(gauge.DevicePath())); }
    void SetTimeouts(unsigned long interval, unsigned long multiplier, unsigned long constant) {
        TCommTimeouts t;
        t.ReadIntervalTimeout = interval;
        t.ReadTotalTimeoutMultiplier = multiplier;
        t.ReadTotalTimeoutConstant = constant;
        ASSERT_NO_THROW(port->SetCommTimeouts(t));
    }
    std::string ReadOnce(std::size_t size) {
        std::string buffer(size, '\0');
        const TReadResult r = port->Read(buffer.data(), size, wake);
        EXPECT_EQ(r.status, TReadResult::Status::Completed);
        buffer.resize(r.count);
        return buffer;
    }

    gauge_sim::GaugeSimulator gauge;
    std::unique_ptr<TPosixSerialPort> port;
    TWakeEvent wake;
};

TEST_F(TPosixSerialPortTest, TakesTheGaugesSpeedAndReadsItBack) {
    TDeviceControlBlock dcb;
    ASSERT_NO_THROW(port->GetCommState(dcb));
    dcb.BaudRate = 9600;
    dcb.ByteSize = 7;
    dcb.Parity = 2;
    dcb.StopBits = 2;
    ASSERT_NO_THROW(port->SetCommState(dcb));
    TDeviceControlBlock back;
    ASSERT_NO_THROW(port->GetCommState(back));
    // A pseudo-terminal keeps 8 bits and no parity; the speed is what it keeps.
    EXPECT_EQ(back.BaudRate, 9600u);
    // The same settings again change nothing on a pseudo-terminal, which the
    // kernel answers with EINVAL; the line is still what was asked for.
    EXPECT_EQ(CodeOf([&] { port->SetCommState(dcb); }), 0);

    dcb.BaudRate = 9601;
    EXPECT_EQ(CodeOf([&] { port->SetCommState(dcb); }), EINVAL);
    ASSERT_NO_THROW(port->GetCommState(back));
    EXPECT_EQ(back.BaudRate, 9600u) << "a refused speed leaves the line as it was";
}

TEST_F(TPosixSerialPortTest, ABurstLongerThanTheReadArrivesInReadSizedPieces) {
    SetTimeouts(21, 21, 200);
    gauge.Send(std::string(100, 'x'));
    EXPECT_EQ(ReadOnce(80).size(), 80u);
    EXPECT_EQ(ReadOnce(80).size(), 20u);
}

TEST_F(TPosixSerialPortTest, AGapLongerThanTheIntervalEndsARead) {
    SetTimeouts(21, 21, 200);
    std::thread sender([&] {
        gauge.Send("14.9250\r\n");
        std::this_thread::sleep_for(100ms);
        gauge.Send("14.9123\r\n");
    });
    EXPECT_EQ(ReadOnce(80), "14.9250\r\n");
    EXPECT_EQ(ReadOnce(80), "14.9123\r\n");
    sender.join();
}

TEST_F(TPosixSerialPortTest, ASilentLineGivesAnEmptyReadAfterTheTotalTimeout) {
    SetTimeouts(21, 1, 40);  // 1 ms a byte for 10 bytes plus 40 ms
    const auto start = Clock::now();
    EXPECT_EQ(ReadOnce(10), "");
    EXPECT_GE(Clock::now() - start, 50ms);
}

TEST_F(TPosixSerialPortTest, TheTotalTimeoutEndsAReadThatKeepsTrickling) {
    SetTimeouts(0, 0, 60);  // no interval timeout: only the total ends it
    gauge.SetCharTime(5ms);
    // A character every 5 ms until the read has ended (20 s at most): the
    // line never falls silent while the read waits, however slow the machine.
    std::atomic<bool> readEnded{false}, trickling{true};
    std::thread sender([&] {
        for (int i = 0; i < 400 && !readEnded; ++i) gauge.SendPaced(std::string(10, 'y'));
        trickling = false;
    });
    pollfd readable{port->Fd(), POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 10000), 1);
    const std::string got = ReadOnce(4000);
    const bool stillTrickling = trickling;
    readEnded = true;
    sender.join();
    EXPECT_TRUE(stillTrickling) << "the read ended only when the bytes stopped, after " << got.size();
    EXPECT_GT(got.size(), 0u);
    EXPECT_LT(got.size(), 4000u);
}

TEST_F(TPosixSerialPortTest, TheWakeEventEndsAReadAndStaysSignalled) {
    SetTimeouts(0, 0, 0);  // would wait forever for 80 bytes
    std::thread stopper([&] {
        std::this_thread::sleep_for(30ms);
        wake.Set();
    });
    char buffer[80];
    EXPECT_EQ(port->Read(buffer, 80, wake).status, TReadResult::Status::Woken);
    stopper.join();
    // A stop that came before the read is seen at once, too.
    EXPECT_EQ(port->Read(buffer, 80, wake).status, TReadResult::Status::Woken);
    wake.Reset();
    EXPECT_FALSE(wake.IsSet());
}

TEST_F(TPosixSerialPortTest, AWakeUpKeepsTheBytesThatHadArrived) {
    SetTimeouts(21, 21, 200);
    gauge.Send("14.9299\r\n");
    // Already in the driver's queue when the stop comes: the read is woken
    // at once and still returns them.
    pollfd readable{port->Fd(), POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 10000), 1);
    wake.Set();
    char buffer[80];
    const TReadResult r = port->Read(buffer, 80, wake);
    EXPECT_EQ(r.status, TReadResult::Status::Woken);
    EXPECT_EQ(std::string(buffer, r.count), "14.9299\r\n");
}

TEST_F(TPosixSerialPortTest, AHangUpIsAReadErrorWithEio) {
    SetTimeouts(21, 21, 200);
    gauge.HangUp();
    char buffer[80];
    EXPECT_EQ(CodeOf([&] { port->Read(buffer, 80, wake); }), EIO);
}

TEST_F(TPosixSerialPortTest, AHangUpInTheMiddleOfAReadFailsAndSaysWhatItHadCollected) {
    // A long gap: the read is still collecting when the line goes.
    SetTimeouts(5000, 0, 0);
    std::thread unplug([&] {
        gauge.Send("14.92");
        gauge.DrainOutput(10s);
        gauge.HangUp();
    });
    char buffer[80];
    std::size_t received = 0;
    int code = 0;
    try {
        port->Read(buffer, 80, wake);
    } catch (const ESerialError &e) {
        code = e.Code();
        received = e.Received();
    }
    unplug.join();
    EXPECT_EQ(code, EIO);
    ASSERT_EQ(received, 5u);
    EXPECT_EQ(std::string(buffer, received), "14.92");
}

TEST_F(TPosixSerialPortTest, ASecondOpenOfABusyPortIsRefused) {
    EXPECT_EQ(CodeOf([&] { TPosixSerialPort::Open(gauge.DevicePath()); }), EBUSY);
    port.reset();
    EXPECT_EQ(CodeOf([&] { TPosixSerialPort::Open(gauge.DevicePath()); }), 0) << "closing gives the port back";
}

TEST_F(TPosixSerialPortTest, AnotherProcessCannotOpenABusyPortEvenAsRoot) {
    // flock and TIOCEXCL both hold across processes; as root only flock does.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int error = CodeOf([&] { TPosixSerialPort::Open(gauge.DevicePath()); });
        _exit(error == 0 ? 1 : (error == EBUSY ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(TPosixSerialPortTest, OpeningSomethingThatIsNotATerminalFails) {
    EXPECT_EQ(CodeOf([] { TPosixSerialPort::Open("/dev/null"); }), ENOTTY);
    EXPECT_EQ(CodeOf([] { TPosixSerialPort::Open("/nonexistent/ttyS1"); }), ENOENT);
}

TEST_F(TPosixSerialPortTest, WritesReachTheGauge) {
    const TWriteResult r = port->Write("ping\r\n", 6);
    ASSERT_EQ(r.status, TWriteResult::Status::Completed);
    EXPECT_EQ(gauge.Receive(2s), "ping\r\n");
    EXPECT_EQ(port->Write("", 0).status, TWriteResult::Status::Completed);
}

TEST_F(TPosixSerialPortTest, QueueSizesBeyondWhatTheLineBuffersAreRefused) {
    EXPECT_EQ(CodeOf([&] { port->SetupComm(128, 128); }), 0);
    EXPECT_EQ(CodeOf([&] { port->SetupComm(TPosixSerialPort::kMaxQueue, TPosixSerialPort::kMaxQueue); }), 0);
    EXPECT_EQ(CodeOf([&] { port->SetupComm(TPosixSerialPort::kMaxQueue + 1, 128); }), EINVAL);
    EXPECT_EQ(CodeOf([&] { port->SetupComm(0, 0); }), EINVAL);
}

}  // namespace
