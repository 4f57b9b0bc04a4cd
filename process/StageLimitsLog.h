#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Failure.h"
#include "ProcessRecords.h"

// The control limits of each stage kept in the records folder
// (stage-limits.csv), so the factory's database draws the station's own
// limits: a row for each characteristic of a stage each time its limits,
// as the process report computes them from the records, change; from the
// first preliminary ones until they are frozen. Records are append-only: a
// change is a new row, and the latest row of a stage is its limits.
class StageLimitsLog {
public:
    // Takes up what the folder's stage-limits files hold.
    explicit StageLimitsLog(std::filesystem::path folder);

    // Writes a row for each characteristic of each stage (or of that one
    // stage) whose limits differ from its latest row: no failure, or what
    // kept a row from the disk (it is tried again at the next update).
    Failure Update(const ProcessRecords &records);
    Failure Update(const ProcessRecords &records, const Stages::Stage &stage);

    // The rows of a stage's limits as they would be written (without their time).
    static std::vector<std::vector<std::string>> Rows(const ProcessRecords &records, const Stages::Stage &stage);
    // A figure in mm as a plain decimal of the same 12 significant digits
    // the process report's JSON gives ("0.0000123456789012", never "1.2e-05").
    static std::string Decimal(long double mm);

private:
    std::filesystem::path folder_;
    // The latest row of each (stage, characteristic), without its time.
    std::map<std::pair<int, std::string>, std::vector<std::string>> latest_;
};
