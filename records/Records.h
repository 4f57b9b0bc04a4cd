#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CsvFile.h"
#include "FolderLock.h"
#include "PartRow.h"
#include "ChangeRow.h"
#include "ReadingRow.h"

// The records folder: readings.csv gets a row for every reading the window
// receives, parts.csv one for every part that was completed or left. A row
// that cannot be written now (folder not writable, disk full) is kept and
// tried again, in order, before the next one; nothing is dropped.
class Records {
public:
    // Takes the folder for this program first: while another station holds
    // it, nothing is read or written (Refused says why).
    explicit Records(std::filesystem::path folder);

    // Empty while this program holds the folder; else why it does not, in
    // words naming the holder ("/x is in use by another station: process 4711
    // (roundness)"), and no row is ever written.
    const Failure &Refused() const { return refused_; }

    static const char *ReadingsHeader();
    static const char *PartsHeader();
    // parts.csv as 1.1.0 wrote it: without revision, size limits, reasons
    // and signals. Readers take every header; rows are written with the last.
    static const char *PartsHeader110();
    // parts.csv of that header version (1: 1.1.0's, 2: without operator,
    // program version and gauge).
    static std::string PartsHeader(int version);

    // The largest part number in the records of ours in the folder (the tail
    // of every parts*.csv and readings*.csv with one of our headers, as read
    // at the start, and the files written since); 0 for new records.
    long LastPartNumber() const;

    void Add(const ReadingRow &row);
    void Add(const PartRow &row);
    // A change, in changes.csv, before the rows heard after it.
    void Add(const ChangeRow &row);
    // Tries the rows still waiting. True when none is left.
    bool Flush();

    // What kept the last row from the disk; none once all are out.
    const Failure &Error() const { return error_; }
    // Torn last rows closed at the start (RecordsRowMended), files passed
    // over for having another header.
    std::vector<Failure> Notices() const;
    // The rows still waiting, each with the file it belongs in.
    std::vector<std::string> Unwritten() const;

private:
    struct Pending {
        CsvFile *file;
        std::string row;
    };

    std::filesystem::path folder_;
    // The folder is taken before anything in it is read or written.
    bool TakeFolder();

    // The largest part number of every records file of ours in the folder.
    static long HighestPartIn(const std::filesystem::path &folder);

    Failure refused_;
    long highestAtStart_ = 0;
    std::unique_ptr<FolderLock> lock_;
    CsvFile readings_;
    CsvFile parts_;
    CsvFile changes_;
    std::deque<Pending> pending_;
    Failure error_;
};
