/*
 * Reads and writes the per-stage baseline reviews held as CSV in the records folder. Load parses
 * each data row of baseline-reviews.csv and its numbered successors into a Review, reporting
 * malformed rows. Append formats one review as a row for CsvFile. Excluded and Accepted scan the
 * loaded list in file order.
 */
#include "BaselineReviews.h"

#include <fstream>
#include <sstream>

#include "CsvFile.h"
#include "CsvReader.h"

namespace {

// Plain digits only, at most 12 of them, so the result stays below 10¹²; empty text fails.
bool ParseNumber(std::string_view text, long &out) {
    if (text.empty() || text.size() > 12) return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

}  // namespace

const char *BaselineReviews::Header() { return "stage,part,action,reason,reviewed"; }

BaselineReviews BaselineReviews::Load(const std::filesystem::path &folder, std::vector<Failure> *problems) {
    BaselineReviews reviews;
    // As CsvFile writes them: baseline-reviews.csv, or -2 ... past a file with another header.
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? "baseline-reviews.csv" : "baseline-reviews-" + std::to_string(n) + ".csv";
        std::ifstream in(folder / name, std::ios::binary);
        // The first missing number ends the search.
        if (!in) break;
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        const std::string header = std::string(Header()) + "\n";
        // A file not starting with exactly this header is skipped, but later numbers are still
        // tried.
        if (text.compare(0, header.size(), header) != 0) continue;
        CsvReader reader(text);
        CsvReader::Record record;
        // This first record is the header.
        if (!reader.Next(record)) continue;
        while (reader.Next(record)) {
            long stage = 0, part = 0;
            const bool exclude = record.fields.size() == 5 && record.fields[2] == "exclude";
            const bool accept = record.fields.size() == 5 && record.fields[2] == "accept";
            // A row needs five fields, a known action and a stage ≥ 1; an exclude also needs a
            // part ≥ 1, and an accept an empty part field.
            if (!record.complete || !(exclude || accept) || !ParseNumber(record.fields[0], stage) || stage < 1 ||
                (exclude ? !ParseNumber(record.fields[1], part) || part < 1 : !record.fields[1].empty())) {
                if (problems) problems->push_back(Failure(Failure::Code::RowNotReview).At(name, record.line));
                continue;
            }
            reviews.reviews_.push_back({static_cast<int>(stage), part, exclude, CsvReader::Text(record.fields[3]),
                                        std::string(record.fields[4])});
        }
    }
    return reviews;
}

Failure BaselineReviews::Append(const std::filesystem::path &folder, const Review &review) {
    CsvFile file(folder, "baseline-reviews", Header());
    return file.Append(std::to_string(review.stage) + "," + (review.exclude ? std::to_string(review.part) : "") + "," +
                       (review.exclude ? "exclude" : "accept") + "," + CsvFile::Text(review.reason) + "," +
                       CsvFile::Quote(review.reviewed));
}

std::set<long> BaselineReviews::Excluded(int stage) const {
    std::set<long> parts;
    for (const Review &r : reviews_)
        if (r.stage == stage && r.exclude) parts.insert(r.part);
    return parts;
}

bool BaselineReviews::Accepted(int stage) const {
    bool accepted = false;
    for (const Review &r : reviews_)
        if (r.stage == stage) accepted = !r.exclude;
    return accepted;
}
