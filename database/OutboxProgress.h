#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "Failure.h"

// How far the server has confirmed the records: per file, the byte offset
// after the last row it holds, that row's line, where the row begins and a
// checksum of it, a checksum of everything confirmed, and which file it was
// (device and inode): a file replaced, edited or cut short under its mark
// is found out before anything is read past the mark. Kept in the records
// folder (database-progress), replaced whole and synced, and only ever
// written after the server's commit, so a crash leaves it behind the server,
// never ahead of it. It belongs to one database (its UUID): another database
// starts from the beginning.
class OutboxProgress {
public:
    struct Mark {
        std::uint64_t offset = 0;  // 0: nothing confirmed (the header is still ahead)
        long line = 0;             // the last line confirmed
        std::uint64_t device = 0, inode = 0;
        std::uint64_t rowStart = 0;  // where the last row confirmed begins
        std::uint64_t rowSum = 0;    // Checksum of its bytes, from rowStart to offset
        // Checksum of every byte before offset; 0: not known (a mark of an
        // older progress file), taken from the file at the next check.
        std::uint64_t prefixSum = 0;
    };

    // FNV-1a, 64 bits: a row edited, even by a byte, is told apart. Given
    // the sum of the bytes before, the sum of those and these.
    static constexpr std::uint64_t kChecksumStart = 14695981039346656037ull;
    static std::uint64_t Checksum(std::string_view bytes, std::uint64_t before = kChecksumStart);

    // Reads the folder's progress; missing or unreadable means nothing confirmed.
    static OutboxProgress Load(const std::filesystem::path &folder);
    // Writes and syncs it; why it could not (FileNotRegular, FileFailed).
    Failure Save(const std::filesystem::path &folder) const;

    const std::string &Database() const { return database_; }
    // Another database: forget every mark.
    void UseDatabase(const std::string &uuid);

    Mark Get(const std::string &file) const;
    void Set(const std::string &file, Mark mark) { marks_[file] = mark; }

    static const char *FileName() { return "database-progress"; }

private:
    std::string database_;
    std::map<std::string, Mark> marks_;
};
