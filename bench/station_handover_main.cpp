// The reader's hand-over with the station at work: records kept and a
// report written for every part (report=true). It times how long the
// reader thread waits in Synchronize, from its post to the end of the
// window's handler on the main thread, and the handler alone; the rows,
// reports and the form window are written after the hand-over returns.
// Offscreen, on a simulated gauge streaming whole parts.
//   bench_station_handover [PARTS] [PERIOD_MS]
#include <stdlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Configuration.h"
#include "GaugeSimulator.h"
#include "MonotonicNs.h"
#include "Station.h"
#include "TApplication.h"
#include "TForm1.h"
#include "TMainThreadDispatcher.h"
#include "TSerialPorts.h"
#include "TempFolder.h"

namespace {
namespace fs = std::filesystem;

// Stamps each call posted to the main thread: from the post (on the reader
// thread, just before it waits) to the end of the call, and the call alone.
class TimedDispatcher : public TMainThreadDispatcher {
public:
    explicit TimedDispatcher(TMainThreadDispatcher &inner) : inner_(inner) {}
    void Post(std::function<void()> call) override {
        const long long posted = MonotonicNs();
        inner_.Post([this, posted, call = std::move(call)] {
            const long long start = MonotonicNs();
            call();
            const long long end = MonotonicNs();
            waitMs.push_back(static_cast<double>(end - posted) / 1e6);
            handlerMs.push_back(static_cast<double>(end - start) / 1e6);
        });
    }
    std::vector<double> waitMs, handlerMs;  // main thread only

private:
    TMainThreadDispatcher &inner_;
};

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}
}  // namespace

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int parts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int periodMs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const TempFolder folder{"roundness-bench-handover"};
    setenv("XDG_CONFIG_HOME", (folder.Path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder.Path() / "data").c_str(), 1);
    Application->Initialize(argc, argv);

    gauge_sim::GaugeSimulator gauge;
    Configuration::Given given;
    given.recordsFolder = (folder.Path() / "records").string();
    given.autoNext = true;
    given.tolerance = "0.0050";
    Configuration configuration =
        Configuration::Resolve(QString::fromStdString((folder.Path() / "config" / "roundness.conf").string()), given);
    configuration.reportEveryPart = true;
    TForm1::Configured = configuration.window;
    TForm1::Configured.portDevice = gauge.DevicePath();
    TSerialPorts::ClearAssignments();
    Application->CreateForm(Form1);
    TMainThreadDispatcher *qt = TMainThreadDispatcher::Current();
    TimedDispatcher timed(*qt);
    TMainThreadDispatcher::SetCurrent(&timed);

    int completed = 0;
    double seconds = 0;
    {
        Station station(Form1, configuration, {});
        const Connection counting = Form1->Events.parts.Connect([&](const MeasurementEvents::Part &part) {
            if (part.change == MeasurementEvents::Part::Change::Completed) ++completed;
        });
        std::vector<std::string> readings;
        for (int p = 0; p < parts; ++p)
            for (double d : gauge_sim::GaugeSimulator::GeneratePart(30, static_cast<unsigned>(p + 1)))
                readings.push_back(gauge_sim::GaugeSimulator::FormatReading(d));
        QElapsedTimer clock;
        clock.start();
        gauge.StartStreaming(readings, std::chrono::milliseconds(periodMs), false);
        while (completed < parts && clock.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        while (station.Waiting()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        seconds = static_cast<double>(clock.elapsed()) / 1000;
        gauge.StopStreaming();
    }
    Application->DestroyForms();
    TMainThreadDispatcher::SetCurrent(qt);

    int reports = 0;
    for (const auto &entry : fs::directory_iterator(folder.Path() / "records"))
        reports += entry.path().extension() == ".pdf";
    std::printf("Reader's hand-over with records and report=true: %d parts of 30 readings every %d ms, %.1f s\n",
                completed, periodMs, seconds);
    std::printf("| figure | p50 | p99 | max | count |\n|---|---|---|---|---|\n");
    std::printf("| reader's wait in Synchronize (post to handler's end), ms | %.3f | %.3f | %.3f | %zu |\n",
                Quantile(timed.waitMs, 0.5), Quantile(timed.waitMs, 0.99), Quantile(timed.waitMs, 1.0),
                timed.waitMs.size());
    std::printf("| window's handler alone, ms | %.3f | %.3f | %.3f | %zu |\n", Quantile(timed.handlerMs, 0.5),
                Quantile(timed.handlerMs, 0.99), Quantile(timed.handlerMs, 1.0), timed.handlerMs.size());
    std::printf("reports written: %d; load average after the run: %s\n", reports, LoadAverage().c_str());
    return 0;
}
