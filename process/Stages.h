#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Failure.h"

// The stages of the process, kept in the records folder as stages.csv
// (stage,first_part,started,reason), so a restart keeps them. A stage runs
// from its first part to the part before the next stage's; the history from
// before the program knew stages is stage 1, from the first part.
class Stages {
public:
    // The largest stage number: what an int and the database's integer hold.
    static constexpr int kLargestStage = 2'147'483'647;

    struct Stage {
        int number = 1;
        long firstPart = 1;
        std::string started;  // LocalTime::Iso; empty for the implicit stage 1
        std::string reason;
    };

    static const char *Header();

    // The stages of the folder; stage 1 starts at `firstPart` unless the file
    // names it. Rows that cannot be read are skipped and said in `problems`.
    static Stages Load(const std::filesystem::path &folder, long firstPart, std::vector<Failure> *problems = nullptr);
    // Writes a new stage, starting at `firstPart`, after the last one: no
    // failure, or what kept it from the disk.
    // notice: set when a file was passed over (RecordsNotRegular, RecordsOtherHeader).
    static Failure Add(const std::filesystem::path &folder, const Stage &stage, Failure *notice = nullptr);

    // Takes up a stage written since the file was read.
    void Add(const Stage &stage) { stages_.push_back(stage); }

    const std::vector<Stage> &All() const { return stages_; }
    const Stage &Last() const { return stages_.back(); }
    // The stage of that number, or none.
    const Stage *Find(int number) const;
    // The stage a part belongs to.
    const Stage &Of(long part) const;
    // The first part of the stage after `stage`, or none (-1) for the last.
    long EndOf(const Stage &stage) const;

private:
    std::vector<Stage> stages_;  // by first part; one at least
};
