/*
 * Loads a records folder's parts, stages and reviews, gathering every unreadable row in one
 * problem list. Add keeps the parts sorted by number as more complete, and PartsOf cuts a stage's
 * parts out of them by binary search.
 */
#include "ProcessRecords.h"

#include <algorithm>

#include "ProcessHistory.h"

ProcessRecords ProcessRecords::Load(const std::filesystem::path &folder) {
    ProcessRecords records;
    records.folder_ = folder;
    records.parts_ = ProcessHistory::Load(folder, &records.problems_);
    records.stages_ =
        Stages::Load(folder, records.parts_.empty() ? 1 : records.parts_.front().part, &records.problems_);
    records.reviews_ = BaselineReviews::Load(folder, &records.problems_);
    return records;
}

void ProcessRecords::Add(const ProcessPart &part) {
    const auto at = std::lower_bound(parts_.begin(), parts_.end(), part.part,
                                     [](const ProcessPart &p, long number) { return p.part < number; });
    // A part with the same number replaces the old one, so each number is held once.
    if (at != parts_.end() && at->part == part.part) *at = part;
    else parts_.insert(at, part);
}

void ProcessRecords::AddStage(const Stages::Stage &stage) { stages_.Add(stage); }

std::span<const ProcessPart> ProcessRecords::PartsOf(const Stages::Stage &stage) const {
    const long end = stages_.EndOf(stage);
    auto first = std::lower_bound(parts_.begin(), parts_.end(), stage.firstPart,
                                  [](const ProcessPart &p, long part) { return p.part < part; });
    // An end below 0 means the stage has no end, so it runs to the last part.
    auto last = end < 0 ? parts_.end()
                        : std::lower_bound(first, parts_.end(), end,
                                           [](const ProcessPart &p, long part) { return p.part < part; });
    // Stage 1 also holds any part numbered before its first part.
    if (stage.number == stages_.All().front().number) first = parts_.begin();
    // When a stage's first part lies past its end, the stage has no parts.
    if (last < first) return {};
    return {first, last};
}
