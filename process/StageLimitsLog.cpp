/*
 * Keeps the latest row of each stage and characteristic from the stage-limits records, and appends
 * a new timestamped row only when a stage's freshly computed limits differ from it. The
 * constructor scans the existing files into latest_, stored without the time column, so later
 * comparisons ignore when a row was written. Rows builds a stage's rows from a StageAnalysis of
 * its base parts. Update compares those rows with latest_ and appends the ones that changed.
 * Decimal writes the figures the same way each time, so equal limits give equal strings.
 */
#include "StageLimitsLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "CsvFile.h"
#include "LocalTime.h"
#include "RecordKinds.h"
#include "RecordReader.h"
#include "StageAnalysis.h"

namespace {

const RecordKind &Kind() { return RecordKinds::StageLimits(); }

// A row's values but its time, which says only when it was written.
std::vector<std::string> WithoutTime(std::vector<std::string> values) {
    // Rows leaves this column empty, so clearing it here lets a stored row compare equal to a
    // freshly built one with the same limits.
    values[Kind().At("computed")].clear();
    return values;
}

}  // namespace

StageLimitsLog::StageLimitsLog(std::filesystem::path folder) : folder_(std::move(folder)) {
    const RecordKind &kind = Kind();
    RecordReader::Scan(
        kind, folder_,
        [&](const RecordReader::Row &row) {
            std::vector<std::string> values;
            for (const RecordColumn &c : kind.Columns()) values.push_back(row(c.name));
            // A later row for the same stage and characteristic overwrites the entry, so latest_
            // ends with the last row scanned.
            latest_[{std::stoi(row("stage")), row("characteristic")}] = WithoutTime(std::move(values));
        },
        nullptr);
}

std::string StageLimitsLog::Decimal(long double mm) {
    // NaN and infinities give an empty cell.
    if (!std::isfinite(mm)) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.12Lg", mm);
    std::string s = text;
    const std::size_t e = s.find('e');
    // %Lg uses exponent form for small or large values, e.g. 0.0000123456789012 prints as
    // "1.23456789012e-05".
    if (e == std::string::npos) return s;
    // d.ddd e±x written out: the same digits, the point moved.
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string mantissa = s.substr(0, e);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (const char c : mantissa)
        if (c != '.') digits += c;
    const std::size_t pointAt = mantissa.find('.') == std::string::npos ? mantissa.size() : mantissa.find('.');
    // For that example, the point sits after 1 digit of the mantissa and the exponent is -5, so
    // point is -4.
    const long point = static_cast<long>(pointAt) + exponent;
    std::string plain;
    // With point -4 the result is "0." followed by four zeros and then the digits "123456789012".
    if (point <= 0) plain = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (point >= static_cast<long>(digits.size()))
        plain = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    else
        plain =
            digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    return (negative ? "-" : "") + plain;
}

std::vector<std::vector<std::string>> StageLimitsLog::Rows(const ProcessRecords &records, const Stages::Stage &stage) {
    const RecordKind &kind = Kind();
    std::span<const ProcessPart> parts = records.PartsOf(stage);
    const std::set<long> excluded = records.Reviews().Excluded(stage.number);
    // The limits come from a stage's first parts not excluded: the rest cannot change them.
    parts = parts.first(std::min<std::size_t>(parts.size(), ChartLimits::kFrozenParts + excluded.size()));
    const StageAnalysis analysis(parts, excluded, records.Reviews().Accepted(stage.number));
    // The base: the first parts not excluded.
    std::vector<long> base;
    for (const ProcessPart &p : parts)
        if (!excluded.count(p.part)) base.push_back(p.part);
    std::vector<std::vector<std::string>> rows;
    for (const CharacteristicFigures *f : {&analysis.Roundness(), &analysis.Diameter()}) {
        if (!f->limits) continue;
        const ChartLimits &l = *f->limits;
        std::vector<std::string> values(kind.Columns().size());
        const auto set = [&](std::string_view column, std::string value) {
            values[kind.At(column)] = std::move(value);
        };
        set("stage", std::to_string(stage.number));
        set("characteristic", Key(f->characteristic));
        set("status", l.preliminary ? "preliminary" : "frozen");
        // A row is written only when the base holds l.n parts, which keeps base[l.n - 1] in range;
        // otherwise this characteristic gets no row.
        if (l.n < 1 || static_cast<std::size_t>(l.n) > base.size()) continue;
        set("method", l.MethodName());
        set("base_first_part", std::to_string(base.front()));
        set("base_last_part", std::to_string(base[static_cast<std::size_t>(l.n) - 1]));
        set("base_parts", std::to_string(l.n));
        set("cl_mm", Decimal(l.cl));
        set("ucl_mm", Decimal(l.ucl));
        set("lcl_mm", l.hasLcl ? Decimal(l.lcl) : std::string());
        set("mr_bar_mm", Decimal(l.mrBar));
        set("mr_ucl_mm", Decimal(l.mrUcl));
        set("sigma_within_mm", Decimal(l.sigmaWithin));
        rows.push_back(std::move(values));
    }
    return rows;
}

Failure StageLimitsLog::Update(const ProcessRecords &records, const Stages::Stage &stage) {
    const RecordKind &kind = Kind();
    // Frozen limits stay as they are while parts come: not computed again
    // at every part (a review of the base is taken up at the next start).
    const auto frozen = [&](const char *characteristic) {
        const auto kept = latest_.find({stage.number, characteristic});
        return kept != latest_.end() && kept->second[kind.At("status")] == "frozen";
    };
    // When both characteristics are frozen, no analysis is run at all.
    if (frozen("roundness") && frozen("diameter")) return {};
    for (std::vector<std::string> &values : Rows(records, stage)) {
        const std::pair<int, std::string> key{stage.number, values[kind.At("characteristic")]};
        const auto kept = latest_.find(key);
        if (kept != latest_.end() && kept->second == values) continue;
        std::vector<std::string> row = values;
        // Only the written row carries the time, and latest_ keeps the values without it.
        row[kind.At("computed")] = LocalTime::Now();
        CsvFile file(folder_, std::string(kind.Base()), kind.Header());
        // On a failure latest_ keeps its old entry, so the next Update writes this row again.
        if (Failure failed = file.Append(kind.Line(row))) return failed;
        latest_[key] = std::move(values);
    }
    return {};
}

Failure StageLimitsLog::Update(const ProcessRecords &records) {
    Failure first;
    for (const Stages::Stage &stage : records.StageList().All())
        if (Failure failed = Update(records, stage); failed && !first) first = failed;
    return first;
}
