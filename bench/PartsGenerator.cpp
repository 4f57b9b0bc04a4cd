/*
 * Writes a synthetic parts.csv: the parts header, then one PartRow line for each part revision.
 * Centre, spread and noise all come from one mt19937 seeded by the caller, so the same seed and
 * count give the same file. The fixed fields are set once, and only part, revision and digits
 * change from row to row.
 */
#include "PartsGenerator.h"

#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "GaugeFacts.h"
#include "PartRow.h"
#include "Records.h"

namespace {
constexpr long kRevisedEvery = 500;
}

std::uintmax_t PartsGenerator::Write(const std::filesystem::path &folder, long parts, unsigned seed) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "parts.csv";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The 1 MiB buffer goes to the file stream so that the many short lines leave in large writes.
    std::vector<char> buffer(1 << 20);
    out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out << Records::PartsHeader() << '\n';

    std::mt19937 random(seed);
    std::weibull_distribution<double> roundnessSteps(1.8, 30.0);  // about 0.0015 mm
    std::uniform_int_distribution<int> noise(0, 3);
    std::binomial_distribution<int> wander(8, 0.5);  // 0 ... 8 steps, mostly 4
    PartRow row;
    row.id = "shaft";
    row.device = "/dev/ttyUSB0";
    row.complete = true;
    Failure error;
    Tolerance::Parse("0.00500", row.tolerance, error);
    row.sizeMinMm = "14.9100";
    row.sizeMaxMm = "14.9300";
    row.digits.resize(Gauge::kMaxSamples);
    for (long part = 1; part <= parts; ++part) {
        // Centre 14.9200, a few steps from part to part: a process in control,
        // whose signals are the few false alarms of a year.
        const int centre = 196 + wander(random);
        // A part whose number divides by kRevisedEvery gets two rows, revision 1 and revision 2,
        // each with its own spread. Part 1000 gets two rows; part 999 gets one.
        for (int revision = 1; revision <= (part % kRevisedEvery == 0 ? 2 : 1); ++revision) {
            const int spread = std::min(static_cast<int>(roundnessSteps(random)), 150);
            for (int i = 0; i < Gauge::kMaxSamples; ++i)
                row.digits[i] = centre - spread / 2 + (i == 0 ? 0 : i == 1 ? spread : noise(random) * spread / 3);
            row.part = part;
            row.revision = revision;
            row.started = "2026-03-02T08:00:00.000+01:00";
            row.finished = "2026-03-02T08:00:04.500+01:00";
            out << row.Line() << '\n';
        }
    }
    out.flush();
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
    out.close();
    // The size is read after close, so it counts every flushed byte.
    return std::filesystem::file_size(file);
}
