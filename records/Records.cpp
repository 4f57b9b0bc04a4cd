/*
 * Keeps the records folder for one program. The constructor takes the folder's lock, opens
 * readings, parts and changes files, and notes the highest part number already there. Each Add
 * queues its row and calls Flush, which writes the queue front first. Flush stops at the first
 * failure, so rows reach the disk in the order they were added. Nothing is written until
 * TakeFolder has succeeded.
 */
#include "Records.h"

#include <algorithm>
#include <string>

#include "RecordKinds.h"

Records::Records(std::filesystem::path folder)
    : folder_(std::move(folder)),
      readings_(folder_, std::string(RecordKinds::Readings().Base()), ReadingsHeader()),
      parts_(folder_, std::string(RecordKinds::Parts().Base()), PartsHeader()),
      changes_(folder_, std::string(RecordKinds::Changes().Base()), RecordKinds::Changes().Header()) {
    // Without the lock, nothing is checked or read, and highestAtStart_ stays 0.
    if (!TakeFolder()) return;
    // Opened now, so the part numbers go on from the last start and a
    // problem with the folder shows before the first reading.
    for (CsvFile *file : {&readings_, &parts_})
        if (Failure e = file->Check(); e && !error_) error_ = e;
    // The files written now may not be the ones that hold the last part: a
    // parts.csv of another version beside parts-2.csv, readings.csv removed.
    highestAtStart_ = HighestPartIn(folder_);
}

long Records::HighestPartIn(const std::filesystem::path &folder) {
    const std::vector<std::string> readings{ReadingsHeader()};
    // Every header parts.csv was ever written with.
    std::vector<std::string> parts;
    // Every header version from 1 to Versions() is gathered, so a parts file still in an older
    // header counts too.
    for (int version = 1; version <= RecordKinds::Parts().Versions(); ++version)
        parts.push_back(RecordKinds::Parts().Header(version));
    long highest = 0;
    std::error_code error;
    // The error_code form leaves an unlistable folder at 0 instead of throwing.
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only names ending in .csv count: "parts-2.csv" is read, "parts.bak" is not.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".csv") != 0) continue;
        if (name.starts_with("parts")) highest = std::max(highest, CsvFile::LastNumberOf(entry.path(), parts));
        else if (name.starts_with("readings"))
            highest = std::max(highest, CsvFile::LastNumberOf(entry.path(), readings));
    }
    return highest;
}

bool Records::TakeFolder() {
    if (lock_) return true;
    // A refusal for a busy folder sticks: every later call fails with the same reason and tries no
    // more.
    if (refused_) {
        error_ = refused_;
        return false;
    }
    bool busy = false;
    Failure error;
    lock_ = FolderLock::Take(folder_, error, busy);
    if (lock_) return true;
    // Another station keeps it for good; a folder that cannot be made now
    // may be there later.
    if (busy) refused_ = error;
    error_ = error;
    return false;
}

const char *Records::ReadingsHeader() {
    // The string is static, so the returned pointer stays valid for the whole run.
    static const std::string header = RecordKinds::Readings().Header();
    return header.c_str();
}

const char *Records::PartsHeader() {
    static const std::string header = RecordKinds::Parts().Header();
    return header.c_str();
}

std::string Records::PartsHeader(int version) { return RecordKinds::Parts().Header(version); }

const char *Records::PartsHeader110() {
    static const std::string header = RecordKinds::Parts().Header(1);
    return header.c_str();
}

long Records::LastPartNumber() const {
    // Files written since the start can only raise the number; with 120 found at the start and
    // nothing new, the result is 120.
    return std::max({highestAtStart_, readings_.LastNumber(), parts_.LastNumber()});
}

void Records::Add(const ReadingRow &row) {
    pending_.push_back({&readings_, row.Line()});
    Flush();
}

void Records::Add(const PartRow &row) {
    pending_.push_back({&parts_, row.Line()});
    Flush();
}

void Records::Add(const ChangeRow &row) {
    pending_.push_back({&changes_, row.Line()});
    Flush();
}

bool Records::Flush() {
    // Without the folder, the result is true only when nothing waits.
    if (!TakeFolder()) return pending_.empty();
    while (!pending_.empty()) {
        Failure e = pending_.front().file->Append(pending_.front().row);
        // The failed row stays at the front, and later rows wait behind it so none overtakes it.
        if (e) {
            error_ = e;
            return false;
        }
        pending_.pop_front();
    }
    // error_ is cleared only once every waiting row is out.
    error_ = {};
    return true;
}

std::vector<Failure> Records::Notices() const {
    std::vector<Failure> notices;
    for (const CsvFile *file : {&readings_, &parts_, &changes_}) {
        if (file->Mended()) notices.push_back(file->Mended());
        if (file->Notice()) notices.push_back(file->Notice());
    }
    return notices;
}

std::vector<std::string> Records::Unwritten() const {
    std::vector<std::string> rows;
    // Each entry is the target file's path, then ": ", then the row's line.
    for (const Pending &p : pending_) rows.push_back(p.file->Path().string() + ": " + p.row);
    return rows;
}
