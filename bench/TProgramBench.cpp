/*
 * Measures the roundness program from outside, filling a TProgramFigures. MeasureStartup launches
 * the program several times with the probe preloaded and reads, from its error output, the
 * monotonic time at which the window was shown. MeasureMemory runs the demo once, writing a
 * snapshot into a temporary folder, while a thread polls the peak resident set. Each method fills
 * its own fields; at the first failure it sets its unavailable text and returns, keeping any
 * figures already pushed.
 */
#include "TProgramBench.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <thread>

#include "ChildProcess.h"
#include "GaugeSimulator.h"
#include "MonotonicNs.h"
#include "TProcSample.h"

using namespace std::chrono_literals;

namespace {

// Turns a wait status into words: the exit code, the terminating signal, or the raw number when
// neither applies.
std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// The start of the last part of what a child said, on one line.
std::string Shorten(std::string text) {
    // Keeps the last 4000 characters and then at most the first 300 of those; e.g. 10000
    // characters give characters 6000 to 6299 plus "...".
    if (text.size() > 4000) text.erase(0, text.size() - 4000);
    for (auto &c : text)
        if (c == '\n') c = ' ';
    return text.size() > 300 ? text.substr(0, 300) + "..." : text;
}

}  // namespace

void TProgramBench::MeasureStartup(TProgramFigures &figures, int runs) const {
    std::cerr << "bench: [roundness] start-up, " << runs << " runs" << std::endl;
    gauge_sim::GaugeSimulator gauge;
    ChildProcess::Options options;
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"}, {"LD_PRELOAD", probe_}};
    for (int i = 0; i < runs; ++i) {
        // Taken before the child is created, so each figure includes process start. The
        // subtraction below treats the probe's number as nanoseconds on this same clock.
        const std::int64_t start = MonotonicNs();
        std::unique_ptr<ChildProcess> child;
        try {
            child = std::make_unique<ChildProcess>(std::vector<std::string>{program_, "--port", gauge.DevicePath()},
                                                   options);
        } catch (const std::exception &e) {
            figures.startupUnavailable = e.what();
            return;
        }
        std::optional<std::string> shown;
        // Each wait allows 20 s. An absent line, because the output ended or the wait timed out,
        // ends the scan without the marker.
        for (auto line = child->NextErrorLine(20s); line; line = child->NextErrorLine(20s))
            if (line->rfind("roundness-bench-shown ", 0) == 0) {
                shown = line;
                break;
            }
        // Stopped whether or not the marker came, so Status and Stderr below describe a finished
        // child.
        child->Stop(10s);
        if (!shown) {
            figures.startupUnavailable =
                "the window was not shown (" + Describe(child->Status()) + "): " + Shorten(child->Stderr());
            return;
        }
        // 22 is the length of the "roundness-bench-shown " prefix. The number after it minus
        // start, in ns, becomes ms; e.g. 1,250,000,000 - 1,000,000,000 gives 250 ms.
        figures.startupMs.push_back(static_cast<double>(std::stoll(shown->substr(22)) - start) / 1e6);
    }
}

void TProgramBench::MeasureMemory(TProgramFigures &figures) const {
    std::cerr << "bench: [roundness] peak memory through the demo" << std::endl;
    // mkdtemp fills in the XXXXXX in place, so the name must be a writable array.
    char folder[] = "/tmp/roundness-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        figures.memoryUnavailable = "no temporary folder";
        return;
    }
    const std::string snapshot = std::string(folder) + "/demo.png";
    const std::int64_t start = MonotonicNs();
    std::unique_ptr<ChildProcess> child;
    ChildProcess::Options options;
    options.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    try {
        child = std::make_unique<ChildProcess>(std::vector<std::string>{program_, "--demo", "--snapshot", snapshot},
                                               options);
    } catch (const std::exception &e) {
        figures.memoryUnavailable = e.what();
        return;
    }
    // VmHWM while it runs; the kernel's maximum resident set when it ends.
    std::atomic<bool> done{false};
    std::atomic<long> polledKb{0};
    // The thread reads child through the reference and is joined before child leaves scope. max
    // keeps the largest reading, so a 0 from an unknown VmHWM never lowers it.
    std::thread watch([&] {
        while (!done) {
            polledKb = std::max(polledKb.load(), TProcSample::PeakRssKb(child->Pid()));
            std::this_thread::sleep_for(10ms);
        }
    });
    child->Stop(120s);
    const int status = child->Status();
    const rusage usage = child->Usage();
    // The watcher is ended only after the child's status and usage are taken, so it polls through
    // the whole run.
    done = true;
    watch.join();
    figures.demoSeconds = static_cast<double>(MonotonicNs() - start) / 1e9;
    std::error_code ec;
    const bool wrote = std::filesystem::exists(snapshot, ec);
    std::filesystem::remove_all(folder, ec);
    // Success needs a zero exit and the snapshot file, which was checked before the folder was
    // removed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !wrote) {
        figures.memoryUnavailable = "the demo failed (" + Describe(status) + "): " + Shorten(child->Stderr());
        return;
    }
    // Both values are in kB. kB × 1024 / 1e6 gives MB of 10^6 bytes; e.g. 200000 kB gives 204.8
    // MB.
    const long kb = std::max(polledKb.load(), usage.ru_maxrss);
    figures.peakRssMb = static_cast<double>(kb) * 1024.0 / 1e6;
    // substr(0, 4) cuts to_string's six decimals; e.g. "12.345678" becomes "12.3".
    figures.notes.push_back("peak memory: max of VmHWM polled every 10 ms (" + std::to_string(polledKb.load()) +
                            " kB) and wait4's ru_maxrss (" + std::to_string(usage.ru_maxrss) + " kB); the demo took " +
                            std::to_string(figures.demoSeconds).substr(0, 4) + " s");
}
