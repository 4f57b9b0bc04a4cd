#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "OutboxProgress.h"
#include "RecordKind.h"

// The records as the server's outbox: the rows of every kind of record
// (RecordKinds: stages, stage limits, changes, parts, readings, each base.csv
// and its base-N.csv, every header version, then each
// studies/study-<n>.csv) past what the server has confirmed, in file order,
// made into COPY rows (text format) for the sender's temporary tables. A
// row whose values its columns do not allow (a line torn by a crash, a
// number out of range) is counted, named and skipped; a last line still
// without its end waits, since it may be being written. A file that no
// longer fits its mark (another file at its name, or this one changed under
// it) is said and read again from its start: the server names rows by their
// keys, so nothing is sent shifted or twice.
class Outbox {
public:
    struct Batch {
        const RecordKind *kind = nullptr;
        std::string file;
        std::string copy;               // one COPY line per row
        std::vector<long> lines;        // each row's line in the file
        OutboxProgress::Mark end;       // the file's mark once these are confirmed
        std::vector<Failure> problems;  // rows skipped
        std::size_t refused = 0;        // of lines: refused by the server (named in problems)
        std::size_t conflicts = 0;      // of refused: a key the server holds with other contents
        std::size_t held = 0;           // of lines: rows the server held already (sent before)
        // The file does not fit its mark (DatabaseFileReplaced,
        // DatabaseFileChanged): no rows, its mark goes back to its start.
        Failure notice;
        bool replaced = false;
    };

    struct Waiting {
        long stages = 0, parts = 0, readings = 0;  // stages: their limits, the changes and the studies too
        bool Any() const { return stages || parts || readings; }
    };

    Outbox(std::filesystem::path folder, std::string stationUuid, std::size_t readingsPerBatch,
           std::size_t partsPerBatch);

    // The next rows past the marks, from one file. False when nothing is
    // waiting. A batch of skipped rows only has no copy.
    bool Next(const OutboxProgress &progress, Batch &batch);
    // The rows still waiting past the marks: counted once, then only what
    // the files grew by, less what was confirmed.
    Waiting Count(const OutboxProgress &progress);
    void Confirmed(const Batch &batch);
    // Batches of at most these many rows from now on.
    void Limit(std::size_t readingsPerBatch, std::size_t partsPerBatch) {
        readingsPerBatch_ = readingsPerBatch;
        partsPerBatch_ = partsPerBatch;
    }

    // A COPY text field: backslash, tab, line ends escaped.
    static void AppendField(std::string &copy, std::string_view field);

private:
    struct Source {
        const RecordKind *kind;
        std::string file;
    };
    std::vector<Source> Sources() const;
    bool NextRows(const Source &source, const OutboxProgress &progress, std::size_t maxRows, Batch &batch, long *count);

    std::filesystem::path folder_;
    std::string uuid_;
    std::size_t readingsPerBatch_, partsPerBatch_;
    struct Tally {
        std::uint64_t countedTo = 0;
        long waiting = 0;
    };
    std::string countedFor_;  // the database the tallies are for
    std::map<std::string, Tally> tallies_;
    // Per file, the mark whose every byte was checked in this run, and their sum.
    struct Checked {
        std::uint64_t offset = 0, device = 0, inode = 0, sum = 0;
    };
    std::map<std::string, Checked> checked_;
};
