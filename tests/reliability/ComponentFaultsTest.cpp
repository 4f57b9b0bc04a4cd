#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "GaugeLine.h"
#include "GaugeSimulator.h"
#include "Noise.h"
#include "TManualDispatcher.h"
#include "TMeasurement.h"
#include "TRecordingCanvas.h"
#include "TSerialPorts.h"
#include "comthread.h"

using namespace ComThread;
using namespace std::chrono_literals;

namespace {

// The window's port settings on a simulated gauge, with a main-thread queue
// pumped by the test.
class ComponentFaults : public ::testing::Test {
protected:
    void SetUp() override {
        TMainThreadDispatcher::SetCurrent(&dispatcher);
        TSerialPorts::AssignDevice("COM2", gauge.DevicePath());
        GaugeLine::Configure(com);
        com.OnPacketReceived = [this](TObject *, AnsiString &buffer) {
            if (closed) ++callsAfterClose;
            ++packets;
            measurement.PacketReceived(buffer, canvas);
        };
    }
    void TearDown() override {
        com.ComClose();
        TSerialPorts::ClearAssignments();
        TMainThreadDispatcher::SetCurrent(nullptr);
    }

    gauge_sim::GaugeSimulator gauge;
    TManualDispatcher dispatcher;
    TComThread com{nullptr};
    TMeasurement measurement;
    TRecordingCanvas canvas;
    int packets = 0;
    bool closed = false;
    int callsAfterClose = 0;
};

TEST_F(ComponentFaults, AThousandOpenCloseCyclesWhileTheGaugeStreams) {
    gauge.StartStreaming({"14.9250\r\n", "14.9311\r\n", "14.9188\r\n"}, 1ms, true);
    for (int i = 0; i < 1000; ++i) {
        closed = false;
        com.ComInit();
        ASSERT_TRUE(com.Connected()) << "cycle " << i << ": " << com.ErrorText() << " " << com.ErrorDetail();
        if (i % 4 == 0) dispatcher.PumpFor(2ms);
        com.ComClose();
        closed = true;
        dispatcher.ProcessPending();
    }
    dispatcher.PumpFor(20ms);
    EXPECT_EQ(callsAfterClose, 0);
    // After all that the component still reads.
    closed = false;
    const int before = packets;
    com.ComInit();
    EXPECT_TRUE(dispatcher.PumpUntil([&] { return packets > before; }, 10s));
    com.ComClose();
    gauge.StopStreaming();
}

TEST_F(ComponentFaults, AHangUpInTheMiddleOfAReadingEndsTheReaderWithEio) {
    com.ComInit();
    gauge.Send("14.92");  // half a reading is pending in the read
    ASSERT_TRUE(gauge.DrainOutput(10s));
    gauge.HangUp();
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return !com.Reading(); }, 10s));
    dispatcher.PumpFor(20ms);
    EXPECT_EQ(com.ErrorText().str(), "Read Error: 5");
    // Half a reading is no reading: nothing was handed over, and the owner
    // is told what was cut off.
    EXPECT_EQ(packets, 0);
    EXPECT_EQ(com.CutOff().str(), "14.92");
    EXPECT_EQ(measurement.SampleCount, 0);
    com.ComClose();
}

TEST_F(ComponentFaults, APortThatVanishesBetweenTwoReadingsEndsTheReaderWithEio) {
    com.ComInit();
    gauge.Send("14.9250\r\n");
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return packets == 1; }, 10s));
    gauge.HangUp();
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return !com.Reading(); }, 10s));
    dispatcher.PumpFor(20ms);
    EXPECT_EQ(com.ErrorText().str(), "Read Error: 5");
    EXPECT_EQ(measurement.AcceptedSamples(), 1);
    com.ComClose();
    // The next open finds nothing there any more.
    com.ComInit();
    EXPECT_FALSE(com.Connected());
    EXPECT_EQ(com.ErrorText().str(), "Comport Unavailable.");
}

TEST_F(ComponentFaults, APortWithoutPermissionIsUnavailableWithTheReason) {
    // As root, drop to an account outside the tty and dialout groups in a
    // child; otherwise take the permission away from our own pty.
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(gauge.DevicePath().c_str(), 0), 0);
        com.ComInit();
        EXPECT_FALSE(com.Connected());
        EXPECT_EQ(com.ErrorText().str(), "Comport Unavailable.");
        EXPECT_EQ(com.ErrorDetail().str(), gauge.DevicePath() + ": Permission denied");
        return;
    }
    const passwd *nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no unprivileged account 'nobody' on this machine";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
        TComThread other(nullptr);
        other.SetPort(2);
        other.ComInit();
        const bool ok = !other.Connected() && other.ErrorText().str() == "Comport Unavailable." &&
                        other.ErrorDetail().str() == gauge.DevicePath() + ": Permission denied";
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not drop privileges; 1: wrong outcome";
}

TEST_F(ComponentFaults, TenMegabytesOfNoiseThenGoodReadingsAreStillTaken) {
    com.ComInit();
    ASSERT_TRUE(com.Connected());
    const std::string noise = Noise(10 * 1024 * 1024, 7);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    // The reader hands every packet to this thread, so keep pumping while
    // the gauge sends and until the line is drained.
    std::atomic<int> drained{-1};
    std::thread sender([&] {
        gauge.Send(noise);
        drained = gauge.DrainOutput(60s) ? 1 : 0;
    });
    while (drained < 0) dispatcher.PumpFor(10ms);
    sender.join();
    ASSERT_EQ(drained, 1) << "the reader kept up with the line";
    dispatcher.PumpFor(100ms);
    EXPECT_TRUE(com.Reading()) << com.ErrorText();
    EXPECT_EQ(measurement.AcceptedSamples(), 0);
    EXPECT_GT(packets, 10 * 1024 * 1024 / 80 / 2) << "the noise came through as packets";

    std::this_thread::sleep_for(50ms);
    gauge.Send("14.9250\r\n");
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return measurement.AcceptedSamples() == 1; }, 10s));
    EXPECT_EQ(measurement.CurrentRadius, 7.4625);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // The noise string itself is 10 MB; the reader must not keep its own copy.
    if (kPeakMemoryIsTheProgramsOwn) {
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB of peak memory grown";
    }
}

}  // namespace
