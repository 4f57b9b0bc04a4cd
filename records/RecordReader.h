#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "RecordKind.h"

// Reads back every row of one kind of record in a records folder, in the
// order they were written (base.csv, base-2.csv ...); a file of another
// header is passed over, as the writer passes it over. Each file is read
// whole: for the small kinds (stages, stage limits). Only regular files are
// read, never through a link and never blocking on a FIFO.
class RecordReader {
public:
    // One good row; its views hold only during the call that hands it over.
    struct Row {
        const RecordKind *kind = nullptr;
        std::string_view file;
        long line = 0;
        int version = 0;
        std::span<const std::string_view> fields;
        // The value of the column of that name (free text unguarded).
        std::string operator()(std::string_view column) const;
    };
    using Visit = std::function<void(const Row &)>;

    // Hands every row whose values its columns allow to visit; the others
    // are left out and said in problems (RowBadValue "stages-2.csv" "3" "stage" "0", RowTorn ...).
    static void Scan(const RecordKind &kind, const std::filesystem::path &folder, const Visit &visit,
                     std::vector<Failure> *problems);
    // A regular file's text; empty for a missing, unreadable or other file.
    static std::string ReadFile(const std::filesystem::path &path);
};
