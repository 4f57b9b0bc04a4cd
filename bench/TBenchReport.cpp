/*
 * Builds the benchmark table as rows of strings, then sizes and prints it. Print fills the rows
 * through three local builders. numeric handles figures every reader has and adds a ratio against
 * each peer. framing handles the exact packet checks. program handles start-up and memory, which
 * only ours has. Every builder emits exactly as many cells as the header has, which the width pass
 * relies on, and the notes follow the table.
 */
#include "TBenchReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "BenchGoals.h"

namespace {

// NaN marks a figure that could not be taken and prints as "n/a".
std::string Fixed(double value, int decimals) {
    if (std::isnan(value)) return "n/a";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Sizes are joined with '+', so {80, 20} gives "80+20", the same form kBurstFramingGoal uses. An
// empty list gives "none".
std::string Join(const std::vector<std::size_t> &sizes) {
    if (sizes.empty()) return "none";
    std::string s;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i) s += '+';
        s += std::to_string(sizes[i]);
    }
    return s;
}

// A reader counts as available when no reason for its absence was recorded.
bool Available(const TReaderFigures &f) { return f.unavailable.empty(); }

std::string Cell(const TReaderFigures &f, const std::function<std::string(const TReaderFigures &)> &value) {
    return Available(f) ? value(f) : "n/a";
}

// Returns NaN when either side is missing or theirs is zero, so no division by zero reaches the
// table.
double Ratio(double ours, double theirs) {
    if (std::isnan(ours) || std::isnan(theirs) || theirs == 0) return std::nan("");
    return ours / theirs;
}

// Prints three significant digits: ours 0.05 over theirs 0.4 prints "0.125", and ours 12.34 over 1
// prints "12.3". When their side is zero, a word replaces the number.
std::string RatioText(double ours, double theirs) {
    if (std::isnan(ours) || std::isnan(theirs)) return "n/a";
    if (theirs == 0) return ours == 0 ? "1 (both 0)" : "inf (theirs 0)";
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", Ratio(ours, theirs));
    return text;
}

std::string TwoCell(const TReaderFigures &f) {
    std::vector<std::size_t> sizes;
    for (const auto &p : f.twoPackets) sizes.push_back(p.size());
    return std::to_string(f.twoPackets.size()) + " (" + Join(sizes) + " B)";
}

std::string ManyCell(const TReaderFigures &f) {
    return std::to_string(f.latencyPackets) + " pkts, " + std::to_string(f.latencyExact) + " = 1 reading";
}

// Exact only when the burst arrived as two packets, 80 bytes and then 20.
bool BurstExact(const TReaderFigures &f) { return f.burstSizes == std::vector<std::size_t>{80, 20}; }
bool TwoExact(const TReaderFigures &f) {
    return f.twoPackets.size() == 2 && f.twoPackets[0].size() == 9 && f.twoPackets[1].size() == 9;
}
// Exact only when every reading arrived as its own packet: as many packets as readings, and each
// of them holding one reading.
bool ManyExact(const TReaderFigures &f) {
    return f.latencyPackets == f.latencyReadings && f.latencyExact == f.latencyReadings;
}

}  // namespace

void TBenchReport::Print(std::ostream &out, const std::string &heading) const {
    std::vector<std::string> header = {"figure", ours_.name};
    for (const auto &p : peers_) header.push_back(p.name);
    for (const auto &p : peers_) header.push_back("ours/" + p.name);
    header.push_back("goal");
    header.push_back("ours meets it");
    std::vector<std::vector<std::string>> rows;

    using Number = std::function<double(const TReaderFigures &)>;
    // The cells are the figure, ours, each peer's value, ours over each peer, the goal and the
    // verdict, with "n/a" for a missing reader. met is called only when ours is a number. A null
    // met leaves the verdict blank, as on the p50 rows.
    auto numeric = [&](const std::string &figure, const Number &value, int decimals, const std::string &goal,
                       const std::function<std::string(double)> &met) {
        std::vector<std::string> row = {figure};
        const double ours = Available(ours_) ? value(ours_) : std::nan("");
        row.push_back(Fixed(ours, decimals));
        for (const auto &p : peers_) row.push_back(Available(p) ? Fixed(value(p), decimals) : "n/a");
        for (const auto &p : peers_) row.push_back(Available(p) ? RatioText(ours, value(p)) : "n/a");
        row.push_back(goal);
        row.push_back(std::isnan(ours) ? "n/a" : met ? met(ours) : "");
        rows.push_back(row);
    };
    // After LeaveUnjudged, every verdict reads "not judged" whatever the figure.
    auto yes = [this](bool b) { return std::string(!judged_ ? "not judged" : b ? "yes" : "NO"); };

    numeric(
        "delivery latency p50, ms after the 21 ms interval", [](const auto &f) { return Percentile(f.latencyMs, 50); },
        3, "", nullptr);
    numeric(
        "delivery latency p99, ms after the 21 ms interval", [](const auto &f) { return Percentile(f.latencyMs, 99); },
        3, kDeliveryP99Goal.text, [&](double v) { return yes(kDeliveryP99Goal.Met(v)); });
    numeric(
        "stop during a pending read p50, ms", [](const auto &f) { return Percentile(f.stopPendingMs, 50); }, 3, "",
        nullptr);
    numeric(
        "stop during a pending read p99, ms", [](const auto &f) { return Percentile(f.stopPendingMs, 99); }, 3,
        kStopP99Goal.text, [&](double v) { return yes(kStopP99Goal.Met(v)); });
    numeric(
        "stop while the gauge streams p50, ms", [](const auto &f) { return Percentile(f.stopStreamingMs, 50); }, 3, "",
        nullptr);
    numeric(
        "stop while the gauge streams p99, ms", [](const auto &f) { return Percentile(f.stopStreamingMs, 99); }, 3,
        kStopP99Goal.text, [&](double v) { return yes(kStopP99Goal.Met(v)); });
    numeric(
        "CPU per 10,000 packets, s (user+sys)",
        [](const auto &f) {
            // Scales CPU seconds to 10,000 packets: 0.3 s over 60,000 packets gives 0.05. No
            // packets, or a negative time, gives NaN.
            return f.cpuPackets && f.cpuSeconds >= 0 ? f.cpuSeconds * 10000.0 / static_cast<double>(f.cpuPackets)
                                                     : std::nan("");
        },
        2, kCpuGoalText,
        [&](double) {
            // The verdict ignores its argument and checks peer by peer: ours must be at most a
            // fifth of each usable peer's figure, and a peer with no packets or no CPU time is
            // passed over. The division by ours_.cpuPackets is reached only when ours' figure was
            // a number, so that count is nonzero.
            bool met = true, any = false;
            for (const auto &p : peers_) {
                if (!Available(p) || !p.cpuPackets || p.cpuSeconds <= 0) continue;
                any = true;
                const double theirs = p.cpuSeconds * 10000.0 / static_cast<double>(p.cpuPackets);
                const double ours = ours_.cpuSeconds * 10000.0 / static_cast<double>(ours_.cpuPackets);
                met = met && ours <= theirs / kCpuPeerDivisor;
            }
            // With no usable peer there is nothing to compare against, so the verdict reads "n/a
            // (no peer)" rather than yes.
            return any ? yes(met) : std::string("n/a (no peer)");
        });
    numeric(
        "idle wake-ups in 10 s of silence (voluntary switches)",
        [](const auto &f) { return static_cast<double>(f.idleWakeups); }, 0, kIdleWakeupsGoal.text,
        [&](double v) { return yes(kIdleWakeupsGoal.Met(v)); });

    // A peer's cell gets " *" when its packets differ from the goal. The ratio columns hold "-",
    // and only ours gets a verdict.
    auto framing = [&](const std::string &figure, const std::function<std::string(const TReaderFigures &)> &cell,
                       const std::string &goal, bool (*exact)(const TReaderFigures &)) {
        std::vector<std::string> row = {figure, Cell(ours_, cell)};
        for (const auto &p : peers_)
            row.push_back(Cell(p, [&](const auto &f) { return cell(f) + (exact(f) ? "" : " *"); }));
        for (std::size_t i = 0; i < peers_.size(); ++i) row.push_back("-");
        row.push_back(goal);
        row.push_back(Available(ours_) ? yes(exact(ours_)) : "n/a");
        rows.push_back(row);
    };
    framing(
        "framing: 100-byte burst, packet sizes", [](const auto &f) { return Join(f.burstSizes); }, kBurstFramingGoal,
        BurstExact);
    framing("framing: two readings 50 ms apart", TwoCell, kTwoFramingGoal, TwoExact);
    // The row name takes its count from ours' readings, the number ManyExact compares against.
    framing("framing: " + std::to_string(ours_.latencyReadings) + " readings 100 ms apart", ManyCell, kManyFramingGoal,
            ManyExact);

    // A recorded reason replaces both the value and the verdict with "n/a". Both the peer columns
    // and the ratio columns are filled with "-".
    auto program = [&](const std::string &figure, const std::string &unavailable, double value, int decimals,
                       const std::string &goal, bool met) {
        std::vector<std::string> row = {figure, unavailable.empty() ? Fixed(value, decimals) : "n/a"};
        for (std::size_t i = 0; i < 2 * peers_.size(); ++i) row.push_back("-");
        row.push_back(goal);
        row.push_back(unavailable.empty() ? yes(met) : "n/a");
        rows.push_back(row);
    };
    // The start-up figure is the 50th percentile of the recorded start-up times, the median named
    // in the row.
    const double startup = Percentile(program_.startupMs, 50);
    program("start-up to the window shown, median of " + std::to_string(program_.startupMs.size()) + ", ms",
            program_.startupUnavailable, startup, 1, kStartupGoal.text, kStartupGoal.Met(startup));
    program("peak memory (VmHWM) through the 30-sample demo, MB", program_.memoryUnavailable, program_.peakRssMb, 1,
            kPeakMemoryGoal.text, kPeakMemoryGoal.Met(program_.peakRssMb));

    // Each column is as wide as its widest cell, header included. Indexing width by row cell works
    // because every row has the header's length.
    std::vector<std::size_t> width(header.size(), 0);
    for (std::size_t c = 0; c < header.size(); ++c) width[c] = header[c].size();
    for (const auto &row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    auto line = [&](const std::vector<std::string> &row) {
        std::string text = "| ";
        for (std::size_t c = 0; c < row.size(); ++c) {
            std::string cell = row[c];
            // The first column is padded on the right and the rest on the left, so names align
            // left and numbers right. Width is never below a cell's size, so no cell is cut.
            if (c == 0) cell.resize(width[c], ' ');
            else cell = std::string(width[c] - cell.size(), ' ') + cell;
            text += cell + " | ";
        }
        // Drops the space after the last "|".
        text.pop_back();
        out << text << "\n";
    };
    out << heading << "\n\n";
    line(header);
    std::string rule = "|";
    // Each run of dashes is two wider than its column, to span the spaces on either side of the
    // cell.
    for (std::size_t c = 0; c < header.size(); ++c) rule += std::string(width[c] + 2, '-') + "|";
    out << rule << "\n";
    for (const auto &row : rows) line(row);

    // Notes come in a fixed order. First come the reasons a peer, ours, start-up or memory is
    // missing. Then come the report's own notes, then the program's, then each reader's, ours
    // first.
    out << "\nNotes:\n";
    for (const auto &p : peers_)
        if (!Available(p)) out << "- " << p.name << ": n/a - " << p.unavailable << "\n";
    if (!Available(ours_)) out << "- " << ours_.name << ": n/a - " << ours_.unavailable << "\n";
    if (!program_.startupUnavailable.empty()) out << "- start-up: n/a - " << program_.startupUnavailable << "\n";
    if (!program_.memoryUnavailable.empty()) out << "- peak memory: n/a - " << program_.memoryUnavailable << "\n";
    for (const auto &n : notes_) out << "- " << n << "\n";
    for (const auto &n : program_.notes) out << "- " << n << "\n";
    for (const auto *f : [&] {
             std::vector<const TReaderFigures *> all = {&ours_};
             for (const auto &p : peers_) all.push_back(&p);
             return all;
         }())
        for (const auto &n : f->notes) out << "- " << f->name << ": " << n << "\n";
    out.flush();
}
