#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Failure.h"
#include "RecordColumn.h"

// One kind of record (readings, parts, stages, studies ...), described once:
// its columns in the order the file holds them, the files it is kept in
// (base.csv, then base-2.csv, base-3.csv ... past a file of another header;
// or one file per thing, folder/base-<n>.csv), the headers it reads, the
// table the server keeps it in, which row is a thing's latest and which rows
// take back an earlier one. The writer, every reader and the server's schema
// are made from this; adding a column is one more RecordColumn at the end.
class RecordKind {
public:
    // An index the server keeps: its name and its columns (server names).
    struct Index {
        std::string_view name;
        std::string_view columns;
    };
    // Which row of several is the latest: of the rows with the same `key`
    // (server names), the one with the highest `rank`, and of those the one
    // written last. No key: every row stands on its own. The server flags
    // the latest rows of a ranked kind (kept by its inserts), so a query of
    // a few (a week's parts) finds them through an index of their own
    // columns without comparing them all. `unless`: the server's condition
    // on a latest row `p` that sets it aside all the same (a numbering
    // begun anew when the files were archived).
    struct Latest {
        std::string_view key;
        std::string_view rank;
        std::string_view unless;
    };
    // Rows that take back an earlier one: a row whose `column` is `undo`
    // takes back the latest row before it with the same `key` (server names)
    // whose `column` is `row` and that nothing took back yet. The server's
    // `view` holds the `row` rows that still count.
    struct TakeBack {
        std::string_view column, row, undo, key, view;
    };

    constexpr RecordKind(std::string_view base, std::string_view table, std::span<const RecordColumn> columns,
                         int schema, Latest latest = {}, std::span<const Index> indexes = {})
        : base_(base), table_(table), columns_(columns), schema_(schema), latest_(latest), indexes_(indexes) {}

    // The same kind kept in one file per thing: `folder`/base-<n>.csv, n
    // from 1 (a study's number), each file one thing from its first row.
    constexpr RecordKind OnePerFile(std::string_view folder) const {
        RecordKind kind = *this;
        kind.folder_ = folder;
        return kind;
    }
    constexpr RecordKind TakesBack(TakeBack rule) const {
        RecordKind kind = *this;
        kind.takeBack_ = rule;
        return kind;
    }
    // What names a row of the kind, whatever file or line it stands at: the
    // server's expressions after the station's UUID (a nullable column
    // wrapped in coalesce, free text in md5, so every part is set and
    // short). The server keeps one row per key; a row sent again with the
    // same contents changes nothing, one with other contents is refused and
    // named. A kind that names none is keyed by where its row stands.
    constexpr RecordKind WithKey(std::string_view key) const {
        RecordKind kind = *this;
        kind.key_ = key;
        return kind;
    }
    constexpr std::string_view Key() const { return key_.empty() ? std::string_view("file, line") : key_; }

    constexpr std::string_view Base() const { return base_; }
    // The folder of its files within the records folder; empty: the records folder.
    constexpr std::string_view Folder() const { return folder_; }
    const TakeBack &TakeBackRule() const { return takeBack_; }
    constexpr std::string_view Table() const { return table_; }
    constexpr std::span<const RecordColumn> Columns() const { return columns_; }
    // The schema version that brought the table.
    constexpr int Schema() const { return schema_; }
    const Latest &LatestRow() const { return latest_; }
    std::span<const Index> Indexes() const { return indexes_; }

    // The position of the column of that name; a name the kind has not is a
    // fault of the program, and ends it.
    std::size_t At(std::string_view name) const;
    const RecordColumn &Column(std::string_view name) const { return columns_[At(name)]; }

    // The header versions read: 1 to Versions(); rows are written with the last.
    int Versions() const;
    std::string Header(int version) const;
    std::string Header() const { return Header(Versions()); }
    // The version of a file's first line (without its end); 0: not ours.
    int VersionOf(std::string_view firstLine) const;
    // How many fields a row of that version has.
    std::size_t Fields(int version) const;

    // base.csv for 1, base-2.csv ...; for one file per thing
    // folder/base-1.csv, folder/base-2.csv ... (within the records folder).
    std::string FileName(long long number) const;
    // The number of one of the kind's file names (without the folder); 0 for another name.
    int FileNumber(std::string_view name) const;
    // The kind's files in the records folder (whatever they hold), in the order they are filled.
    std::vector<std::filesystem::path> Files(const std::filesystem::path &folder) const;

    // A row's line (without its end) from its values, one per column, each
    // written as its column is: free text guarded and quoted, times quoted
    // when they need it.
    std::string Line(const std::vector<std::string> &values) const;
    // What a row of a file of that version holds in the column: its field,
    // or what the older header's rows stand for.
    std::string_view Field(std::span<const std::string_view> fields, int version, std::size_t column) const;
    // A row read back from a file of that version: none when every value is
    // what its column allows; else the first that is not (RowBadValue with
    // its column and value) or a row of the wrong length (RowFieldCount),
    // without the file and line (Failure::At puts them in).
    Failure Problem(std::span<const std::string_view> fields, int version) const {
        return Problem(fields, version, 0, 0);
    }
    // The same, for a reader that has already checked the `count` columns
    // from `checked` on (the parts' diameters, checked as they were split).
    Failure Problem(std::span<const std::string_view> fields, int version, std::size_t checked,
                    std::size_t count) const;
    // Whether the value is what the column allows.
    static bool Valid(const RecordColumn &column, std::string_view value);

    // The latest-row rule for rows read in file order: whether a row of rank
    // `rank` replaces the one kept so far, of rank `kept`.
    static bool Replaces(long long rank, long long kept) { return rank >= kept; }

private:
    std::string_view base_, table_;
    std::span<const RecordColumn> columns_;
    int schema_;
    Latest latest_;
    std::span<const Index> indexes_;
    std::string_view folder_ = {};
    TakeBack takeBack_ = {};
    std::string_view key_;
};
