#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ChangeRow.h"
#include "Failure.h"

// The changes logged in a records folder (changes.csv, changes-2.csv ...),
// read back in the order they were written.
class ChangeHistory {
public:
    // Rows that cannot be read are left out and said in problems.
    static ChangeHistory Load(const std::filesystem::path &folder, std::vector<Failure> *problems = nullptr);

    const std::vector<ChangeRow> &All() const { return rows_; }
    // The last value logged for each `what` (its `new`); a word never logged
    // is not there.
    const std::map<std::string, std::string> &LastValues() const { return last_; }
    // The changes logged at or after `from` and before `until` (LocalTime::Iso
    // texts; an empty `until`: no end), in order. Times of one station
    // compare as text while its UTC offset stays the same.
    std::vector<ChangeRow> Between(const std::string &from, const std::string &until) const;

private:
    std::vector<ChangeRow> rows_;
    std::map<std::string, std::string> last_;
};
