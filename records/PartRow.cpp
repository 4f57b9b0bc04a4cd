/*
 * Turns a measured part into its parts.csv line. Judge stores the limits' texts and the failure
 * codes in the row, RowLimits rebuilds Limits from those stored texts, Verdict judges the digits
 * again against them, and Line fills each column by name through the parts record kind. Line never
 * takes limits of its own: until Judge has run, the tolerance, size and reasons columns hold only
 * their defaults.
 */
#include "PartRow.h"

#include "GaugeFacts.h"
#include "PartFigures.h"
#include "RecordKinds.h"

// The limits are copied in before the verdict is made, so RowLimits, and through it Verdict and
// Line, later judge against the same limits this verdict used.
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
    // If Set refuses the pair of sizes, the row falls back to the tolerance alone, so a row with
    // unusable size texts still keeps its roundness limit.
    if (!limits.Set(tolerance, smallest, largest)) limits.Set(tolerance, std::nullopt, std::nullopt);
    return limits;
}

std::string PartRow::Verdict() const { return PartVerdict(digits, complete, RowLimits()).Verdict(); }

std::string PartRow::Line() const {
    const RecordKind &kind = RecordKinds::Parts();
    const PartFigures figures(digits);
    std::vector<std::string> values(kind.Columns().size());
    // Each value goes to the index the parts kind gives for its column name. At aborts on a name
    // the kind lacks, and any column never set is written empty.
    const auto set = [&](std::string_view column, std::string value) { values[kind.At(column)] = std::move(value); };
    set("part", std::to_string(part));
    set("id", id);
    set("started", started);
    set("finished", finished);
    set("device", device);
    set("samples", std::to_string(figures.Samples()));
    set("complete", complete ? "yes" : "no");
    set("max_radius_mm", figures.MaxRadius());
    set("min_radius_mm", figures.MinRadius());
    set("avg_radius_mm", figures.AverageRadius());
    set("roundness_mm", figures.Roundness());
    set("tolerance_mm", tolerance.Text());
    set("verdict", Verdict());
    // Also bounded by kMaxSamples, so extra digits never name a column past the last diameter
    // column; the diameter columns past the sample count stay empty.
    for (int i = 0; i < figures.Samples() && i < Gauge::kMaxSamples; ++i) set(DiameterColumn(i), figures.Diameter(i));
    set("ovality_mm", ovalityMm);
    set("dominant_upr", dominantUpr);
    set("revision", std::to_string(revision));
    set("size_min_mm", sizeMinMm);
    set("size_max_mm", sizeMaxMm);
    set("reasons", reasons);
    set("signals", processSignals);
    set("operator", operatorId);
    set("program_version", programVersion);
    set("gauge", gauge);
    return kind.Line(values);
}

std::string PartRow::DiameterColumn(int sample) {
    const int n = sample + 1;
    // Two zero-padded digits of the 1-based number: sample 0 gives n = 1 and "d01", sample 29
    // gives n = 30 and "d30".
    return std::string("d") + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10);
}
