#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "Failure.h"

// How far the server has confirmed the records: per file, the byte offset
// after the last row it holds and that row's line. Kept in the records
// folder (database-progress), replaced whole and synced, and only ever
// written after the server's commit, so a crash leaves it behind the server,
// never ahead of it. It belongs to one database (its UUID): another database
// starts from the beginning.
class OutboxProgress {
public:
    struct Mark {
        std::uint64_t offset = 0;  // 0: nothing confirmed (the header is still ahead)
        long line = 0;             // the last line confirmed
    };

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
