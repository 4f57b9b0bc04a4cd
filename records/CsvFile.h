#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Failure.h"

// One CSV file of the records, appended to one whole row at a time. Each
// append takes an exclusive flock, so two programs on one folder never
// interleave rows, and reaches the disk (fdatasync) before it returns: a
// crash at any moment leaves every earlier row intact. A row that could not
// be written whole is cut off again, so a later retry leaves no torn line.
class CsvFile {
public:
    // "parts" and its header line (without line end). Nothing is opened yet.
    CsvFile(std::filesystem::path folder, std::string baseName, std::string header);
    ~CsvFile();
    CsvFile(const CsvFile &) = delete;
    CsvFile &operator=(const CsvFile &) = delete;

    // Appends one row (a line without its end). Returns no failure, or
    // FileFailed with the file and the system's words ("/x/parts.csv", "No
    // space left on device").
    Failure Append(const std::string &row);

    // Makes the file (with its header) if it is missing, reads the last part
    // number and ends a torn last line; the same errors as Append. The file is
    // open only while a row goes out, so a folder that is remounted, moved or
    // made again is found afresh.
    Failure Check();

    // The file rows go to: base.csv, or base-2.csv, -3 ... when a file of
    // that name has another header, which is never written to.
    const std::filesystem::path &Path() const { return path_; }
    // Set once a file with another header was passed over (RecordsOtherHeader).
    const Failure &Notice() const { return notice_; }
    // Set once a torn last row was closed (RecordsRowMended with the file and
    // the line it begins on).
    const Failure &Mended() const { return mended_; }

    // The field that closes a torn row: every reader takes the row for torn
    // (RowTorn) and leaves it out, whatever its other fields hold.
    static constexpr const char *kTornMark = "#torn";
    // Where a file that does not end with a line end stops: inside a quoted
    // field or not, and the physical line (from 1) its last record begins
    // on. Read the way CsvReader reads, a block at a time.
    struct Tail {
        bool quoted = false;
        long line = 1;
    };
    static Tail TailOf(int fd, off_t size);
    // The largest number in the first column of the last rows; 0 for none.
    long LastNumber() const { return lastNumber_; }

    // The largest part number in the first field of the CSV records of a
    // file's tail; atStart: the tail is the whole file, header first. A
    // quoted field, line breaks and all, is one field: no text in one can
    // pass for a part number.
    static long LastNumberIn(std::string_view tail, bool atStart);
    // The largest part number in the tail of a file of ours: a regular file
    // (never a link followed, never a FIFO waited for) whose first line is
    // one of headers; 0 for any other.
    static long LastNumberOf(const std::filesystem::path &path, const std::vector<std::string> &headers);

    // A field as RFC 4180 wants it: quoted when it holds a comma, a quote or
    // a line end, with quotes doubled.
    static std::string Quote(const std::string &field);
    // A free-text field (an ID, a reading's text, a message, a device): a
    // spreadsheet would run one that begins with = + - @ a tab or a carriage
    // return, so it gets a leading ' (CsvReader::Text takes it off), then quoted.
    static std::string Text(const std::string &field);

private:
    Failure Open();
    // Under the lock: writes the header of a new file, or checks the header
    // of an old one (ours false when it is another's) and ends a torn last
    // line. 0, or the error code.
    int Prepare(bool &ours);
    Failure Fail(const std::string &what, int error);
    void Close();

    std::filesystem::path folder_;
    std::string baseName_;
    std::string header_;
    std::filesystem::path path_;
    Failure notice_;
    Failure mended_;
    long lastNumber_ = 0;
    bool tailRead_ = false;
    int fd_ = -1;
};
