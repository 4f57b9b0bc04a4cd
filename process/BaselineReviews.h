#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Failure.h"

// The quality engineer's review of each stage's base (the parts its control
// limits come from), kept in the records folder as baseline-reviews.csv
// (stage,part,action,reason,reviewed), append-only like the other records:
//   exclude  the part leaves the base of its stage (both characteristics);
//            it stays on the charts and the next part takes its place;
//   accept   the base as it is now is kept, its signals seen (part empty).
// The latest row of a stage decides whether its base is accepted, so an
// exclusion after an acceptance asks for a review again.
class BaselineReviews {
public:
    struct Review {
        int stage = 1;
        long part = 0;  // 0 for an acceptance
        bool exclude = true;
        std::string reason;
        std::string reviewed;  // LocalTime::Iso
    };

    static const char *Header();
    // The reviews of the folder; rows that cannot be read are skipped and
    // said in `problems`.
    static BaselineReviews Load(const std::filesystem::path &folder, std::vector<Failure> *problems = nullptr);
    // Writes a review after the others: no failure, or what kept it from the disk.
    static Failure Append(const std::filesystem::path &folder, const Review &review);

    // Takes up a review written since the file was read.
    void Add(const Review &review) { reviews_.push_back(review); }

    const std::vector<Review> &All() const { return reviews_; }
    // The parts excluded from the base of a stage.
    std::set<long> Excluded(int stage) const;
    // Whether the latest review of the stage accepted its base.
    bool Accepted(int stage) const;

private:
    std::vector<Review> reviews_;
};
