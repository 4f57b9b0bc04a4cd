// Opens the process window on a records folder, offscreen, and prints the
// seconds until it has been drawn and its peak resident memory:
//
//   bench_process_window FOLDER   →   "seconds peak_kB start_kB"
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
    std::printf("%.3f %ld %ld %d\n", seconds, StatusKb("VmHWM:"), startKb, drawn.isNull() ? 0 : 1);
    return 0;
}
