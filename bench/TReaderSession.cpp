/*
 * Drives one reader child through the benchmark's phases and fills its TReaderFigures. The
 * constructor starts the child with the gauge's device appended and asks it to open the port; each
 * phase returns at once unless Available. A phase writes bytes through the session's own gauge and
 * adds their count to sent_. It then waits in packets_ until that many bytes have come back and
 * reads the packets logged after the count it took first. NextReplyOf finds command replies and
 * sets other lines aside for Finish to turn into notes.
 */
#include "TReaderSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>
#include <sstream>
#include <thread>

#include "GaugeLine.h"
#include "MonotonicNs.h"
#include "TProcSample.h"

using namespace std::chrono_literals;
using gauge_sim::GaugeSimulator;

// values is taken by value, so sorting leaves the caller's vector as it was.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    // rank = ceil(p/100 × n), clamped to 1..n. With 5 values, p = 50 gives ceil(2.5) = 3, the
    // third smallest; p = 0 gives 0, clamped to the smallest.
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

namespace {

// The end of a long text: what a child said last.
std::string Tail(const std::string &text) { return text.size() > 4000 ? text.substr(text.size() - 4000) : text; }

// count values from GeneratePart, each formatted as the text of one reading.
std::vector<std::string> Readings(unsigned count, unsigned seed) {
    std::vector<std::string> readings;
    for (double d : GaugeSimulator::GeneratePart(count, seed)) readings.push_back(GaugeSimulator::FormatReading(d));
    return readings;
}

}  // namespace

TReaderSession::TReaderSession(const std::string &name, std::vector<std::string> argv, bool cpuFromRusage)
    : cpuFromRusage_(cpuFromRusage) {
    figures_.name = name;
    // The gauge is paced by the same character time that CpuRound uses to size its stream.
    gauge_.SetCharTime(GaugeLine::CharTime());
    argv.push_back(gauge_.DevicePath());
    ChildProcess::Options options;
    options.input = true;
    options.takeLine = [this](const std::string &line) { return packets_.Take(line); };
    try {
        child_ = std::make_unique<ChildProcess>(argv, options);
    } catch (const std::exception &e) {
        figures_.unavailable = e.what();
        return;
    }
    child_->Send("open");
    const auto opened = NextReplyOf({"opened", "error"}, 30s);
    if (!opened || opened->rfind("error", 0) == 0)
        figures_.unavailable = opened ? opened->substr(6) : "no answer to open: " + Tail(child_->Stderr());
}

std::optional<std::string> TReaderSession::NextReplyOf(const std::vector<std::string> &words,
                                                       std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The remaining time is recomputed on each pass, so skipped lines do not extend the
        // overall timeout.
        if (left.count() < 0) return std::nullopt;
        auto line = child_->NextLine(left);
        if (!line) return std::nullopt;
        // The first word is the text up to the first space, or the whole line when it has none.
        const std::string first = line->substr(0, line->find(' '));
        for (const auto &w : words)
            if (first == w) return line;
        skipped_.push_back(*line);
    }
}

std::pair<double, double> TReaderSession::AskUsage() {
    child_->Send("usage");
    const auto reply = NextReplyOf({"usage"}, 10s);
    if (!reply) return {-1, -1};
    std::istringstream in(*reply);
    std::string word;
    long long user = 0, sys = 0;
    in >> word >> user >> sys;
    // The reply reads "usage USER_US SYS_US …"; only the two times are parsed, e.g. 2500000 µs
    // gives 2.5 s.
    return {static_cast<double>(user) / 1e6, static_cast<double>(sys) / 1e6};
}

TReaderSession::~TReaderSession() { Finish(); }

void TReaderSession::Progress(const std::string &what) const {
    std::cerr << "bench: [" << figures_.name << "] " << what << std::endl;
}

void TReaderSession::Idle(int seconds) {
    if (!Available()) return;
    Progress("idle wake-ups, " + std::to_string(seconds) + " s of silence");
    std::this_thread::sleep_for(1500ms);  // settle after whatever came before
    const TProcSample from = TProcSample::Of(child_->Pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const TProcSample to = TProcSample::Of(child_->Pid());
    // The difference between the summed voluntary switches of the live threads in the two samples.
    // The thread count is the one at the end.
    figures_.idleWakeups = to.voluntarySwitches - from.voluntarySwitches;
    figures_.idleThreads = to.threads;
}

void TReaderSession::Framing() {
    if (!Available()) return;
    Progress("framing");
    std::size_t from = packets_.Count();
    std::string burst;
    // 100 bytes: the digits 0 to 9, ten times over.
    for (int i = 0; i < 100; ++i) burst += static_cast<char>('0' + i % 10);
    // Taken just before the write, so burstLastMs is the last packet's time after it. burstSizes
    // shows how the reader split the 100 bytes.
    std::int64_t t0 = MonotonicNs();
    gauge_.Send(burst);
    sent_ += burst.size();
    if (!packets_.WaitBytes(sent_, 10s)) figures_.notes.push_back("burst: not all bytes arrived");
    for (const auto &p : packets_.From(from)) {
        figures_.burstSizes.push_back(p.bytes.size());
        figures_.burstLastMs = static_cast<double>(p.ns - t0) / 1e6;
    }
    // Lets the line stay quiet before the next step takes its packet count.
    std::this_thread::sleep_for(100ms);

    from = packets_.Count();
    const auto two = Readings(2, 3);
    const auto start = std::chrono::steady_clock::now();
    gauge_.SendPaced(two[0]);
    // Measured from before the first send, so the second reading starts 50 ms after the first,
    // provided the first paced send finishes within that time.
    std::this_thread::sleep_until(start + 50ms);
    gauge_.SendPaced(two[1]);
    // Taken after the second reading's last byte went out, so twoLastMs is the delay past it.
    t0 = MonotonicNs();
    sent_ += two[0].size() + two[1].size();
    if (!packets_.WaitBytes(sent_, 10s)) figures_.notes.push_back("two readings: not all bytes arrived");
    for (const auto &p : packets_.From(from)) {
        figures_.twoPackets.push_back(p.bytes);
        figures_.twoLastMs = static_cast<double>(p.ns - t0) / 1e6;
    }
    std::this_thread::sleep_for(100ms);
}

void TReaderSession::LatencyRound(int count, int periodMs, unsigned seed) {
    if (!Available()) return;
    Progress("delivery latency, " + std::to_string(count) + " readings " + std::to_string(periodMs) + " ms apart");
    const std::size_t from = packets_.Count();
    const auto readings = Readings(static_cast<unsigned>(count), seed);
    std::vector<std::int64_t> lastByteNs;
    std::vector<std::size_t> endOffset;
    std::size_t offset = 0;
    const auto beat = std::chrono::steady_clock::now();
    for (std::size_t k = 0; k < readings.size(); ++k) {
        // Each start is a fixed offset from beat, so a late send does not shift later readings;
        // with periodMs 100, reading k starts at k × 100 ms.
        std::this_thread::sleep_until(beat + std::chrono::milliseconds(periodMs) * k);
        gauge_.SendPaced(readings[k]);
        // Taken as the time of the reading's last byte, right after its paced send returns.
        lastByteNs.push_back(MonotonicNs());
        offset += readings[k].size();
        endOffset.push_back(offset);
    }
    sent_ += offset;
    if (!packets_.WaitBytes(sent_, 10s)) figures_.notes.push_back("latency: not all bytes arrived");
    const auto packets = packets_.From(from);
    figures_.latencyReadings += readings.size();
    figures_.latencyPackets += packets.size();
    std::size_t cumulative = 0, k = 0;
    for (std::size_t j = 0; j < packets.size(); ++j) {
        // Counts only packets that match the reading at the same position, i.e. one packet for
        // each reading.
        if (j < readings.size() && packets[j].bytes == readings[j]) ++figures_.latencyExact;
        cumulative += packets[j].bytes.size();
        // Reading k is delivered by the first packet whose running byte total reaches its end
        // offset. With two 9-byte readings (ends 9 and 18) and packets of 12 and 6 bytes, packet 0
        // completes reading 0 and packet 1 completes reading 1.
        for (; k < endOffset.size() && endOffset[k] <= cumulative; ++k) {
            figures_.latencyMs.push_back(static_cast<double>(packets[j].ns - lastByteNs[k]) / 1e6 - kIntervalMs);
            // A readNs of 0 or less is treated as no read time, and the split into read and
            // hand-over is skipped.
            if (packets[j].readNs > 0) {
                figures_.latencyReadMs.push_back(static_cast<double>(packets[j].readNs - lastByteNs[k]) / 1e6 -
                                                 kIntervalMs);
                figures_.latencyHandoverMs.push_back(static_cast<double>(packets[j].ns - packets[j].readNs) / 1e6);
            }
        }
    }
    std::this_thread::sleep_for(100ms);
}

void TReaderSession::CpuRound(double seconds, unsigned seed) {
    if (!Available()) return;
    const auto charNs = static_cast<double>(GaugeLine::CharTime().count());
    // One reading per 9 characters' time. With 1,145,833 ns a character, 10 s gives 1e10 /
    // 10,312,497, which truncates to 969 readings.
    const auto count = static_cast<unsigned>(seconds * 1e9 / (9.0 * charNs));
    Progress("CPU, " + std::to_string(count) + " readings back to back");
    std::string stream;
    for (const auto &r : Readings(count, seed)) stream += r;
    const std::size_t from = packets_.Count();
    // The rusage and /proc samples bracket both the send and the wait for its last byte.
    const auto [userFrom, systemFrom] = AskUsage();
    const TProcSample procFrom = TProcSample::Of(child_->Pid());
    const std::int64_t start = MonotonicNs();
    gauge_.SendPaced(stream);
    sent_ += stream.size();
    if (!packets_.WaitBytes(sent_, 10s)) figures_.notes.push_back("CPU: not all bytes arrived");
    const std::int64_t end = MonotonicNs();
    const TProcSample procTo = TProcSample::Of(child_->Pid());
    const auto [userTo, systemTo] = AskUsage();
    figures_.cpuPackets += packets_.Count() - from;
    figures_.cpuBytes += stream.size();
    figures_.cpuWallSeconds += static_cast<double>(end - start) / 1e9;
    figures_.cpuSecondsProc += procTo.cpuSeconds - procFrom.cpuSeconds;
    figures_.cpuWakeups += procTo.voluntarySwitches - procFrom.voluntarySwitches;
    figures_.cpuUserSeconds += userTo - userFrom;
    figures_.cpuSystemSeconds += systemTo - systemFrom;
    // The fields are totals over all rounds, so cpuSeconds is recomputed from the totals, using
    // rusage or /proc as chosen at construction.
    figures_.cpuSecondsRusage = figures_.cpuUserSeconds + figures_.cpuSystemSeconds;
    figures_.cpuSeconds = cpuFromRusage_ ? figures_.cpuSecondsRusage : figures_.cpuSecondsProc;
    std::this_thread::sleep_for(100ms);
}

void TReaderSession::Close() {
    if (!Available()) return;
    child_->Send("close");
    if (!NextReplyOf({"closed"}, 10s)) figures_.notes.push_back("close: no answer");
}

void TReaderSession::StopRound(int count, const std::string &mode) {
    if (!Available()) return;
    Progress("stop latency, " + std::to_string(count) +
             (mode == "stream" ? " stops while the gauge streams" : " stops during a pending read"));
    const bool streaming = mode == "stream";
    if (streaming) gauge_.StartStreaming(Readings(60, 9), 0ms, true);
    // The last two numbers are the child's wait range in ms: 20 to 60 while streaming, exactly 30
    // when a read is pending.
    child_->Send("stops " + std::to_string(count) + " " + mode + (streaming ? " 20 60" : " 30 30"));
    auto &times = streaming ? figures_.stopStreamingMs : figures_.stopPendingMs;
    for (;;) {
        // Ends on "stops-done" or on 30 s without any matching reply.
        const auto reply = NextReplyOf({"stop", "stops-done", "error", "note"}, 30s);
        if (!reply) {
            figures_.notes.push_back("stops (" + mode + "): no answer within 30 s");
            break;
        }
        if (reply->rfind("stops-done", 0) == 0) break;
        if (reply->rfind("stop ", 0) == 0) {
            std::istringstream in(reply->substr(5));
            double total = 0, wake = 0, release = 0;
            in >> total;
            times.push_back(total / 1e6);
            // Times arrive in ns. The total is always kept; the parts are kept only when both wake
            // and release parse, and a negative wake stays -1.
            if (in >> wake >> release)
                (streaming ? figures_.stopStreamingParts : figures_.stopPendingParts)
                    .push_back({total / 1e6, wake < 0 ? -1.0 : wake / 1e6, release / 1e6});
        } else if (reply->find("reopen(s)") != std::string::npos) {
            // Adds the count read from the text after its first five characters.
            reopenRetries_ += std::stol(reply->substr(5));
        } else if (figures_.notes.size() < 8) {
            figures_.notes.push_back("stops (" + mode + "): " + *reply);
        }
    }
    // The gauge stops even when the loop ended on a timeout.
    if (streaming) gauge_.StopStreaming();
}

void TReaderSession::Finish() {
    // Returns early without a running child, which also covers a session whose start failed.
    if (!child_ || !child_->Running()) return;
    child_->Send("quit");
    child_->Stop(10s);
    if (reopenRetries_)
        figures_.notes.push_back(std::to_string(reopenRetries_) +
                                 " reopens in the stop rounds found the port still "
                                 "locked right after close() had called back, and were retried (untimed)");
    // Note and error lines that arrived while other replies were awaited become notes, under the
    // same cap of 8.
    for (const auto &line : skipped_)
        if ((line.rfind("note", 0) == 0 || line.rfind("error", 0) == 0) && figures_.notes.size() < 8)
            figures_.notes.push_back(line);
}
