/*
 * Drives the measuring window through a simulated gauge on a real device path, so readings travel
 * through the serial reader thread before they reach the window's handler. SpyOnPackets wraps the
 * reader's packet handler with counters that record the sender, the thread and whether the port
 * had closed; it must run after OpenWindow, because it reopens the port. SendAndWait sends one
 * reading and pumps the Qt loop until the handler has run, so every reading arrives as a packet of
 * its own. The tests then read the measurement, the labels, the status line, the canvas and the
 * window's event signals.
 */
#include <QImage>
#include <atomic>
#include <cerrno>
#include <thread>

#include "Form1Fixture.h"
#include "GaugeLine.h"
#include "GaugeSimulator.h"
#include "SysUtils.h"

namespace {

using gauge_sim::GaugeSimulator;

class Form1GaugeTest : public Form1Fixture {
protected:
    // The simulator sends characters at the pace that GaugeLine gives for the line.
    void SetUp() override { gauge.SetCharTime(GaugeLine::CharTime()); }

    // Puts a spy in front of the window's handler; the reader takes its
    // handler when it starts, so the port is opened again.
    void SpyOnPackets() {
        // The spy must be installed with the port closed and then reopened, because the reader
        // takes its handler when it starts.
        ComThread::TComThread *com = Form1->ComThread1;
        com->ComClose();
        const ComThread::TPacketEvent handler = com->OnPacketReceived;
        com->OnPacketReceived = [this, handler](TObject *Sender, AnsiString &buffer) {
            ++calls;
            lastSender = Sender;
            lastThread = std::this_thread::get_id();
            // closed is set by the window's closed event; any call after it counts as a handler
            // that ran after close.
            if (closed) ++callsAfterClose;
            // The window's own handler still runs, so the measurement sees every packet.
            handler(Sender, buffer);
        };
        com->ComInit();
        ASSERT_TRUE(com->Reading());
    }

    // One reading, and the window has taken it: the next cannot join it in
    // one read, however slow the machine is.
    void SendAndWait(double diameter) {
        // Waiting for the call count to rise, rather than for a fixed time, is what keeps the next
        // reading out of this packet.
        const int before = calls;
        gauge.SendReading(diameter);
        ASSERT_TRUE(PumpUntil([&] { return calls > before; })) << "reading " << diameter << " never arrived";
    }

    GaugeSimulator gauge;
    // Reset by hand in the burst test, which installs the spy a second time on a new window.
    int calls = 0;
    int callsAfterClose = 0;
    bool closed = false;
    TObject *lastSender = nullptr;
    std::thread::id lastThread;
};

TEST_F(Form1GaugeTest, AReadingReachesTheHandlerOnTheMainThreadFromTheReader) {
    OpenWindow(gauge.DevicePath());
    ASSERT_TRUE(Form1->ComThread1->Connected()) << Status();
    // The line settings shown are 9600 baud, 7 data bits, even parity and 2 stop bits.
    EXPECT_EQ(Status(), gauge.DevicePath() + " 9600 7E2 connected");
    SpyOnPackets();

    SendAndWait(14.9250);
    // The sender is the reader thread object, yet the handler runs on the test's own thread, the
    // main thread.
    EXPECT_EQ(lastSender, Form1->ComThread1->ReaderThread());
    EXPECT_EQ(lastThread, std::this_thread::get_id());
    EXPECT_EQ(Form1->Measurement.SampleCount, 1);
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("1"));
    EXPECT_EQ(Form1->Label4->Caption(), FloatToStr(Form1->Measurement.CurrentRadius));
    EXPECT_EQ(Form1->Label6->Caption(), FloatToStr(Form1->Measurement.MaxRadius));
    EXPECT_EQ(Form1->Label8->Caption(), FloatToStr(Form1->Measurement.MinRadius));
    EXPECT_EQ(Form1->Label10->Caption(), FloatToStr(Form1->Measurement.AverageRadius));
    // The radius is half the diameter: 14.9250 / 2 = 7.4625.
    EXPECT_EQ(Form1->Label4->Caption(), FloatToStr(7.4625));
    // The first trend step starts at the chart's left edge, in red.
    EXPECT_EQ(QColor(Form1->Canvas->Image().pixel(50, 130)), QColor(255, 0, 0));
}

TEST_F(Form1GaugeTest, ARejectedReadingLeavesTheLabelsAndIsShown) {
    OpenWindow(gauge.DevicePath());
    SpyOnPackets();
    // A reading that is not a number is handed to the handler but never counted.
    gauge.Send("14.9x\r\n");
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    EXPECT_EQ(Form1->Measurement.SampleCount, 0);
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("Label2"));
    // The message place starts with the quoted raw text, its control characters escaped.
    EXPECT_EQ(Place(StatusPlaces::MessagePlace).rfind("'", 0), 0u) << Status();
    EXPECT_NE(Status().find("is not a valid integer value"), std::string::npos) << Status();
    EXPECT_EQ(Status().find('\r'), std::string::npos) << "control characters are shown escaped";
}

TEST_F(Form1GaugeTest, AFullPartCompletesTheMeasurementAndTheButtonsUseIt) {
    OpenWindow(gauge.DevicePath());
    SpyOnPackets();
    // GeneratePart gives 30 diameters, and each one is sent and taken alone.
    for (double diameter : GaugeSimulator::GeneratePart(30, 3)) SendAndWait(diameter);
    EXPECT_EQ(Form1->Measurement.AcceptedSamples(), 30);
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("30"));
    EXPECT_NE(Status().find("Measurement complete: 30 samples"), std::string::npos) << Status();

    // A reading past the 30th still reaches the handler, but the sample label stays at 30.
    SendAndWait(14.9500);  // the 31st: counted, nothing else
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("30"));

    Form1->Button4->Click();
    AnsiString roundness;
    ASSERT_TRUE(Form1->Measurement.Roundness(roundness));
    // Button4 writes the same roundness text that the measurement reports.
    EXPECT_EQ(Form1->Edit1->Text(), roundness);
}

TEST_F(Form1GaugeTest, AnUnpluggedGaugeIsShownOnTheStatusLineAndToldWithItsErrorCode) {
    OpenWindow(gauge.DevicePath());
    ASSERT_TRUE(Form1->ComThread1->Reading());
    // Before the hang-up, the port is told as connected under the device's own name.
    EXPECT_EQ(Form1->Events.PortNow().state, MeasurementEvents::Port::State::Connected);
    EXPECT_EQ(Form1->Events.PortNow().name, AnsiString(gauge.DevicePath()));
    std::vector<MeasurementEvents::Port> told;
    // The connection object keeps the listener attached for as long as it is in scope.
    const Connection listening = Form1->Events.port.Connect([&](const auto &port) { told.push_back(port); });
    gauge.HangUp();
    // The status line changes once the failure has come through the event loop, so the loop is
    // pumped until it does.
    ASSERT_TRUE(PumpUntil([] { return Status().find("Read Error") != std::string::npos; })) << Status();
    EXPECT_EQ(Status().find("connected"), std::string::npos) << Status();
    // One failure is told once, not once per failed read.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].state, MeasurementEvents::Port::State::Failed);
    EXPECT_TRUE(told[0].whileReading);
    // EIO is 5, which matches the number in "Read Error: 5", but the code must come from the
    // failure itself.
    EXPECT_EQ(told[0].errorCode, EIO) << "the code itself, not read back out of the message";
    EXPECT_EQ(told[0].message, AnsiString("Read Error: 5"));
    EXPECT_NE(told[0].errorWords.str().find(gauge.DevicePath()), std::string::npos) << told[0].errorWords.str();
}

TEST_F(Form1GaugeTest, ClosingWhileTheGaugeStreamsEndsAndNoHandlerRunsAfterwards) {
    OpenWindow(gauge.DevicePath());
    SpyOnPackets();
    // Told once the port is closed.
    const Connection closing =
        Form1->Events.closed.Connect([this](const MeasurementEvents::Closed &) { closed = true; });
    // With no per-character delay the gauge streams as fast as it can, so packets are still
    // arriving when the window closes.
    gauge.SetCharTime(std::chrono::nanoseconds(0));
    std::vector<std::string> chunks;
    for (double d : GaugeSimulator::GeneratePart(30, 5)) chunks.push_back(GaugeSimulator::FormatReading(d));
    gauge.StartStreaming(chunks, std::chrono::milliseconds(5), true);
    ASSERT_TRUE(PumpUntil([&] { return calls >= 3; }));

    // The close time covers DestroyForms, which must stop the reader and tell the closed event
    // before it returns.
    Form1->Close();
    QElapsedTimer timer;
    timer.start();
    Application->DestroyForms();
    const auto closeMs = timer.elapsed();
    EXPECT_TRUE(closed);
    // Destroying the forms resets the global Form1 to null.
    EXPECT_EQ(Form1, nullptr);
    // Far beyond the read timeout; only a hang or a missed wake-up gets here.
    EXPECT_LT(closeMs, 10000) << "closing took " << closeMs << " ms";
    // Packets queued before the close would be delivered during this pump, and any of them would
    // count as a call after close.
    PumpFor(300);  // anything still queued would run now
    EXPECT_EQ(callsAfterClose, 0);
    gauge.StopStreaming();
}

// Readings that queue up while the window is busy reach it in a few packets,
// some cut in the middle by the read size: the window takes every one as if
// it had come alone.
TEST_F(Form1GaugeTest, ThirtyReadingsAtOnceGiveWhatThirtyPacketsGive) {
    // The same 30 diameters are fed once reading by reading and once in a single write.
    const std::vector<double> part = GaugeSimulator::GeneratePart(30, 21);

    OpenWindow(gauge.DevicePath());
    SpyOnPackets();
    for (double diameter : part) SendAndWait(diameter);
    ASSERT_EQ(calls, 30);
    // A copy of the measurement and of the image, taken before the first window is destroyed.
    const TMeasurement separate = Form1->Measurement;
    const QImage separateImage = Form1->Canvas->Image().copy();
    Application->DestroyForms();

    GaugeSimulator burstGauge;
    OpenWindow(burstGauge.DevicePath());
    // The count starts again from zero for the second window, since the spy is installed once
    // more.
    calls = 0;
    SpyOnPackets();
    std::string burst;
    for (double diameter : part) burst += GaugeSimulator::FormatReading(diameter);
    // A single write; the reader may split it anywhere, even inside a reading.
    burstGauge.Send(burst);
    ASSERT_TRUE(PumpUntil([] { return Form1->Measurement.SampleCount >= 30; })) << Form1->Measurement.SampleCount;
    // 100 ms more, so that a late extra packet would still be counted.
    PumpFor(100);  // nothing more may come

    const TMeasurement &m = Form1->Measurement;
    // Fewer than 30 calls shows that the readings really did share packets, so the burst path was
    // tested.
    EXPECT_LT(calls, 30) << "the readings did not share packets";
    EXPECT_EQ(m.SampleCount, 30);
    EXPECT_EQ(m.CurrentRadius, separate.CurrentRadius);
    EXPECT_EQ(m.MaxRadius, separate.MaxRadius);
    EXPECT_EQ(m.MinRadius, separate.MinRadius);
    EXPECT_EQ(m.AverageRadius, separate.AverageRadius);
    // Every polar point must match, not only the summary radii.
    for (int i = 0; i < TMeasurement::MaxSamples; ++i) {
        EXPECT_EQ(m.PolarX[i], separate.PolarX[i]) << i;
        EXPECT_EQ(m.PolarY[i], separate.PolarY[i]) << i;
    }
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("30"));
    EXPECT_TRUE(Form1->Canvas->Image() == separateImage) << "the trend differs from thirty separate packets";
    EXPECT_NE(Status().find("Measurement complete: 30 samples"), std::string::npos) << Status();
}

TEST_F(Form1GaugeTest, ALineEndAfterAPauseIsNoReading) {
    OpenWindow(gauge.DevicePath());
    SpyOnPackets();
    // Digits without a line end; after the pause they are handed over as a reading of their own.
    gauge.Send("14.9250");
    // The reading was handed over: the line end comes after a pause.
    ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
    gauge.Send("\r\n");
    // The line end arrives alone, after the reading was taken.
    ASSERT_TRUE(PumpUntil([&] { return calls == 2; })) << "the line end came in a packet of its own";
    // A lone line end neither adds a sample nor raises an error, so the status line stays as it
    // was on connecting.
    EXPECT_EQ(Form1->Measurement.SampleCount, 1);
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("1"));
    EXPECT_EQ(Status(), gauge.DevicePath() + " 9600 7E2 connected");
}

}  // namespace
