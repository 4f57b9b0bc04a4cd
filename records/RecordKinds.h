#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "GaugeFacts.h"
#include "RecordKind.h"

// The kinds of record the station keeps in its records folder, described
// once: the writer, the readers and the server's schema are made from these.
namespace RecordKinds {

using C = RecordColumn;
inline constexpr long long kMaxLong = std::numeric_limits<std::int64_t>::max();
inline constexpr long long kMaxInt = std::numeric_limits<std::int32_t>::max();
// The most trials (or a type 1 study's placements) a gauge study has.
inline constexpr int kMaxStudyTrial = 1000;

// readings.csv: every reading the window received.
inline constexpr RecordColumn kReadingColumns[] = {
    C::Count("part", SqlType::BigInt, 0, kMaxLong).Required(),
    C::Time("time").Required(),
    C::Count("index", SqlType::Integer, 0, Gauge::kMaxSamples).Server("sample"),
    C::Count("angle_deg", SqlType::Integer, 0, 359),
    C::Text("text"),
    C::Decimal("diameter_mm", 6, 4),
    C::Word("status", "accepted|rejected|ignored|discarded").Required(),
    C::Text("message"),
};

// parts.csv: every part completed or left, in each revision. Header 1 is
// what 1.1.0 wrote; header 3 adds who measured it, with which program
// version, on which gauge.
inline constexpr RecordColumn kPartColumns[] = {
    C::Count("part", SqlType::BigInt, 0, kMaxLong).Required(),
    C::Text("id"),
    C::Time("started"),
    C::Time("finished"),
    C::Text("device"),
    C::Count("samples", SqlType::Integer, 0, Gauge::kMaxSamples).Required(),
    C::Flag("complete").Required(),
    C::Decimal("max_radius_mm", 6, 5),
    C::Decimal("min_radius_mm", 6, 5),
    C::Decimal("avg_radius_mm", 6, 7),
    C::Decimal("roundness_mm", 6, 5),
    C::Decimal("tolerance_mm", 6, 5),
    C::Word("verdict", "PASS|FAIL"),
    C::Decimal("d01", 6, 4),
    C::Decimal("d02", 6, 4),
    C::Decimal("d03", 6, 4),
    C::Decimal("d04", 6, 4),
    C::Decimal("d05", 6, 4),
    C::Decimal("d06", 6, 4),
    C::Decimal("d07", 6, 4),
    C::Decimal("d08", 6, 4),
    C::Decimal("d09", 6, 4),
    C::Decimal("d10", 6, 4),
    C::Decimal("d11", 6, 4),
    C::Decimal("d12", 6, 4),
    C::Decimal("d13", 6, 4),
    C::Decimal("d14", 6, 4),
    C::Decimal("d15", 6, 4),
    C::Decimal("d16", 6, 4),
    C::Decimal("d17", 6, 4),
    C::Decimal("d18", 6, 4),
    C::Decimal("d19", 6, 4),
    C::Decimal("d20", 6, 4),
    C::Decimal("d21", 6, 4),
    C::Decimal("d22", 6, 4),
    C::Decimal("d23", 6, 4),
    C::Decimal("d24", 6, 4),
    C::Decimal("d25", 6, 4),
    C::Decimal("d26", 6, 4),
    C::Decimal("d27", 6, 4),
    C::Decimal("d28", 6, 4),
    C::Decimal("d29", 6, 4),
    C::Decimal("d30", 6, 4),
    C::Decimal("ovality_mm", 6, 5),
    C::Count("dominant_upr", SqlType::Integer, 0, 1000),
    C::Count("revision", SqlType::Integer, 1, kMaxInt).Required().Since(2, 1, "1"),
    C::Decimal("size_min_mm", 6, 7).Since(2, 1),
    C::Decimal("size_max_mm", 6, 7).Since(2, 1),
    C::Text("reasons").Since(2, 1),
    C::Text("signals").Since(2, 1),
    C::Text("operator").Since(3, 3),
    C::Text("program_version").Since(3, 3),
    C::Text("gauge").Since(3, 3),
};
inline constexpr RecordKind::Index kPartIndexes[] = {
    {"parts_by_part", "station_uuid, part, revision"},
    {"parts_by_finished", "finished"},
};

// stages.csv: each new baseline of the control charts.
inline constexpr RecordColumn kStageColumns[] = {
    C::Count("stage", SqlType::Integer, 1, kMaxInt).Required(),
    C::Count("first_part", SqlType::BigInt, 0, kMaxLong).Required(),
    C::Time("started").Required(),
    C::Text("reason"),
};

// stage-limits.csv: a stage's control limits of one characteristic each
// time they change, from the first preliminary ones until they are frozen.
inline constexpr RecordColumn kStageLimitColumns[] = {
    C::Count("stage", SqlType::Integer, 1, kMaxInt).Required(),
    C::Word("characteristic", "roundness|diameter").Required(),
    C::Word("status", "preliminary|frozen").Required(),
    C::Word("method", "normal|weibull-quantile").Required(),
    C::Count("base_first_part", SqlType::BigInt, 0, kMaxLong).Required(),
    C::Count("base_last_part", SqlType::BigInt, 0, kMaxLong).Required(),
    C::Count("base_parts", SqlType::Integer, 1, kMaxInt).Required(),
    C::Decimal("cl_mm", 4, 24, true).Required(),
    C::Decimal("ucl_mm", 4, 24, true).Required(),
    C::Decimal("lcl_mm", 4, 24, true),
    C::Decimal("mr_bar_mm", 4, 24).Required(),
    C::Decimal("mr_ucl_mm", 4, 24).Required(),
    C::Decimal("sigma_within_mm", 4, 24).Required(),
    C::Time("computed").Required(),
};

// changes.csv: every change of what the parts are judged against or how
// they are recorded, logged before it takes effect; never rewritten.
inline constexpr RecordColumn kChangeColumns[] = {
    C::Time("time").Required(), C::Text("operator"),        C::Text("what").Required(), C::Text("old"), C::Text("new"),
    C::Text("reason"),          C::Text("program_version"),
};
inline constexpr RecordKind::Index kChangeIndexes[] = {
    {"changes_by_time", "time"},
};

// studies/study-<n>.csv: a gauge study's own file, one per study: its
// set-up row, then a row per trial measured and per trial taken back, in the
// order they happened. One kind with the three rows' columns together (the
// file's one header; `record` says which row it is), not a kind per row:
// a discard takes back the latest trial before it, so the rows' order is
// the study, and one table keeps it as the file does. A set-up row's part
// is the master's name (type 1) or the number of parts, its operator the
// operators' names (';' between), its trial the trials per part and operator.
inline constexpr RecordColumn kStudyColumns[] = {
    C::Word("record", "setup|trial|discard").Required(),
    C::Time("time").Required(),
    C::Count("study", SqlType::BigInt, 1, kMaxLong).Required(),
    C::Count("type", SqlType::Integer, 1, 3),
    C::Text("part"),
    C::Text("operator"),
    C::Count("trial", SqlType::Integer, 1, kMaxStudyTrial).Required(),
    C::Decimal("diameter", 6, 5).Server("diameter_mm"),
    C::Decimal("roundness", 6, 5).Server("roundness_mm"),
    C::Text("digits"),
    C::Decimal("reference_diameter", 6, 5).Server("reference_diameter_mm"),
    C::Decimal("reference_roundness", 6, 5).Server("reference_roundness_mm"),
    C::Decimal("tolerance_diameter", 6, 5).Server("tolerance_diameter_mm"),
    C::Decimal("tolerance_roundness", 6, 5).Server("tolerance_roundness_mm"),
    C::Decimal("alpha", 1, 6),
    C::Text("plan"),
};
inline constexpr RecordKind::Index kStudyIndexes[] = {
    {"study_rows_by_study", "station_uuid, study, line"},
};

// Each kind's key. A reading: its part, its time, its sample and what
// became of it, and what the gauge sent (two readings of one part in one
// millisecond differ in what they said or what became of them). A part: its
// number, when its first reading came (numbers start again at 1 when the
// files are archived) and its revision. A stage: its number and its start;
// a stage's limits: the stage, the characteristic and when they were
// computed; a change: its time, what changed, from what to what.
inline constexpr RecordKind kReadings = RecordKind{"readings", "readings", kReadingColumns, 1}.WithKey(
    "part, time, coalesce(sample, 0), status, md5(text)");
// Stage numbers start again at 1 when the files are archived: of one number the
// stage begun last counts, and a stage counts only while no stage of a lower
// number began after it; a stage's limits only while no stage of its number
// or lower began after they were computed.
inline constexpr RecordKind kParts =
    RecordKind{"parts", "parts", kPartColumns, 1, {"part, started", "revision", ""}, kPartIndexes}.WithKey(
        "part, coalesce(started, '-infinity'), revision");
inline constexpr RecordKind kStages =
    RecordKind{"stages",
               "stages",
               kStageColumns,
               1,
               {"stage", "started",
                "EXISTS (SELECT 1 FROM stages q WHERE q.station_uuid = p.station_uuid AND "
                "q.stage < p.stage AND q.started > p.started)"}}
        .WithKey("stage, started");
inline constexpr RecordKind kStageLimits = RecordKind{
    "stage-limits",
    "stage_limits",
    kStageLimitColumns,
    2,
    {"stage, characteristic", "computed",
     "EXISTS (SELECT 1 FROM stages q WHERE q.station_uuid = p.station_uuid AND q.stage <= p.stage AND "
     "q.started > p.computed)"}}.WithKey("stage, characteristic, computed");
inline constexpr RecordKind kChanges =
    RecordKind{"changes", "changes", kChangeColumns, 3, {}, kChangeIndexes}.WithKey("time, what, md5(old), md5(new)");
inline constexpr RecordKind kStudies =
    RecordKind{"study", "study_rows", kStudyColumns, 4, {}, kStudyIndexes}.OnePerFile("studies").TakesBack(
        {"record", "trial", "discard", "study, part, operator, trial", "study_trials"});

inline const RecordKind &Readings() { return kReadings; }
inline const RecordKind &Parts() { return kParts; }
inline const RecordKind &Stages() { return kStages; }
inline const RecordKind &StageLimits() { return kStageLimits; }
inline const RecordKind &Changes() { return kChanges; }
inline const RecordKind &Studies() { return kStudies; }

// All of them, in the order the server's outbox sends them.
const std::vector<const RecordKind *> &All();

// The schema version of the server's tables these kinds need: the highest
// any table or column was brought by.
constexpr int SchemaVersion() {
    int version = 1;
    for (const RecordKind *kind : {&kReadings, &kParts, &kStages, &kStageLimits, &kChanges, &kStudies}) {
        version = std::max(version, kind->Schema());
        for (const RecordColumn &column : kind->Columns()) version = std::max(version, column.schema);
    }
    return version;
}

}  // namespace RecordKinds
