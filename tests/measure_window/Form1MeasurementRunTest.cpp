#include <QColor>
#include <QImage>

#include "Form1Fixture.h"
#include "GaugeSimulator.h"
#include "SysUtils.h"

namespace {

using gauge_sim::GaugeSimulator;

int ChartRow(double radius) { return static_cast<int>(150 - (static_cast<long double>(radius) - 7.46L) * 2000); }

// A whole measurement through a real pty into the real window: a generated
// part with a malformed reading among its last samples, then one reading
// too many, then the five buttons.
class Form1MeasurementRun : public Form1Fixture {
protected:
    // Sends one packet and waits until the window has handled it.
    void SendAndWait(const std::string &text) {
        const int before = handled;
        gauge.Send(text);
        ASSERT_TRUE(PumpUntil([&] { return handled > before; })) << "never handled: " << text;
    }

    GaugeSimulator gauge;
    int handled = 0;
};

TEST_F(Form1MeasurementRun, ThirtyReadingsAMalformedOneAndTheFiveCommands) {
    OpenWindow(gauge.DevicePath());
    ComThread::TComThread *com = Form1->ComThread1;
    ASSERT_TRUE(com->Connected()) << Status();
    com->ComClose();
    const ComThread::TPacketEvent windowHandler = com->OnPacketReceived;
    com->OnPacketReceived = [&](TObject *sender, AnsiString &buffer) {
        windowHandler(sender, buffer);
        ++handled;
    };
    com->ComInit();

    const std::vector<double> part = GaugeSimulator::GeneratePart(30, 11);
    std::vector<std::pair<int, int>> trend;  // end point of each red segment
    for (int i = 0; i < 29; ++i) {
        SendAndWait(GaugeSimulator::FormatReading(part[i]));
        trend.emplace_back(10 * (i + 1) + 50, static_cast<int>(Form1->Measurement.TrendLastY));
    }
    const AnsiString radius29 = Form1->Label4->Caption();

    SendAndWait("14.925\r");  // the carriage return sits where a digit belongs
    EXPECT_EQ(Form1->Measurement.SampleCount, 29) << "a malformed reading is not a sample";
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("29"));
    EXPECT_EQ(Form1->Label4->Caption(), radius29);
    EXPECT_NE(Status().find("'25\\r' is not a valid integer value"), std::string::npos) << Status();
    EXPECT_TRUE(com->Reading()) << "the reader goes on after a malformed reading";

    SendAndWait(GaugeSimulator::FormatReading(part[29]));
    trend.emplace_back(350, static_cast<int>(Form1->Measurement.TrendLastY));
    const TMeasurement &m = Form1->Measurement;
    EXPECT_EQ(m.SampleCount, 30);
    EXPECT_EQ(m.SampleAngle, 3.141592653589793) << "the 30th sample lies at 180 degrees";
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("30"));
    EXPECT_EQ(Form1->Label4->Caption(), FloatToStr(m.CurrentRadius));
    EXPECT_EQ(Form1->Label6->Caption(), FloatToStr(m.MaxRadius));
    EXPECT_EQ(Form1->Label8->Caption(), FloatToStr(m.MinRadius));
    EXPECT_EQ(Form1->Label10->Caption(), FloatToStr(m.AverageRadius));
    EXPECT_NE(Status().find("Measurement complete: 30 samples"), std::string::npos) << Status();

    // Every decoded radius carries at most five decimals and lies in range.
    EXPECT_GE(m.MinRadius, 7.45);
    EXPECT_LE(m.MaxRadius, 7.49995);
    EXPECT_LE(m.MinRadius, m.AverageRadius);
    EXPECT_LE(m.AverageRadius, m.MaxRadius);

    SendAndWait(GaugeSimulator::FormatReading(14.9500));  // one too many
    EXPECT_EQ(m.SampleCount, 31);
    EXPECT_EQ(Form1->Label2->Caption(), AnsiString("30"));

    const QImage &image = Form1->Canvas->Image();
    // The red trend: every end point inside the frame (the frame and the
    // axis labels are drawn again over the rest).
    int checked = 0;
    for (const auto &[x, y] : trend)
        if (x < 348 && y > 52 && y < 148) {
            EXPECT_EQ(QColor(image.pixel(x, y)), kRed) << "trend point " << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 10);

    Form1->Button1->Click();
    Form1->Button2->Click();
    Form1->Button3->Click();
    const int maxRow = ChartRow(m.MaxRadius), minRow = ChartRow(m.MinRadius), avgRow = ChartRow(m.AverageRadius);
    // Later lines cover earlier ones on a shared row.
    if (maxRow != minRow && maxRow != avgRow) {
        EXPECT_EQ(QColor(image.pixel(200, maxRow)), kAqua) << maxRow;
    }
    if (minRow != avgRow) {
        EXPECT_EQ(QColor(image.pixel(200, minRow)), kLime) << minRow;
    }
    EXPECT_EQ(QColor(image.pixel(200, avgRow)), kFuchsia) << avgRow;
    EXPECT_EQ(QColor(image.pixel(50, avgRow)), kFuchsia);
    EXPECT_EQ(QColor(image.pixel(350, avgRow)), kFuchsia);

    Form1->Button4->Click();
    EXPECT_EQ(Form1->Edit1->Text(),
              FloatToStr(static_cast<double>(static_cast<long double>(m.MaxRadius) - m.MinRadius)));

    Form1->Button5->Click();
    for (int i = 0; i < 30; ++i) {
        const int px = static_cast<int>(static_cast<long double>(m.PolarX[i]) * 10 + 550);
        const int py = static_cast<int>(static_cast<long double>(m.PolarY[i]) * 10 + 150);
        const int qx = static_cast<int>(550 - static_cast<long double>(m.PolarX[i]) * 10);
        const int qy = static_cast<int>(150 - static_cast<long double>(m.PolarY[i]) * 10);
        EXPECT_EQ(QColor(image.pixel(px, py)), kBlue) << "sample " << i + 1;
        EXPECT_EQ(QColor(image.pixel(qx, qy)), kBlue) << "sample " << i + 1 << " turned by 180 degrees";
    }
}

}  // namespace
