/*
 * Follows the current stage's parts in part order in four aligned vectors and checks each new part
 * against the run rules. Add places the part through Insert. For each monitored characteristic it
 * recomputes the limits only when their base changed, notes the base points to review when the
 * part completes the base, and returns the rules that fire at the part. NewStage empties the
 * vectors, and parts numbered before its first part are refused from then on.
 */
#include "ProcessMonitor.h"

#include <algorithm>

#include "ChartLimits.h"
#include "ProcessRecords.h"
#include "StageAnalysis.h"

ProcessMonitor::ProcessMonitor(const ProcessRecords &records) {
    const Stages::Stage &last = records.StageList().Last();
    stage_ = last.number;
    firstPart_ = last.firstPart;
    // A part is flagged as excluded from the base only by the reviews of this stage.
    const std::set<long> excluded = records.Reviews().Excluded(last.number);
    for (const ProcessPart &p : records.PartsOf(last)) {
        excluded_.push_back(excluded.count(p.part) > 0);
        parts_.push_back(p.part);
        roundness_.push_back(static_cast<long double>(p.roundness));
        diameter_.push_back(static_cast<long double>(p.diameter));
    }
}

void ProcessMonitor::NewStage(int number, long firstPart) {
    stage_ = number;
    firstPart_ = firstPart;
    parts_.clear();
    excluded_.clear();
    roundness_.clear();
    diameter_.clear();
}

std::optional<std::size_t> ProcessMonitor::Insert(const ProcessPart &part) {
    // Nothing is stored and no rule is checked for a part before the stage.
    if (part.part < firstPart_) return std::nullopt;  // a revision of a part of an earlier stage
    // A binary search keeps parts_ sorted, and the same index is used in all four vectors so they
    // stay aligned.
    const auto at = std::lower_bound(parts_.begin(), parts_.end(), part.part);
    const std::size_t i = static_cast<std::size_t>(at - parts_.begin());
    // A revision replaces the values but keeps the part's exclusion flag.
    if (at != parts_.end() && *at == part.part) {
        roundness_[i] = static_cast<long double>(part.roundness);
        diameter_[i] = static_cast<long double>(part.diameter);
    } else {
        excluded_.insert(excluded_.begin() + static_cast<std::ptrdiff_t>(i), false);
        parts_.insert(at, part.part);
        roundness_.insert(roundness_.begin() + static_cast<std::ptrdiff_t>(i),
                          static_cast<long double>(part.roundness));
        diameter_.insert(diameter_.begin() + static_cast<std::ptrdiff_t>(i), static_cast<long double>(part.diameter));
    }
    return i;
}

std::vector<ProcessMonitor::Signal> ProcessMonitor::Add(const ProcessPart &part) {
    const std::optional<std::size_t> at = Insert(part);
    if (!at) return {};
    const std::size_t i = *at;
    std::vector<Signal> fired;
    // Cleared only after the part is taken, so a refused part leaves the last review as it was.
    toReview_.clear();
    for (const Characteristic c : kMonitoredCharacteristics) {
        const CharacteristicFacts facts = Facts(c);
        const std::vector<long double> &values = c == Characteristic::Roundness ? roundness_ : diameter_;
        Cached &cached = c == Characteristic::Roundness ? roundnessLimits_ : diameterLimits_;
        // The base and the parts excluded before its end.
        std::size_t end = 0;
        // end runs until kFrozenParts parts that are not excluded have been taken, so each
        // excluded part inside the base moves end one further.
        for (int taken = 0; end < values.size() && taken < ChartLimits::kFrozenParts; ++end)
            if (!excluded_[end]) ++taken;
        // The limits are computed again when the base is still short, or when the cached values or
        // exclusions no longer equal the base's; otherwise the cached limits are used.
        if (end < ChartLimits::kMinimumParts || cached.values.size() != end ||
            !std::equal(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(end), cached.values.begin()) ||
            !std::equal(excluded_.begin(), excluded_.begin() + static_cast<std::ptrdiff_t>(end),
                        cached.excluded.begin())) {
            cached.values.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(end));
            cached.excluded.assign(excluded_.begin(), excluded_.begin() + static_cast<std::ptrdiff_t>(end));
            cached.limits = StageAnalysis::Limits(cached.values, c, cached.excluded);
        }
        const std::optional<ChartLimits> &limits = cached.limits;
        // The base is reviewed only at the part whose index is the base's last, i + 1 == end.
        if (limits && limits->Frozen() && i + 1 == static_cast<std::size_t>(limits->end)) {
            const auto points = StageAnalysis::BaseSignals(values, parts_, excluded_, *limits).size();
            if (points > 0) toReview_.push_back({c, static_cast<int>(points)});
        }
        // Only against frozen limits, at the parts after those they come from.
        if (!limits || !limits->Frozen() || i < static_cast<std::size_t>(limits->end)) continue;
        for (const RunRules::Hit &hit : RunRules::At(values, i, *limits, facts.boundedAtZero))
            fired.push_back({c, hit});
    }
    return fired;
}

std::string ProcessMonitor::Column(const std::vector<Signal> &fired) {
    std::string column;
    // Appended, not concatenated: GCC 12 misreads the concatenation at -O3
    // as an overlapping copy (GCC bug 105329).
    for (const Signal &s : fired) {
        if (!column.empty()) column += ';';
        column += Facts(s.characteristic).key;
        column += ':';
        column += RunRules::Name(s.hit.rule);
    }
    return column;
}
