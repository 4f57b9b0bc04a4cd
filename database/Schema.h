#pragma once

#include <algorithm>
#include <string>

#include "RecordKinds.h"

// The tables on the server, made from the records' descriptions
// (RecordKinds): a table per kind of record, a column per column of its
// file. Values are exact (numeric), times timestamptz; every row carries its
// station's UUID, where it stood in the records (file and line, for
// tracing) and the hash of its values. A row is named by its kind's key
// (RecordKind::Key), never by its place: sending a row twice changes
// nothing, from whichever file; a row of a key the server holds with other
// contents is refused. Each version of the schema adds to the one before;
// an older database is brought up to date by Upgrade, in one transaction.
class Schema {
public:
    // Every table's file_number (1 for base.csv, 2 for base-2.csv ...),
    // kept by the server from the file's name, came with version 2.
    static constexpr int kFileNumberSince = 2;
    // Rows named by their keys, and their hashes, came with version 4.
    static constexpr int kRowKeysSince = 4;
    // Each thing's latest row flagged by the inserts, stages begun anew after
    // an archive told apart, and row hashes led by the row's time, came with
    // version 5.
    static constexpr int kLatestIndexSince = 5;
    // Each station its own role (station_roles), the hosts each station
    // sent from (station_hosts), and row-level security on every table the
    // stations insert into, came with version 5.
    static constexpr int kStationRolesSince = 5;
    static constexpr int kVersion = std::max(
        {RecordKinds::SchemaVersion(), kFileNumberSince, kRowKeysSince, kLatestIndexSince, kStationRolesSince});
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
    // A role the row-level security applies to (not the tables' owner)
    // claims the station's UUID ($1) for itself unless another role holds it.
    static std::string ClaimStationSql();
    // One row: 't' when the station's UUID ($1) belongs to another role, so
    // the server would refuse every row of it; the role's name.
    static std::string StationRefusedSql();
    // Records that the station ($1) sends from this host ($2) and answers
    // with another host that sent under its UUID within the last hour, if
    // any: host, address, when (UTC).
    static std::string HostSeenSql();
    static std::string OtherHostSql();

    // The sender's temporary table for a kind, shaped like the real one,
    // dropped at the commit.
    static std::string TemporaryTableSql(const RecordKind &kind);
    // The statement that moves the temporary table's rows into the real
    // one, answering with the count of rows the server did not hold.
    static std::string InsertSql(const RecordKind &kind);
    // The settings a row's hash is made under, for the transaction (SET LOCAL).
    static std::string HashSettings();
    // The hash of a row's values (an expression over the kind's columns).
    static std::string RowHash(const RecordKind &kind);
    // The columns a kind's rows are copied into, in the order the outbox writes them.
    static std::string Columns(const RecordKind &kind);
    // The server's type of a column ("numeric", "timestamptz" ...).
    static const char *Type(SqlType type);
};
