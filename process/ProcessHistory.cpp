#include "ProcessHistory.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "GaugeFacts.h"
#include "HugePages.h"
#include "PartRecords.h"
#include "RecordKind.h"
#include "StudyMark.h"

namespace {

bool Scaled(std::string_view text, int decimals, long long &out) {
    if (text.empty()) {
        out = ProcessPart::kNotSet;
        return true;
    }
    return Gauge::ParseDecimal(text, decimals, out) && out >= 0;
}

}  // namespace

std::vector<ProcessPart> ProcessHistory::Load(const std::filesystem::path &folder, std::vector<Failure> *problems) {
    // Every row's part with its revision and whether it is complete, side by
    // side: the parts become the result in place, so a year of parts is held
    // once.
    std::vector<ProcessPart> parts;
    std::vector<int> revisions;
    std::vector<char> complete;
    // A row of a complete part is about 400 bytes: room for all at once.
    std::uintmax_t bytes = 0;
    for (const std::filesystem::path &file : PartRecords::Files(folder)) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error) bytes += size;
    }
    const std::size_t room = static_cast<std::size_t>(bytes / 300);
    parts.reserve(room);
    HugePages(parts.data(), parts.capacity() * sizeof(ProcessPart));
    revisions.reserve(room);
    complete.reserve(room);
    const std::vector<PartRecords::Skipped> skipped = PartRecords::Scan(folder, [&](const PartRecord &r) {
        // A gauge study's measurement is no part of the process.
        if (StudyMark::Is(r.id)) return;
        ProcessPart part;
        part.part = r.part;
        if (r.complete) {
            // A radius of the records is half a two-point diameter: the
            // largest and smallest radius give the largest and smallest diameter.
            long long radius = 0, largest = 0, smallest = 0;
            if (!Gauge::ParseDecimal(r.roundness, ProcessPart::kRoundnessDecimals, part.roundness) ||
                !Gauge::ParseDecimal(r.avgRadius, ProcessPart::kDiameterDecimals, radius) ||
                !Gauge::ParseDecimal(r.maxRadius, ProcessPart::kDiameterDecimals, largest) ||
                !Gauge::ParseDecimal(r.minRadius, ProcessPart::kDiameterDecimals, smallest) ||
                !Scaled(r.tolerance, ProcessPart::kRoundnessDecimals, part.tolerance) ||
                !Scaled(r.sizeMin, ProcessPart::kDiameterDecimals, part.sizeMin) ||
                !Scaled(r.sizeMax, ProcessPart::kDiameterDecimals, part.sizeMax)) {
                if (problems) problems->push_back(Failure(Failure::Code::RowNotFigure).At(std::string(r.file), r.line));
                return;
            }
            part.diameter = 2 * radius;
            part.diameterMax = 2 * largest;
            part.diameterMin = 2 * smallest;
        }
        parts.push_back(part);
        revisions.push_back(r.revision);
        complete.push_back(r.complete ? 1 : 0);
    });
    if (problems)
        for (const PartRecords::Skipped &s : skipped) problems->push_back(s.problem);
    // Rows come in file order, mostly by part number already; a part's
    // latest revision is its highest, the later row on a tie.
    auto before = [](const ProcessPart &a, const ProcessPart &b) { return a.part < b.part; };
    if (!std::is_sorted(parts.begin(), parts.end(), before)) {
        std::vector<std::size_t> order(parts.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return parts[a].part < parts[b].part; });
        std::vector<ProcessPart> sortedParts;
        std::vector<int> sortedRevisions;
        std::vector<char> sortedComplete;
        sortedParts.reserve(order.size());
        sortedRevisions.reserve(order.size());
        sortedComplete.reserve(order.size());
        for (const std::size_t i : order) {
            sortedParts.push_back(parts[i]);
            sortedRevisions.push_back(revisions[i]);
            sortedComplete.push_back(complete[i]);
        }
        parts = std::move(sortedParts);
        revisions = std::move(sortedRevisions);
        complete = std::move(sortedComplete);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < parts.size();) {
        std::size_t latest = i, j = i + 1;
        for (; j < parts.size() && parts[j].part == parts[i].part; ++j)
            if (RecordKind::Replaces(revisions[j], revisions[latest])) latest = j;
        if (complete[latest]) parts[kept++] = parts[latest];
        i = j;
    }
    parts.resize(kept);
    return parts;
}
