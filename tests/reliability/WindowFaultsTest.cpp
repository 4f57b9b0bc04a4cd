/*
 * Drives the real measuring window against a simulated gauge on a pseudo-terminal, under faults a
 * workshop can cause: closing mid-burst, unplugging, and line noise. Each test opens the window on
 * the simulator's device and then calls Spy. Spy reopens the port with a wrapper around the
 * window's packet handler. The wrapper counts calls and forwards each one, and a subscription to
 * the window's Closed event marks when later calls would be too late.
 */
#include <sys/resource.h>

#include <atomic>
#include <string>
#include <thread>

#include "../measure_window/Form1Fixture.h"
#include "GaugeSimulator.h"
#include "Noise.h"
#include "SysUtils.h"

namespace {

using gauge_sim::GaugeSimulator;

// The real window on a simulated gauge, under what a workshop can do to it.
class WindowFaults : public Form1Fixture {
protected:
    // Counts the window's handler calls, and those after the port closed.
    void Spy() {
        ComThread::TComThread *com = Form1->ComThread1;
        // The port is closed before its handler is swapped and reopened below, so the wrapper is
        // in place from the first packet read after reopening.
        com->ComClose();
        // The window's own handler is kept and called from the wrapper, so the window behaves as
        // it would without the spy.
        const ComThread::TPacketEvent handler = com->OnPacketReceived;
        com->OnPacketReceived = [this, handler](TObject *sender, AnsiString &buffer) {
            ++calls;
            if (closed) ++callsAfterClose;
            handler(sender, buffer);
        };
        com->ComInit();
        closing = Form1->Events.closed.Connect([this](const MeasurementEvents::Closed &) { closed = true; });
    }

    GaugeSimulator gauge;
    int calls = 0;
    int callsAfterClose = 0;
    bool closed = false;
    Connection closing;
};

TEST_F(WindowFaults, ClosingTheWindowInTheMiddleOfABurstAHundredTimes) {
    std::vector<std::string> chunks;
    // GeneratePart(30, 21) supplies the readings, each formatted as one chunk and streamed every 2
    // ms.
    for (double d : GaugeSimulator::GeneratePart(30, 21)) chunks.push_back(GaugeSimulator::FormatReading(d));
    gauge.StartStreaming(chunks, std::chrono::milliseconds(2), true);
    int withReadings = 0;
    for (int i = 0; i < 100; ++i) {
        // Reset each round because every round opens a new window with its own Closed
        // subscription.
        closed = false;
        OpenWindow(gauge.DevicePath());
        ASSERT_TRUE(Form1->ComThread1->Connected()) << "round " << i << ": " << Status();
        Spy();
        const int before = calls;
        // Not asserted: a round where nothing arrived in time still runs, and is only left out of
        // the tally below.
        PumpUntil([&] { return calls > before; }, 2000);
        if (calls > before) ++withReadings;
        Form1->Close();
        Application->DestroyForms();
        // Form1 must be null here, so the next OpenWindow builds a fresh window instead of reusing
        // the closed one.
        ASSERT_EQ(Form1, nullptr);
        PumpFor(5);
    }
    PumpFor(100);
    gauge.StopStreaming();
    EXPECT_EQ(callsAfterClose, 0);
    // More than half of the 100 rounds must have closed with readings already flowing, or the test
    // would not exercise closing mid-burst.
    EXPECT_GT(withReadings, 50) << "most rounds closed while readings were arriving";
}

TEST_F(WindowFaults, AfterTheGaugeIsUnpluggedTheWindowStillWorks) {
    OpenWindow(gauge.DevicePath());
    Spy();
    gauge.SendReading(14.9300);
    ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
    gauge.HangUp();
    // Error 5 is EIO, the failure a read gets once the simulator hangs up.
    ASSERT_TRUE(PumpUntil([] { return Status().find("Read Error: 5") != std::string::npos; })) << Status();
    // The buttons go on working on what was measured.
    Form1->Button4->Click();
    EXPECT_EQ(Form1->Edit1->Text(), FloatToStr(0.0));
    Form1->Button5->Click();
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("1"));
    // The radius is half the diameter read: 14.9300 / 2 = 7.465.
    EXPECT_EQ(Form1->Label4->Caption(), FloatToStr(7.465));
}

// A megabyte, 250 times what the line's queue holds: some 13,000 packets,
// each handed to the window, which a busy machine still gets through.
TEST_F(WindowFaults, AMegabyteOfNoiseThenAGoodReadingIsStillTaken) {
    OpenWindow(gauge.DevicePath());
    ASSERT_TRUE(Form1->ComThread1->Connected()) << Status();
    Spy();
    const std::string noise = Noise(1024 * 1024, 11);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    // -1 while the sender runs, then 1 if the line drained within 120 s, else 0. This thread keeps
    // pumping meanwhile, since the window handles each packet here.
    std::atomic<int> drained{-1};
    std::thread sender([&] {
        gauge.Send(noise);
        drained = gauge.DrainOutput(std::chrono::seconds(120)) ? 1 : 0;
    });
    // The pump limit lies above the sender's own 120 s drain timeout, so the sender's verdict
    // decides the outcome.
    PumpUntil([&] { return drained >= 0; }, 180000);
    sender.join();
    ASSERT_EQ(drained, 1) << "the window kept up with the line";
    PumpFor(100);
    EXPECT_TRUE(Form1->ComThread1->Reading()) << Status();
    EXPECT_EQ(Form1->Measurement.SampleCount, 0);
    // Label2 still shows its initial caption, so no noise packet was taken as a reading.
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("Label2"));
    EXPECT_NE(Status().find("The line looks garbled"), std::string::npos) << Status();

    const int seen = calls;
    gauge.SendReading(14.9250);
    // Both conditions are needed: a new handler call, and the sample count reaching exactly one.
    ASSERT_TRUE(PumpUntil([&] { return calls > seen && Form1->Measurement.SampleCount == 1; }));
    EXPECT_EQ(Form1->Label4->Caption(), FloatToStr(7.4625));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    if (kPeakMemoryIsTheProgramsOwn) {
        // ru_maxrss is in kilobytes on Linux, so the peak may grow by under 64 MB while the 1 MB
        // of noise passes through.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB of peak memory grown";
    }
}

}  // namespace
