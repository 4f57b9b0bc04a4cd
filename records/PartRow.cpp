#include "PartRow.h"

#include "CsvFile.h"
#include "PartFigures.h"

namespace {
constexpr int kColumns = 30;
}

PartVerdict PartRow::Judge(const Limits &limits) {
    tolerance = limits.Roundness();
    sizeMinMm = limits.SizeMinText();
    sizeMaxMm = limits.SizeMaxText();
    PartVerdict verdict(digits, complete, limits);
    reasons = verdict.Codes();
    return verdict;
}

Limits PartRow::RowLimits() const {
    std::optional<long long> smallest, largest;
    Limits limits;
    // Texts this row was given by Judge read back as they were; anything else is no limit.
    if (Limits::ReadSize(sizeMinMm, smallest) != Limits::Problem::None) smallest.reset();
    if (Limits::ReadSize(sizeMaxMm, largest) != Limits::Problem::None) largest.reset();
    if (!limits.Set(tolerance, smallest, largest)) limits.Set(tolerance, std::nullopt, std::nullopt);
    return limits;
}

std::string PartRow::Verdict() const { return PartVerdict(digits, complete, RowLimits()).Verdict(); }

std::string PartRow::Line() const {
    const PartFigures figures(digits);
    std::string line = std::to_string(part) + "," + CsvFile::Text(id) + "," + CsvFile::Quote(started) + "," +
                       CsvFile::Quote(finished) + "," + CsvFile::Text(device) + "," +
                       std::to_string(figures.Samples()) + "," + (complete ? "yes" : "no") + "," + figures.MaxRadius() +
                       "," + figures.MinRadius() + "," + figures.AverageRadius() + "," + figures.Roundness() + "," +
                       tolerance.Text() + "," + Verdict();
    for (int i = 0; i < kColumns; ++i) {
        line += ',';
        if (i < figures.Samples()) line += figures.Diameter(i);
    }
    return line + "," + ovalityMm + "," + dominantUpr + "," + std::to_string(revision) + "," + sizeMinMm + "," +
           sizeMaxMm + "," + reasons + "," + processSignals;
}
