// The benchmark driver: measures the serial component and the peers a user
// might write instead (pyserial, node serialport) side by side over
// pseudo-terminals fed by the simulated gauge at line speed, then the roundness
// program's start-up time and peak memory, and prints one table.
// Figures only: the exit status does not judge them.
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "BenchGoals.h"
#include "TBenchReport.h"
#include "TProgramBench.h"
#include "TReaderSession.h"

namespace {

// Phase sizes. --quick replaces every field positionally with {3, 30, 100, 6, 20, 2}. Per-round
// counts use integer division: 200 readings over 4 rounds gives 50 each, and 30 over 2 gives 15,
// so the total matches only when the count divides evenly.
struct TBenchOptions {
    int idleSeconds = 10;
    int latencyReadings = 200;
    int latencyPeriodMs = 100;
    int cpuSeconds = 60;
    int stops = 200;
    // Each phase but idle and framing runs in this many rounds, the readers
    // taking turns, so that other work on the machine falls on all alike.
    int rounds = 4;
};

// A reader to compare against: either argv holds a program and its script, or unavailable holds
// the reason it is absent, in which case no session is started for it.
struct TPeer {
    std::string name;
    std::vector<std::string> argv;
    std::string unavailable;
};

std::string Usage() {
    return "usage: roundness_bench --ours PATH [--peer NAME PROGRAM SCRIPT]... [--peer-na NAME REASON]...\n"
           "                       [--roundness PATH --probe PATH | --program-na REASON] [--note TEXT]...\n"
           "                       [--cpu-seconds N] [--quick]\n";
}

// Milliseconds with one decimal, for example 1.146 becomes "1.1".
std::string Ms(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.1f", v);
    return t;
}

// Joins packet sizes with '+': bursts {80, 20} give "80+20", and twoPackets contributes the size
// of each packet it holds.
std::string Framing(const TReaderFigures &f) {
    std::string burst, two;
    for (std::size_t i = 0; i < f.burstSizes.size(); ++i) {
        if (i) burst += '+';
        burst += std::to_string(f.burstSizes[i]);
    }
    for (std::size_t i = 0; i < f.twoPackets.size(); ++i) {
        if (i) two += '+';
        two += std::to_string(f.twoPackets[i].size());
    }
    return "burst -> " + burst + " B, the last packet " + Ms(f.burstLastMs) + " ms after the write; two readings -> " +
           two + " B, the last packet " + Ms(f.twoLastMs) + " ms after the last byte; " +
           std::to_string(f.latencyReadings) + " readings -> " + std::to_string(f.latencyPackets) + " packets, " +
           std::to_string(f.latencyExact) + " of them exactly one reading";
}

std::string Cpu(const TReaderFigures &f, bool ours) {
    char t[600];
    std::snprintf(t, sizeof t,
                  "%s %.3f s for %zu packets (%s; cross-check %s %.3f s; user %.3f s, system %.3f s); %ld wake-ups "
                  "(voluntary switches) = %.1f a "
                  "packet, %.2f a byte, %.1f us of CPU a byte",
                  f.name.c_str(), f.cpuSeconds, f.cpuPackets,
                  ours ? "getrusage(RUSAGE_SELF) in its process" : "/proc/PID/stat utime+stime",
                  ours ? "/proc/PID/stat" : "its own getrusage", ours ? f.cpuSecondsProc : f.cpuSecondsRusage,
                  f.cpuUserSeconds, f.cpuSystemSeconds, f.cpuWakeups,
                  f.cpuPackets ? static_cast<double>(f.cpuWakeups) / static_cast<double>(f.cpuPackets) : 0.0,
                  f.cpuBytes ? static_cast<double>(f.cpuWakeups) / static_cast<double>(f.cpuBytes) : 0.0,
                  f.cpuBytes ? f.cpuSeconds * 1e6 / static_cast<double>(f.cpuBytes) : 0.0);
    return t;
}

// Percentile 100 is printed as the maximum.
std::string P50P99(const std::vector<double> &v) {
    char t[96];
    std::snprintf(t, sizeof t, "p50 %.3f / p99 %.3f / max %.3f ms", Percentile(v, 50), Percentile(v, 99),
                  Percentile(v, 100));
    return t;
}

// Splits stop times into wake, the rest, and release. A negative wake means no read was pending:
// it is counted in none, left out of the wake list, and taken as 0 for the rest. For example,
// total 3.0, wake 1.2 and release 0.5 leave 1.3 ms for the end and join. parts is taken by value
// because it is sorted by total, descending, to print the three slowest.
std::string StopParts(const std::string &what, std::vector<TReaderFigures::TStopParts> parts) {
    if (parts.empty()) return "";
    std::vector<double> wake, release, rest;
    int none = 0;
    for (const auto &p : parts) {
        if (p.wake >= 0) wake.push_back(p.wake);
        else ++none;
        release.push_back(p.release);
        rest.push_back(p.total - p.release - std::max(p.wake, 0.0));
    }
    std::sort(parts.begin(), parts.end(), [](const auto &a, const auto &b) { return a.total > b.total; });
    std::string slowest;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, parts.size()); ++i) {
        char t[128];
        const auto &p = parts[i];
        std::snprintf(t, sizeof t, "%s%.2f = %.2f + %.2f + %.2f", i ? ", " : "", p.total, std::max(p.wake, 0.0),
                      p.total - p.release - std::max(p.wake, 0.0), p.release);
        slowest += t;
    }
    return "ours, where a stop's time goes (" + what + "): ComClose until the pending read returned " + P50P99(wake) +
           (none ? " (" + std::to_string(none) + " stops found no read pending)" : std::string()) +
           "; then the reader ending and the join " + P50P99(rest) + "; releasing the port (close of the fd) " +
           P50P99(release) + "; the slowest, ms = wake + end/join + release: " + slowest;
}

}  // namespace

int main(int argc, char **argv) {
    // A child that ended early must not end the driver when it is written to.
    std::signal(SIGPIPE, SIG_IGN);
    // Defaults used unless --quick or --cpu-seconds change them.
    TBenchOptions options;
    std::vector<std::string> oursArgv;
    std::vector<TPeer> peers;
    std::string roundness, probe, programNa;
    std::vector<std::string> notes;
    // Start-up is measured 20 times, or 3 times with --quick.
    int startupRuns = 20;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the following argument; if there is none, it prints the usage and exits with 2.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // A repeated --ours replaces the earlier one. --peer takes three arguments (name, program,
        // script), and --peer-na takes a name and a reason.
        if (a == "--ours") oursArgv = {next()};
        else if (a == "--peer") {
            TPeer p;
            p.name = next();
            p.argv.push_back(next());
            p.argv.push_back(next());
            peers.push_back(p);
        } else if (a == "--peer-na") {
            TPeer p;
            p.name = next();
            p.unavailable = next();
            peers.push_back(p);
        } else if (a == "--roundness") roundness = next();
        else if (a == "--probe") probe = next();
        else if (a == "--program-na") programNa = next();
        else if (a == "--note") notes.push_back(next());
        else if (a == "--cpu-seconds") options.cpuSeconds = std::stoi(next());
        else if (a == "--quick") {
            // --quick overwrites every option, so a --cpu-seconds given before it is lost, while
            // one given after it wins.
            options = TBenchOptions{3, 30, 100, 6, 20, 2};
            startupRuns = 3;
            quick = true;
        } else {
            std::cerr << Usage();
            return 2;
        }
    }
    // The ours reader is required; without it nothing is run.
    if (oursArgv.empty()) {
        std::cerr << Usage();
        return 2;
    }

    // Reads the first two fields of /proc/loadavg, the 1-minute and 5-minute averages.
    auto loadAverage = [] {
        std::ifstream in("/proc/loadavg");
        std::string one, five;
        in >> one >> five;
        return one + " (1 min), " + five + " (5 min)";
    };
    const std::string loadBefore = loadAverage();
    // Ours is always created first, so sessions.front() below is ours and the peers start at index
    // 1.
    std::vector<std::unique_ptr<TReaderSession>> sessions;
    std::vector<TReaderFigures> unavailable;
    sessions.push_back(std::make_unique<TReaderSession>("ours", oursArgv, true));
    // Unavailable peers get figures holding only their name and reason, so they still appear in
    // the report.
    for (const auto &p : peers) {
        if (!p.unavailable.empty()) {
            TReaderFigures f;
            f.name = p.name;
            f.unavailable = p.unavailable;
            unavailable.push_back(f);
        } else {
            sessions.push_back(std::make_unique<TReaderSession>(p.name, p.argv, false));
        }
    }
    // The readers take turns round by round, each round starting with the next one.
    auto rounds = [&](const std::function<void(TReaderSession &, int)> &phase) {
        for (int r = 0; r < options.rounds; ++r)
            for (std::size_t i = 0; i < sessions.size(); ++i)
                phase(*sessions[(i + static_cast<std::size_t>(r)) % sessions.size()], r);
    };
    // Idle and framing run one reader after another, not in rounds.
    for (auto &s : sessions) s->Idle(options.idleSeconds);
    for (auto &s : sessions) s->Framing();
    rounds([&](TReaderSession &s, int r) {
        // Each round gets its own seed (11 + r here, 5 + r for CPU), and each reader in that round
        // uses the same seed.
        s.LatencyRound(options.latencyReadings / options.rounds, options.latencyPeriodMs,
                       11 + static_cast<unsigned>(r));
    });
    rounds([&](TReaderSession &s, int r) {
        s.CpuRound(static_cast<double>(options.cpuSeconds) / options.rounds, 5 + static_cast<unsigned>(r));
    });
    for (auto &s : sessions) s->Close();
    // The two stop phases run only after every session's Close has been called.
    rounds([&](TReaderSession &s, int) { s.StopRound(options.stops / options.rounds, "pending"); });
    rounds([&](TReaderSession &s, int) { s.StopRound(options.stops / options.rounds, "stream"); });
    for (auto &s : sessions) s->Finish();

    // Figures are read only after every session's Finish.
    const TReaderFigures ours = sessions.front()->Figures();
    std::vector<TReaderFigures> peerFigures;
    // Peer figures keep the command-line order of the peers, whether they ran or were unavailable,
    // matched by name; a name given twice adds more than one entry.
    for (const auto &p : peers) {
        for (std::size_t i = 1; i < sessions.size(); ++i)
            if (sessions[i]->Figures().name == p.name) peerFigures.push_back(sessions[i]->Figures());
        for (const auto &f : unavailable)
            if (f.name == p.name) peerFigures.push_back(f);
    }
    // Destroys the reader sessions before the program itself is measured.
    sessions.clear();

    TProgramFigures program;
    // --program-na wins even when --roundness is given. Without either, a fixed reason is used,
    // and start-up and memory share the same reason.
    if (!programNa.empty() || roundness.empty()) {
        program.startupUnavailable = program.memoryUnavailable =
            programNa.empty() ? "no roundness program given" : programNa;
    } else {
        const TProgramBench programBench(roundness, probe);
        programBench.MeasureStartup(program, startupRuns);
        programBench.MeasureMemory(program);
    }

    TBenchReport report(ours, peerFigures, program);
    // Figures from shortened --quick runs are left unjudged against the goals.
    if (quick) report.LeaveUnjudged();
    report.AddNote("load average before the run " + loadBefore + ", after it " + loadAverage() +
                   " (a shared 2-core machine: other work shows up in the tails)");
    for (const auto &n : notes) report.AddNote(n);
    report.AddNote(
        "method: each reader is a child process with a pty of its own, fed by GaugeSimulator at 9600 baud, "
        "11 bits a char (1.146 ms); the driver takes a reading's last-byte time when SendPaced returns; "
        "each child stamps a packet with CLOCK_MONOTONIC in its handler (ours: OnPacketReceived on the main "
        "thread via Synchronize; pyserial: when read(80) returns; node: the parser's 'data' event)");
    report.AddNote(
        "order: every reader is started at once, each with its own pty; idle and framing run one reader "
        "after the other, then latency, CPU and the two stop phases in " +
        std::to_string(options.rounds) +
        " rounds each, the readers taking turns and each round starting with the next reader, so that other "
        "work on the shared machine falls on all of them alike");
    report.AddNote(
        "delivery latency of a reading: handler time of the packet that holds its last byte - that byte's "
        "write time - 21 ms; " +
        std::to_string(options.latencyReadings) + " readings " + std::to_string(options.latencyPeriodMs) + " ms apart");
    // The CPU method note and ours' CPU line appear only when ours ran.
    if (ours.unavailable.empty()) {
        char t[400];
        std::snprintf(t, sizeof t,
                      "CPU: %zu bytes of readings back to back at line speed for %.0f s, measured for the whole reader "
                      "process; with no gap of 21 ms every reader hands over 80-byte packets, so the count is scaled: "
                      "figure = CPU x 10,000 / packets (ours %zu packets)",
                      ours.cpuBytes, ours.cpuWallSeconds, ours.cpuPackets);
        report.AddNote(t);
        report.AddNote(Cpu(ours, true));
    }
    for (const auto &p : peerFigures)
        if (p.unavailable.empty()) report.AddNote(Cpu(p, false));
    {
        // Counts values strictly above the limit and prints them against the total, for example
        // "3/200".
        auto over = [](const std::vector<double> &v, double limit) {
            return std::to_string(std::count_if(v.begin(), v.end(), [&](double x) { return x > limit; })) + "/" +
                   std::to_string(v.size());
        };
        std::string tails =
            "tails: readings later than 2 ms after the interval, stops longer than 5 ms (pending read; "
            "gauge streaming): ";
        // Pointers into peerFigures stay valid because the vector is not changed after this point.
        std::vector<const TReaderFigures *> all = {&ours};
        for (const auto &p : peerFigures)
            if (p.unavailable.empty()) all.push_back(&p);
        for (std::size_t i = 0; i < all.size(); ++i)
            tails += (i ? std::string("; ") : std::string()) + all[i]->name + " " +
                     over(all[i]->latencyMs, kDeliveryP99Goal.limit) + ", " +
                     over(all[i]->stopPendingMs, kStopP99Goal.limit) + " and " +
                     over(all[i]->stopStreamingMs, kStopP99Goal.limit);
        report.AddNote(tails);
    }
    if (!ours.latencyReadMs.empty())
        report.AddNote(
            "ours, where a delivery's time goes: the read returns " + P50P99(ours.latencyReadMs) +
            " after the last byte + 21 ms (the reader's ppoll timer); the hand-over from the read's return to "
            "the handler on the main thread (Synchronize: post, eventfd, main thread wakes) " +
            P50P99(ours.latencyHandoverMs));
    // Each stop note is added only when StopParts had parts to describe.
    if (const auto text = StopParts("pending read", ours.stopPendingParts); !text.empty()) report.AddNote(text);
    if (const auto text = StopParts("gauge streaming", ours.stopStreamingParts); !text.empty()) report.AddNote(text);
    // The lambda runs at once, appending the thread count of each available peer after ours.
    report.AddNote(
        "idle wake-ups: voluntary_ctxt_switches summed over /proc/PID/task/*/status of the reader process "
        "(all its threads), 10 s with the port open and the line silent; ours waits in poll() on stdin and "
        "the hand-over eventfd on the main thread (as the window's event loop would) and in ppoll() in the "
        "reader; threads: ours " +
        std::to_string(ours.idleThreads) + [&] {
            std::string s;
            for (const auto &p : peerFigures)
                if (p.unavailable.empty()) s += ", " + p.name + " " + std::to_string(p.idleThreads);
            return s;
        }());
    report.AddNote(
        "stop latency: ours = ComClose() on the main thread; pyserial = what a user who wants a prompt stop "
        "writes: running=False; cancel_read(); reader.join(); close(), from the main thread while the reader "
        "thread is in read(80) (without cancel_read the join waits for the read's 1.88 s timeout); node = "
        "port.close() until its callback. 'pending read': 30 ms after opening, line silent; 'streams': "
        "20-60 ms after opening while the gauge sends readings back to back. Before each reopen the pyserial "
        "peer moves the pty's speed away from 9600, untimed: a pty keeps 8 bits without parity, so an "
        "unchanged tcsetattr fails with EINVAL there, which a real UART does not do");
    for (const auto &p : peerFigures) {
        if (!p.unavailable.empty()) continue;
        // A peer counts as framing like ours only with bursts exactly {80, 20}, exactly two
        // packets for two readings, and every latency reading arriving alone in exactly one
        // packet.
        const bool same = p.burstSizes == std::vector<std::size_t>{80, 20} && p.twoPackets.size() == 2 &&
                          p.latencyPackets == p.latencyReadings && p.latencyExact == p.latencyReadings;
        std::string rule;
        // pyserial always gets its own explanation, whatever its observed framing.
        if (p.name == "pyserial")
            rule =
                "pyserial frames differently: read(80) returns at 80 bytes or when the 1.88 s total timeout ends; "
                "inter_byte_timeout=0.021 only sets VTIME=int(0.21)=0 deciseconds, which its select()-based read on a "
                "non-blocking descriptor does not use, so readings are joined and cut at 80 bytes. ";
        else if (!same) rule = p.name + " frames differently (marked *). ";
        else rule = p.name + " frames as ours does (21 ms gap, 80 bytes at most). ";
        report.AddNote(rule + "Observed for " + p.name + ": " + Framing(p));
    }
    if (!program.startupMs.empty()) {
        // Minimum and maximum of the start-up times, shown next to the table's figure.
        double lo = program.startupMs[0], hi = lo;
        for (double v : program.startupMs) lo = std::min(lo, v), hi = std::max(hi, v);
        report.AddNote(
            "start-up: roundness --port <pty of a simulated gauge>, QT_QPA_PLATFORM=offscreen, from just before "
            "posix_spawn to the first Expose of a top-level window having been processed (painted), seen by a "
            "preloaded probe (bench/shown_probe, LD_PRELOAD) that then ends the process; the program has no "
            "option to exit once shown; min " +
            Ms(lo) + " ms, max " + Ms(hi) + " ms");
    }

    std::time_t now = std::time(nullptr);
    char date[64];
    // Local time, formatted as year-month-day hour:minute, for the report title.
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));
    report.Print(std::cout, std::string("Serial benchmark, ") + date +
                                ": 9600 baud 7E2 (11 bits, 1.146 ms a char) over a pty at line speed; PacketSize 80, "
                                "Timeout 200 -> interval 21 ms, total 21x80+200 = 1880 ms");
    // Returns 0 whatever the figures show.
    return 0;
}
