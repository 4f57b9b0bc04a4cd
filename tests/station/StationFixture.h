#pragma once

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Form1Fixture.h"
#include "GaugeSimulator.h"
#include "ReadFile.h"
#include "Station.h"
#include "StationCommands.h"
#include "TempFolder.h"

// The window as the program makes it, with a station whose records and
// settings live in a folder of the test's own.
class StationFixture : public Form1Fixture {
protected:
    void SetUp() override {
        settingsFile = QString::fromStdString((dir / "config" / "roundness.conf").string());
        given.recordsFolder = (dir / "records").string();
    }
    void TearDown() override {
        Application->DestroyForms();
        station.reset();
        Form1Fixture::TearDown();
    }

    void Open() {
        Configure();
        OpenWindow(gauge.DevicePath());
        ASSERT_TRUE(Form1->ComThread1->Connected()) << Status();
        NewStation();
    }
    // The station beside the window, with its context menu.
    void NewStation() {
        station = std::make_unique<Station>(Form1, configuration, options);
        commands = new StationCommands(*station, nullptr, Form1->Widget(), portSource);
    }
    // The configuration as the program resolves it; the window made next gets its part.
    void Configure() {
        configuration = Configuration::Resolve(settingsFile, given);
        TForm1::Configured = configuration.window;
    }

    // Sends readings at once and waits until the window has handled them and
    // the station has written what they made.
    void Send(const std::string &bytes, int readingsAfter) {
        gauge.Send(bytes);
        ASSERT_TRUE(PumpUntil([&] { return handled >= readingsAfter && Written(); }))
            << handled << " of " << readingsAfter;
    }
    // Nothing waits to be written after the hand-over.
    bool Written() const { return !station || !station->Waiting(); }
    // Readings in groups of eight (72 bytes), each group taken before the
    // next: a read never fills its 80 bytes, so no reading is cut between
    // two reads and each keeps its CR LF in the records.
    void SendEach(const std::string &reading, int count) {
        while (count > 0) {
            const int group = count < 8 ? count : 8;
            std::string bytes;
            for (int i = 0; i < group; ++i) bytes += reading;
            Send(bytes, handled + group);
            count -= group;
        }
    }
    void CountReadings() {
        counting = Form1->Events.readings.Connect([this](const MeasurementEvents::Reading &reading) {
            if (reading.outcome != MeasurementEvents::Reading::Outcome::CutOff) ++handled;
        });
    }

    static std::string Read(const std::filesystem::path &path) { return ReadFile(path); }
    static std::vector<std::string> Lines(const std::string &text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The window above the status line, as the operator sees it.
    static QImage Window() {
        const QImage image = Form1->Widget()->grab().toImage();
        return image.copy(0, 0, image.width(), Form1->StatusLine->Top());
    }

    const TempFolder folder{"roundness-station"};
    const std::filesystem::path dir = folder.Path();
    QString settingsFile;
    Configuration::Given given;
    Configuration configuration;
    Station::Options options;
    gauge_sim::GaugeSimulator gauge;
    std::unique_ptr<Station> station;
    // The context menu, a child of the station.
    StationCommands *commands = nullptr;
    // Where the Port menu lists ports from; null: udev.
    const PortSource *portSource = nullptr;
    int handled = 0;
    Connection counting;
};
