// `roundness --process-report` on a records folder of a year of one busy
// station (1,000,000 parts): time and memory against their goals, as a table.
//
//   bench_process_report ROUNDNESS [PARTS] [--keep DIR]
//
// Figures only; never fails on a figure.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "ChildProcess.h"
#include "MonotonicNs.h"
#include "PartsGenerator.h"
#include "Records.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Number of timed runs of the report; kept odd so that after sorting, runs[kRuns / 2] (runs[2] of
// 0..4) is the middle run.
constexpr int kRuns = 5;

// Formats with the precision passed at run time through "%.*f", so Fixed(2.71828, 2) gives "2.72"
// and Fixed(1234567.0, 0) gives "1234567".
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Figures of one child run; exitCode stays -1 until Report sets it, and error is filled only when
// the exit code is not 0.
struct Run {
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMb = 0;
    int exitCode = -1;
    std::string error;
};

// Runs the program once on a folder and measures it: wall time is taken around the spawn and the
// wait of up to 600 s, and memory and CPU come from the child's rusage. On Linux ru_maxrss is in
// kilobytes, so 204800 kB becomes 200.0 MB.
Run Report(const std::string &program, const fs::path &folder) {
    Run run;
    const long long start = MonotonicNs();
    ChildProcess child({program, "--process-report", "--records", folder.string(), "--json"});
    child.Wait(600s);
    run.seconds = static_cast<double>(MonotonicNs() - start) / 1e9;
    run.exitCode = child.ExitCode();
    run.peakMb = static_cast<double>(child.Usage().ru_maxrss) / 1024.0;  // kB
    // Turns a timeval into seconds, for example 1 s and 500000 us into 1.5.
    auto seconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpuSeconds = seconds(child.Usage().ru_utime) + seconds(child.Usage().ru_stime);
    if (run.exitCode != 0) run.error = child.Stderr();
    return run;
}

// Prints the rows as a pipe table with a dash rule under the first row. Each column is as wide as
// its longest cell in any row; the first column is padded on the right and the others on the left.
// The table needs at least one row, and no row may have more cells than the first, because the
// widths are sized from the first row.
void Table(const std::vector<std::vector<std::string>> &rows) {
    std::vector<std::size_t> width(rows.front().size(), 0);
    for (const auto &row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string text = "| ";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            std::string cell = rows[r][c];
            cell = c == 0 ? cell + std::string(width[c] - cell.size(), ' ')
                          : std::string(width[c] - cell.size(), ' ') + cell;
            text += cell + " | ";
        }
        // Drops the space after the last " | " so that each line ends in "|".
        text.pop_back();
        std::cout << text << '\n';
        if (r == 0) {
            std::string rule = "|";
            // Each column gets w + 2 dashes, to cover the one space of padding on each side of its
            // cells.
            for (std::size_t w : width) rule += std::string(w + 2, '-') + "|";
            std::cout << rule << '\n';
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::cerr << "usage: bench_process_report ROUNDNESS [PARTS] [--keep DIR]\n";
        return 2;
    }
    const std::string program = argv[1];
    long parts = 1000000;
    fs::path keep;
    // "--keep" takes the next argument as the folder to keep; any other argument is read as the
    // part count with std::stol, so a later number replaces an earlier one.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep" && i + 1 < argc) keep = argv[++i];
        else parts = std::stol(arg);
    }
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/roundness-process-bench-XXXXXX";
    const fs::path root = keep.empty() ? fs::path(mkdtemp(pattern)) : keep;
    // The empty folder gives the report's memory with no records, which is subtracted from the
    // real run's figure below.
    const fs::path folder = root / "records", empty = root / "empty";
    // This also creates the root when a --keep folder does not exist yet.
    fs::create_directories(empty);

    const long long generateStart = MonotonicNs();
    // The returned byte count appears in the heading as MB (bytes / 1e6).
    const std::uintmax_t bytes = PartsGenerator::Write(folder, parts);
    const double generateSeconds = static_cast<double>(MonotonicNs() - generateStart) / 1e9;

    // The station at start reads only the tail of parts.csv for the part number.
    const long long openStart = MonotonicNs();
    // Times opening the records and reading the last part number, in milliseconds.
    const long lastPart = Records(folder).LastPartNumber();
    const double openMs = static_cast<double>(MonotonicNs() - openStart) / 1e6;

    // Baseline run: the same command on an empty folder, whose peak memory is the program's fixed
    // cost.
    const Run baseline = Report(program, empty);
    Report(program, folder);  // once into the page cache, as a station's own records are
    std::vector<Run> runs;
    for (int i = 0; i < kRuns; ++i) runs.push_back(Report(program, folder));
    // Runs are sorted by wall time, so the median run and the CPU time shown for it belong to one
    // and the same run, not to separate medians.
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.seconds < b.seconds; });
    const Run &median = runs[kRuns / 2];
    double peak = 0;
    // Peak memory is the largest over all five runs, not the median run's. For example, peaks of
    // up to 310 MB against a 60 MB baseline give 250 MB extra.
    for (const Run &r : runs) peak = std::max(peak, r.peakMb);
    const double extra = peak - baseline.peakMb;
    // Success is judged only by the median run's exit code.
    const bool ran = median.exitCode == 0;

    // The process window opened on the same folder, drawn once (offscreen).
    double windowSeconds = 0, windowExtraMb = 0, windowCpu = 0, followSeconds = 0, refreshSeconds = 0;
    std::string windowError;
    {
        // Runs the window program and reads its six printed fields. Its figures are used only when
        // it exits 0, all six fields parse, and the drawn flag is nonzero; otherwise its stderr is
        // kept.
        ChildProcess window({BENCH_PROCESS_WINDOW, folder.string()});
        window.Wait(600s);
        double seconds = 0;
        long peakKb = 0, startKb = 0;
        int drawn = 0;
        if (window.ExitCode() == 0 &&
            std::sscanf(window.Stdout().c_str(), "%lf %ld %ld %d %lf %lf", &seconds, &peakKb, &startKb, &drawn,
                        &followSeconds, &refreshSeconds) == 6 &&
            drawn) {
            windowSeconds = seconds;
            const rusage &use = window.Usage();
            // Seconds and microseconds are summed separately and the microsecond sum is divided
            // afterwards, so a carry is handled: 1 s 700000 us plus 0 s 600000 us gives 1 + 1.3 =
            // 2.3 s.
            windowCpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                        static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
            // Extra memory is peak VmHWM minus the VmRSS at the window's start, converted from kB
            // to MB.
            windowExtraMb = static_cast<double>(peakKb - startKb) / 1024.0;
        } else {
            windowError = window.Stderr();
        }
    }
    const bool windowRan = windowError.empty();

    const std::string partsText = std::to_string(parts);
    // The byte count is shown in MB with no decimals.
    std::cout << "Process report on a records folder of " << partsText << " parts (" << Fixed(bytes / 1e6, 0)
              << " MB of parts.csv):\n\n";
    // Rows whose run failed show "n/a" in both value and verdict. Goal texts and Met checks come
    // from the goals header, and rows with empty goal cells are figures only. The two-space indent
    // marks a row as belonging to the row above, and it stays visible because the first column is
    // left-aligned.
    Table(
        {{"figure", "ours", "goal", "ours meets it"},
         {"--process-report --json, median of " + std::to_string(kRuns) + ", s", ran ? Fixed(median.seconds, 3) : "n/a",
          kProcessReportGoal.text, ran ? (kProcessReportGoal.Met(median.seconds) ? "yes" : "NO") : "n/a"},
         {"  its CPU time (user + system), median, s", ran ? Fixed(runs[kRuns / 2].cpuSeconds, 3) : "n/a", "", ""},
         {"memory above the same report on an empty folder (VmHWM), MB", ran ? Fixed(extra, 1) : "n/a",
          kProcessMemoryGoal.text, ran ? (kProcessMemoryGoal.Met(extra) ? "yes" : "NO") : "n/a"},
         {"process window opened and drawn, s", windowRan ? Fixed(windowSeconds, 3) : "n/a", kProcessWindowGoal.text,
          windowRan ? (kProcessWindowGoal.Met(windowSeconds) ? "yes" : "NO") : "n/a"},
         {"  the window program's CPU time (user + system), s", windowRan ? Fixed(windowCpu, 3) : "n/a", "", ""},
         {"  its memory above the window's start (VmHWM), MB", windowRan ? Fixed(windowExtraMb, 1) : "n/a",
          kProcessMemoryGoal.text, windowRan ? (kProcessMemoryGoal.Met(windowExtraMb) ? "yes" : "NO") : "n/a"},
         {"  a new part followed and drawn in the open window, s", windowRan ? Fixed(followSeconds, 3) : "n/a", "", ""},
         {"  the stage's figures again, when idle after a part, s", windowRan ? Fixed(refreshSeconds, 3) : "n/a", "",
          ""},
         {"records opened at start (part number from the tail), ms", Fixed(openMs, 2), "", ""},
         {"generating the folder, s", Fixed(generateSeconds, 2), "", ""}});
    std::cout << "\nNotes:\n- runs (s): ";
    // Lists all five runs in sorted order, fastest first.
    for (const Run &r : runs) std::cout << Fixed(r.seconds, 3) << ' ';
    std::cout << "\n- peak memory of the report: " << Fixed(peak, 1) << " MB; on an empty folder "
              << Fixed(baseline.peakMb, 1) << " MB\n";
    std::cout << "- last part number read at start: " << lastPart << '\n';
    // getloadavg returns how many samples it filled; the line is skipped unless the one requested
    // sample was read.
    double load[1] = {0};
    if (getloadavg(load, 1) == 1)
        std::cout << "- load average while measured: " << Fixed(load[0], 2) << " on " << sysconf(_SC_NPROCESSORS_ONLN)
                  << " cores (the time is wall time: other work on the machine adds to it, the CPU time not)\n";
    // Only the median run's stderr is shown.
    if (!ran) std::cout << "- the report failed: " << median.error << '\n';
    if (!windowRan) std::cout << "- the window failed: " << windowError << '\n';
    // The temporary root is removed only when no --keep folder was given.
    if (keep.empty()) fs::remove_all(root);
    // Always returns 0, whatever the figures or failures.
    return 0;
}
