// The real program in a real X server, reading a simulated gauge; checked
// on a screenshot of the screen, as a person would look at it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "ChildProcess.h"
#include "GaugeLine.h"
#include "GaugeSimulator.h"
#include "TMeasurement.h"
#include "TRecordingCanvas.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;
using gauge_sim::GaugeSimulator;

// The window's client area starts here on a screen without a window manager.
constexpr int kWindowX = 40, kWindowY = 20;

class EndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        xvfb_ = ChildProcess::FindOnPath("Xvfb");
        import_ = ChildProcess::FindOnPath("import");
        if (xvfb_.empty()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb); scripts/setup.sh installs it";
        ASSERT_FALSE(import_.empty()) << "import (imagemagick) is missing; scripts/setup.sh installs it";
        StartServer();
    }

    void TearDown() override {
        program_.reset();
        if (server_) {
            server_->Signal(SIGTERM);
            server_->Wait(10s);
        }
    }

    // The server picks a free display itself and writes its number to us.
    void StartServer() {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ChildProcess::Options options;
        options.fds = {{fds[1], 3}};
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{xvfb_, "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            options);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << server_->Stderr();
        display_ = ":" + number;
    }

    // A screenshot of the whole screen.
    QImage Screenshot() {
        const std::string file = folder_ + "/screen.png";
        ChildProcess::Options options;
        options.environment = {{"DISPLAY", display_}};
        ChildProcess shot({import_, "-window", "root", file}, options);
        if (!shot.Wait(60s) || shot.ExitCode() != 0) return {};
        return QImage(QString::fromStdString(file));
    }

    QColor At(const QImage &screen, int x, int y) { return QColor(screen.pixel(kWindowX + x, kWindowY + y)); }

    const TempFolder folderHolder_{"roundness-e2e"};
    std::string xvfb_, import_, display_, folder_ = folderHolder_.String();
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> program_;
};

TEST_F(EndToEndTest, ReadingsFromTheGaugeAreChartedInTheWindow) {
    GaugeSimulator gauge;
    gauge.SetCharTime(GaugeLine::CharTime());

    ChildProcess::Options options;
    options.environment = {{"DISPLAY", display_}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
#if defined(__SANITIZE_THREAD__)
    const char *tsan = std::getenv("TSAN_OPTIONS");
    options.environment["TSAN_OPTIONS"] =
        std::string(tsan ? tsan : "") + ":suppressions=" ROUNDNESS_QT_X11_TSAN_SUPPRESSIONS;
#endif
    program_ = std::make_unique<ChildProcess>(std::vector<std::string>{ROUNDNESS_BINARY, "--port", gauge.DevicePath()},
                                              options);

    // The window is up once its colour shows where it should be.
    QImage screen;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    auto waitFor = [&](const char *what, const std::function<bool(const QImage &)> &seen) {
        while (std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(program_->Running()) << "roundness ended: " << program_->Stderr();
            screen = Screenshot();
            if (!screen.isNull() && seen(screen)) return;
            std::this_thread::sleep_for(200ms);
        }
        const std::string kept = "/tmp/roundness-e2e-last-screen.png";
        if (!screen.isNull()) screen.save(QString::fromStdString(kept));
        FAIL() << what << " not seen on the screen in time (last screenshot: " << (screen.isNull() ? "none" : kept)
               << ")\nroundness said: " << program_->Stderr();
    };
    waitFor("the window", [&](const QImage &s) { return At(s, 650, 400) == QColor(192, 192, 192); });

    // Where the trend must pass: the end point of every step, as the
    // measurement draws it for these readings, wherever it lies inside the
    // chart frame (the frame is redrawn over the steps on its edges).
    std::vector<std::string> readings;
    TMeasurement expected;
    TRecordingCanvas recorded;
    for (double d : GaugeSimulator::GeneratePart(30, 11)) {
        readings.push_back(GaugeSimulator::FormatReading(d));
        expected.PacketReceived(readings.back(), recorded);
    }
    std::vector<std::pair<int, int>> trend;
    for (const auto &call : recorded.Calls)
        if (call.kind == TRecordingCanvas::Call::Kind::LineTo && call.color == clRed && call.x > 51 && call.x < 348 &&
            call.y > 51 && call.y < 148)
            trend.emplace_back(call.x, call.y);
    ASSERT_GT(trend.size(), 20u);

    // Far apart enough that a slow reader never takes two readings at once.
    gauge.StartStreaming(readings, 250ms, false);
    auto trendShown = [&](const QImage &s) {
        for (auto [x, y] : trend)
            if (At(s, x, y) != QColor(255, 0, 0)) return false;
        return true;
    };
    waitFor("the trend of the whole part", trendShown);
    EXPECT_EQ(At(screen, 650, 400), QColor(192, 192, 192)) << "window colour";
    EXPECT_EQ(At(screen, 45, 130), QColor(192, 192, 192)) << "left of the chart";
    EXPECT_EQ(At(screen, 200, 50), QColor(0, 0, 255)) << "chart frame in blue";
    EXPECT_NE(At(screen, -5, 100), QColor(192, 192, 192)) << "the screen left of the window is not the window";
    gauge.StopStreaming();
}

}  // namespace
