#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Everything measured for one reader (ours or a peer) in one run.
struct TReaderFigures {
    std::string name;
    std::string unavailable;  // why there are no figures; empty when measured

    // Per reading: handler time of the packet holding its last byte, minus
    // the time that byte was written, minus the 21 ms interval.
    std::vector<double> latencyMs;
    std::size_t latencyReadings = 0;
    std::size_t latencyPackets = 0;
    std::size_t latencyExact = 0;  // packets that were exactly one reading
    // Where the time goes (ours only): the read's return after the interval,
    // and the hand-over from the read's return to the handler.
    std::vector<double> latencyReadMs;
    std::vector<double> latencyHandoverMs;

    std::vector<double> stopPendingMs;
    std::vector<double> stopStreamingMs;
    // Parts of each stop (ours only): until the pending read returned (-1: none
    // pending), releasing the port; the rest is the reader ending and the join.
    struct TStopParts {
        double total, wake, release;
    };
    std::vector<TStopParts> stopPendingParts, stopStreamingParts;

    double cpuSeconds = 0;        // the figure used: getrusage (ours) or /proc (peers)
    double cpuSecondsProc = 0;    // /proc/PID/stat, clock ticks
    double cpuSecondsRusage = 0;  // the child's own getrusage(RUSAGE_SELF)
    std::size_t cpuPackets = 0;
    std::size_t cpuBytes = 0;
    double cpuWallSeconds = 0;
    long cpuWakeups = 0;                              // voluntary switches of its live threads in the CPU phase
    double cpuUserSeconds = 0, cpuSystemSeconds = 0;  // the child's getrusage split

    long idleWakeups = -1;
    int idleThreads = 0;
    long idleWakeupsRusage = -1;

    std::vector<std::size_t> burstSizes;
    double burstLastMs = 0;  // after the burst was written
    std::vector<std::string> twoPackets;
    double twoLastMs = 0;  // after the second reading's last byte

    std::vector<std::string> notes;
};

// Nearest-rank percentile (p in 0..100); NaN for no values.
double Percentile(std::vector<double> values, double p);
