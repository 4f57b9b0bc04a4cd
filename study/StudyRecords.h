#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CsvFile.h"
#include "Failure.h"
#include "StudyFile.h"

// A study's own CSV in the records folder, `studies/study-<n>.csv`: the
// set-up, then a row per trial and per discard, each appended whole and
// synced (CsvFile), never rewritten.
class StudyRecords {
public:
    // One above the largest study-<n>.csv in records/studies; 1 for none.
    static long NextNumber(const std::filesystem::path &records);

    StudyRecords(const std::filesystem::path &records, long study);

    long Study() const { return study_; }
    const std::filesystem::path &Path() const { return file_.Path(); }

    Failure Setup(const StudyFile::Setup &setup);
    Failure Trial(const std::string &time, const std::string &part, const std::string &op, int trial,
                  const std::vector<int> &digits);
    Failure Discard(const std::string &time, const std::string &part, const std::string &op, int trial);

private:
    long study_;
    CsvFile file_;
};
