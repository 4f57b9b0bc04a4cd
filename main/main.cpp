// The program: the measurement window on the stored port, another device, or
// a simulated gauge.
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "GaugeSimulator.h"
#include "Station.h"
#include "QtSanitizerSuppressions.h"
#include "TApplication.h"
#include "TCommandLine.h"
#include "TForm1.h"

#ifndef ROUNDNESS_VERSION
#define ROUNDNESS_VERSION "0"
#endif

namespace {

using namespace std::chrono_literals;

constexpr unsigned kDemoSeed = 7;
constexpr auto kDemoPeriod = 150ms;
// Far beyond the 4.5 s a part takes; only a broken line gets here.
constexpr auto kDemoDeadline = 60s;

bool HasDisplay() {
    auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::vector<std::string> DemoReadings() {
    std::vector<std::string> readings;
    for (double diameter : gauge_sim::GaugeSimulator::GeneratePart(TMeasurement::MaxSamples, kDemoSeed))
        readings.push_back(gauge_sim::GaugeSimulator::FormatReading(diameter));
    return readings;
}

// Once the part is read: the five commands, then the window into a PNG file.
void SnapshotWhenComplete(const std::string &file, int &exitCode) {
    auto *poll = new QTimer;
    auto started = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    QObject::connect(poll, &QTimer::timeout, [poll, file, started, &exitCode] {
        const bool complete = Form1 && Form1->Measurement.AcceptedSamples() >= TMeasurement::MaxSamples;
        if (!complete && std::chrono::steady_clock::now() - *started < kDemoDeadline) return;
        poll->stop();
        poll->deleteLater();
        if (!complete) {
            std::cerr << "roundness: the simulated gauge sent no complete part\n";
            exitCode = 1;
        } else {
            for (TButton *button : {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Button5})
                button->Click();
            if (Form1->Widget()->grab().save(QString::fromStdString(file), "PNG")) {
                std::cout << "roundness: wrote the window to " << std::filesystem::absolute(file).string() << std::endl;
            } else {
                std::cerr << "roundness: cannot write " << file << '\n';
                exitCode = 1;
            }
        }
        Application->Terminate();
    });
    poll->start(50);
}

}  // namespace

int main(int argc, char *argv[]) {
    const std::string program = "roundness";
    const TCommandLine options = TCommandLine::Parse(argc, argv);
    switch (options.action) {
        case TCommandLine::Action::Help: std::cout << TCommandLine::Usage(program); return 0;
        case TCommandLine::Action::Version: std::cout << program << " " << ROUNDNESS_VERSION << '\n'; return 0;
        case TCommandLine::Action::Error:
            std::cerr << program << ": " << options.error << '\n' << TCommandLine::Usage(program);
            return 2;
        case TCommandLine::Action::Run: break;
    }

    const bool headless = !HasDisplay();
    if (headless) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string snapshot = options.snapshot;
    if (options.demo && snapshot.empty() && headless) snapshot = "roundness-demo.png";

    int exitCode = 0;
    std::unique_ptr<gauge_sim::GaugeSimulator> gauge;
    try {
        if (options.demo) {
            gauge = std::make_unique<gauge_sim::GaugeSimulator>();
            gauge->SetCharTime(gauge_sim::GaugeSimulator::CharTimeFor(9600, 11));
            TForm1::PortDevice = gauge->DevicePath();
        } else {
            TForm1::PortDevice = options.port;
        }
    } catch (const std::exception &e) {
        std::cerr << program << ": cannot start the simulated gauge: " << e.what() << '\n';
        return 1;
    }

    try {
        Application->Initialize(argc, argv);
        Application->CreateForm(Form1);
        Station::Options stationOptions;
        if (options.records) stationOptions.recordsFolder = QString::fromStdString(*options.records);
        // A demonstration keeps nothing unless asked to.
        stationOptions.noRecords = options.noRecords || (options.demo && !options.records);
        stationOptions.tolerance = options.tolerance;
        stationOptions.autoNext = options.autoNext;
        stationOptions.printParts = headless;
        stationOptions.version = ROUNDNESS_VERSION;
        Station station(Form1, stationOptions);
        if (gauge) gauge->StartStreaming(DemoReadings(), kDemoPeriod, false);
        if (!snapshot.empty()) SnapshotWhenComplete(snapshot, exitCode);
        Application->Run();
    } catch (const std::exception &e) {
        Application->ShowException(e);
    }
    if (gauge) gauge->StopStreaming();
    return exitCode;
}
