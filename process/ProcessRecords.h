#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "Failure.h"
#include "BaselineReviews.h"
#include "ProcessPart.h"
#include "Stages.h"

// A records folder as the process sees it: the complete parts (latest
// revisions, in part order) and the stages they fall into.
class ProcessRecords {
public:
    static ProcessRecords Load(const std::filesystem::path &folder);

    const std::filesystem::path &Folder() const { return folder_; }
    const std::vector<ProcessPart> &Parts() const { return parts_; }
    const Stages &StageList() const { return stages_; }
    // The complete parts of a stage, in part order.
    std::span<const ProcessPart> PartsOf(const Stages::Stage &stage) const;
    // A part completed (or completed again) since: in its place by number.
    void Add(const ProcessPart &part);
    // A stage begun since, as Stages::Add wrote it.
    void AddStage(const Stages::Stage &stage);
    // The reviews of the stages' bases, baseline-reviews.csv.
    const BaselineReviews &Reviews() const { return reviews_; }
    // A review written since, as BaselineReviews::Append wrote it.
    void AddReview(const BaselineReviews::Review &review) { reviews_.Add(review); }
    // Rows or stages that could not be read, in words.
    const std::vector<Failure> &Problems() const { return problems_; }

private:
    std::filesystem::path folder_;
    std::vector<ProcessPart> parts_;
    Stages stages_;
    BaselineReviews reviews_;
    std::vector<Failure> problems_;
};
