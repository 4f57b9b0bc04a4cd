// Opens the process window on a records folder, offscreen, and prints the
// seconds until it has been drawn and its peak resident memory:
//
//   bench_process_window FOLDER   →   "seconds peak_kB start_kB drawn follow_seconds refresh_seconds"
//
// follow_seconds: one more part completed, followed and drawn again;
// refresh_seconds: the stage's figures computed again after it (on a timer, when idle).
#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "ProcessWindow.h"

namespace {
long StatusKb(const char *key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return 0;
}
}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_process_window FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const long startKb = StatusKb("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    ProcessWindow window(QString::fromLocal8Bit(argv[1]));
    window.resize(1100, 820);
    window.show();
    const QImage drawn = window.grab().toImage();  // every chart laid out and painted once
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peakKb = StatusKb("VmHWM:");
    ProcessPart part;
    part.part = static_cast<long>(window.Individuals().RangeEnd() + 1);
    part.roundness = 150;
    part.diameter = 149200000;
    const auto followStart = std::chrono::steady_clock::now();
    window.PartCompleted(part, {});
    const QImage again = window.grab().toImage();
    const double follow = std::chrono::duration<double>(std::chrono::steady_clock::now() - followStart).count();
    const auto refreshStart = std::chrono::steady_clock::now();
    window.RefreshFigures();
    const double refresh = std::chrono::duration<double>(std::chrono::steady_clock::now() - refreshStart).count();
    std::printf("%.3f %ld %ld %d %.3f %.3f\n", seconds, peakKb, startKb, drawn.isNull() || again.isNull() ? 0 : 1,
                follow, refresh);
    return 0;
}
