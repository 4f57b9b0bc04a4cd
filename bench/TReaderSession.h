#pragma once

#include <memory>
#include <string>
#include <vector>

#include <chrono>
#include <optional>

#include "ChildProcess.h"
#include "GaugeSimulator.h"
#include "PacketLog.h"
#include "TReaderFigures.h"

// One reader (ours or a peer) as a child process with a simulated gauge of
// its own on a pseudo-terminal at 9600 baud, 11 bits a character. The phases
// can be run in rounds, so the driver can take turns between the readers and
// load from other work on the machine falls on all of them alike.
class TReaderSession {
public:
    static constexpr double kIntervalMs = 21.0;

    // argv: the reader's command line; the device is appended. Opens the port.
    TReaderSession(const std::string &name, std::vector<std::string> argv, bool cpuFromRusage);
    ~TReaderSession();

    bool Available() const { return figures_.unavailable.empty(); }
    const TReaderFigures &Figures() const { return figures_; }

    // Voluntary switches of all its threads over the seconds, the line silent.
    void Idle(int seconds);
    // A 100-byte burst, then two readings 50 ms apart (start to start).
    void Framing();
    // Readings periodMs apart; adds to the latency and the N-readings framing.
    void LatencyRound(int readings, int periodMs, unsigned seed);
    // Readings back to back at line speed for the seconds.
    void CpuRound(double seconds, unsigned seed);
    // Closes the port the earlier phases read.
    void Close();
    // count times: open, wait, time the close; mode "pending" (silent line)
    // or "stream" (the gauge sends readings back to back).
    void StopRound(int count, const std::string &mode);
    void Finish();

private:
    void Progress(const std::string &what) const;
    // The next reply starting with one of the words; the others are kept in
    // skipped_.
    std::optional<std::string> NextReplyOf(const std::vector<std::string> &words, std::chrono::milliseconds timeout);
    // The child's CPU time so far, as it reports it; -1 when it does not.
    std::pair<double, double> AskUsage();

    TReaderFigures figures_;
    bool cpuFromRusage_;
    gauge_sim::GaugeSimulator gauge_;
    PacketLog packets_;  // outlives the child that fills it
    std::unique_ptr<ChildProcess> child_;
    std::vector<std::string> skipped_;
    std::size_t sent_ = 0;
    long reopenRetries_ = 0;
};
