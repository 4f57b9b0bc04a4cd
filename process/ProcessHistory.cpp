#include "ProcessHistory.h"

#include <algorithm>

#include "GaugeFacts.h"
#include "PartRecords.h"
#include "RecordKind.h"
#include "StudyMark.h"

namespace {

struct Row {
    ProcessPart part;
    int revision = 1;
    bool complete = false;
};

bool Scaled(std::string_view text, int decimals, long long &out) {
    if (text.empty()) {
        out = ProcessPart::kNotSet;
        return true;
    }
    return Gauge::ParseDecimal(text, decimals, out) && out >= 0;
}

}  // namespace

std::vector<ProcessPart> ProcessHistory::Load(const std::filesystem::path &folder, std::vector<Failure> *problems) {
    std::vector<Row> rows;
    // A row of a complete part is about 400 bytes: room for all at once.
    std::uintmax_t bytes = 0;
    for (const std::filesystem::path &file : PartRecords::Files(folder)) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error) bytes += size;
    }
    rows.reserve(static_cast<std::size_t>(bytes / 300));
    const std::vector<PartRecords::Skipped> skipped = PartRecords::Scan(folder, [&](const PartRecord &r) {
        // A gauge study's measurement is no part of the process.
        if (StudyMark::Is(r.id)) return;
        Row row;
        row.part.part = r.part;
        row.revision = r.revision;
        row.complete = r.complete;
        if (row.complete) {
            // A radius of the records is half a two-point diameter: the
            // largest and smallest radius give the largest and smallest diameter.
            long long radius = 0, largest = 0, smallest = 0;
            if (!Gauge::ParseDecimal(r.roundness, ProcessPart::kRoundnessDecimals, row.part.roundness) ||
                !Gauge::ParseDecimal(r.avgRadius, ProcessPart::kDiameterDecimals, radius) ||
                !Gauge::ParseDecimal(r.maxRadius, ProcessPart::kDiameterDecimals, largest) ||
                !Gauge::ParseDecimal(r.minRadius, ProcessPart::kDiameterDecimals, smallest) ||
                !Scaled(r.tolerance, ProcessPart::kRoundnessDecimals, row.part.tolerance) ||
                !Scaled(r.sizeMin, ProcessPart::kDiameterDecimals, row.part.sizeMin) ||
                !Scaled(r.sizeMax, ProcessPart::kDiameterDecimals, row.part.sizeMax)) {
                if (problems) problems->push_back(Failure(Failure::Code::RowNotFigure).At(std::string(r.file), r.line));
                return;
            }
            row.part.diameter = 2 * radius;
            row.part.diameterMax = 2 * largest;
            row.part.diameterMin = 2 * smallest;
        }
        rows.push_back(row);
    });
    if (problems)
        for (const PartRecords::Skipped &s : skipped) problems->push_back(s.problem);
    // Rows come in file order, mostly by part number already; a part's
    // latest revision is its highest, the later row on a tie.
    auto before = [](const Row &a, const Row &b) { return a.part.part < b.part.part; };
    if (!std::is_sorted(rows.begin(), rows.end(), before)) std::stable_sort(rows.begin(), rows.end(), before);
    std::vector<ProcessPart> parts;
    parts.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t latest = i, j = i + 1;
        for (; j < rows.size() && rows[j].part.part == rows[i].part.part; ++j)
            if (RecordKind::Replaces(rows[j].revision, rows[latest].revision)) latest = j;
        if (rows[latest].complete) parts.push_back(rows[latest].part);
        i = j;
    }
    return parts;
}
