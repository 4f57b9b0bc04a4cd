#pragma once

#include <algorithm>
#include <string>

#include "RecordKinds.h"

// The tables on the server, made from the records' descriptions
// (RecordKinds): a table per kind of record, a column per column of its
// file. Values are exact (numeric), times timestamptz; every row carries its
// station's UUID and where it stands in the records (file and line), its
// unique key, so sending a row twice changes nothing. Each version of the
// schema adds to the one before; an older database is brought up to date by
// Upgrade, in one transaction.
class Schema {
public:
    // Every table's file_number (1 for base.csv, 2 for base-2.csv ...),
    // kept by the server from the file's name, came with version 2.
    static constexpr int kFileNumberSince = 2;
    static constexpr int kVersion = std::max(RecordKinds::SchemaVersion(), kFileNumberSince);
    // The advisory lock under which the tables are made or upgraded, one station at a time.
    static constexpr long long kLock = 7236051830542177;

    // The SQL that makes the tables of this version in an empty database
    // (what roundness --database-schema prints).
    static std::string Sql();
    // The statements that bring a database of version `from` (1 ...
    // kVersion - 1) to this version, without BEGIN and COMMIT; empty for a
    // version that needs none.
    static std::string Upgrade(int from);
    // The same as one transaction, with what it does in comments (what
    // roundness --database-schema --from N prints).
    static std::string UpgradeScript(int from);
    // The sender's own temporary tables, shaped like the real ones.
    static std::string TemporaryTablesSql();
    // The columns a kind's rows are copied into, in the order the outbox writes them.
    static std::string Columns(const RecordKind &kind);
    // The server's type of a column ("numeric", "timestamptz" ...).
    static const char *Type(SqlType type);
};
