// How quietly the program waits for a gauge that is gone, and how soon it
// has the port again once the gauge is back: the wait of the window's
// reconnector (PortWaiter) for a port behind a by-id style link, with the
// real open. Prints a small table of its own; scripts/bench.sh runs it after
// the serial benchmark.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "GaugeSimulator.h"
#include "PortWaiter.h"
#include "ESerialError.h"
#include "TPosixSerialPort.h"

namespace {
namespace fs = std::filesystem;

// Voluntary context switches of every thread of this process: each is a
// wake-up after a sleep.
long VoluntarySwitches() {
    long total = 0;
    for (const auto &task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
    }
    return total;
}

void RunFor(int ms) {
    QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    char pattern[] = "/tmp/roundness-bench-wait-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path dir = pattern;
    const fs::path link = dir / "usb-Gauge_Co_RG1_0042-if00-port0";

    std::unique_ptr<TPosixSerialPort> port;
    PortWaiter waiter([&] { return link.string(); },
                      [&] {
                          try {
                              port = TPosixSerialPort::Open(link.string());
                          } catch (const ESerialError &) {
                              return false;
                          }
                          return true;
                      });
    waiter.Start();
    RunFor(200);  // settle
    const long before = VoluntarySwitches();
    QElapsedTimer timer;
    timer.start();
    RunFor(seconds * 1000);
    const double wakeups =
        static_cast<double>(VoluntarySwitches() - before) * 1000.0 / static_cast<double>(timer.elapsed());

    gauge_sim::GaugeSimulator gauge;
    QElapsedTimer back;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!waiter.Waiting()) QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, [&] {
        fs::create_symlink(gauge.DevicePath(), link);
        back.start();
        poll.start(1);
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    const bool reopened = QCoreApplication::exec() == 0;
    const double reopenMs = static_cast<double>(back.nsecsElapsed()) / 1e6;
    fs::remove_all(dir);

    std::printf("| figure | ours | goal | ours meets it |\n|---|---|---|---|\n");
    std::printf(
        "| wake-ups a second while waiting for a missing port (voluntary switches, %d s) | %.2f | <= 2 | %s |\n",
        seconds, wakeups, wakeups <= 2.0 ? "yes" : "NO");
    if (reopened)
        std::printf("| port open again after its link came back, ms | %.1f | <= 2000 | %s |\n", reopenMs,
                    reopenMs <= 2000.0 ? "yes" : "NO");
    else std::printf("| port open again after its link came back, ms | not within 10 s | <= 2000 | NO |\n");
    return 0;
}
