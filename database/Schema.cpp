#include "Schema.h"

namespace {

constexpr const char *kFileNumber =
    "file_number integer GENERATED ALWAYS AS (coalesce(substring(file from '-([0-9]+)[.]csv$')::integer, 1)) STORED";

std::string S(std::string_view text) { return std::string(text); }

// A column as CREATE TABLE or ADD COLUMN names it. A column added to a table
// that holds rows gives those rows what a file of an older header means.
std::string ColumnSql(const RecordColumn &c, bool added) {
    std::string sql = S(c.SqlName()) + " " + Schema::Type(c.type);
    const bool text = c.type == SqlType::Text;
    if (added && text) sql += " NOT NULL DEFAULT ''";
    else if (added && c.required && !c.absent.empty()) sql += " NOT NULL DEFAULT " + S(c.absent);
    else if (!added && (text || c.required)) sql += " NOT NULL";
    return sql;
}

std::string CreateTable(const RecordKind &kind) {
    std::string sql = "-- One row per row of " + kind.FileName(1) + " (and " + kind.FileName(2) + " ...).\n";
    sql += "CREATE TABLE " + S(kind.Table()) +
           " (\n"
           "    station_uuid uuid NOT NULL,\n"
           "    file text COLLATE \"C\" NOT NULL,\n"
           "    line bigint NOT NULL,\n"
           "    " +
           kFileNumber + ",\n";
    for (const RecordColumn &c : kind.Columns()) sql += "    " + ColumnSql(c, false) + ",\n";
    sql += "    PRIMARY KEY (station_uuid, file, line)\n);\n";
    for (const RecordKind::Index &index : kind.Indexes())
        sql += "CREATE INDEX " + S(index.name) + " ON " + S(kind.Table()) + " (" + S(index.columns) + ");\n";
    return sql;
}

// Each kind whose rows take back earlier ones gets a view of the rows that
// still count. Of one key's rows in the order written, each row counts +1
// and each taking back -1: a row stands unless the running sum after it
// falls below its own (some later taking back reached it).
std::string TakeBackViews() {
    std::string sql;
    for (const RecordKind *kind : RecordKinds::All()) {
        const RecordKind::TakeBack &rule = kind->TakeBackRule();
        if (rule.view.empty()) continue;
        std::string columns = "station_uuid, file, line, file_number";
        for (const RecordColumn &c : kind->Columns()) columns += ", " + S(c.SqlName());
        const std::string column = S(rule.column), row = "'" + S(rule.row) + "'", undo = "'" + S(rule.undo) + "'";
        const std::string window = "PARTITION BY station_uuid, " + S(rule.key) + " ORDER BY file_number, line";
        sql += "-- The rows of " + S(kind->Table()) + " with " + column + " " + row + " that no later " + undo +
               " of the same " + S(rule.key) + " took back.\n";
        sql += "CREATE VIEW " + S(rule.view) + " AS\nSELECT " + columns + "\nFROM (\n    SELECT *, min(level) OVER (" +
               window + " ROWS BETWEEN 1 FOLLOWING AND UNBOUNDED FOLLOWING) AS lowest_after\n    FROM (\n" +
               "        SELECT *, sum(CASE WHEN " + column + " = " + row + " THEN 1 ELSE -1 END) OVER (" + window +
               ") AS level\n        FROM " + S(kind->Table()) + "\n        WHERE " + column + " IN (" + row + ", " +
               undo + ")\n    ) counted\n) ordered\nWHERE " + column + " = " + row +
               " AND (lowest_after IS NULL OR lowest_after >= level);\n";
    }
    return sql;
}

// Each kind with a latest-row rule gets its <table>_latest view; the
// stations theirs under the name they sent with last.
std::string Views() {
    std::string sql;
    for (const RecordKind *kind : RecordKinds::All()) {
        const RecordKind::Latest &latest = kind->LatestRow();
        if (latest.key.empty()) continue;
        std::string columns = "station_uuid, file, line, file_number";
        for (const RecordColumn &c : kind->Columns()) columns += ", " + S(c.SqlName());
        sql += "-- Each one's latest row of " + S(kind->Table()) + (latest.rank.empty() ? "" : ": the highest ") +
               S(latest.rank) + (latest.rank.empty() ? "" : ", on a tie") + " the one written last.\n";
        sql += "CREATE VIEW " + S(kind->Table()) + "_latest AS\nSELECT DISTINCT ON (station_uuid, " + S(latest.key) +
               ") " + columns + "\nFROM " + S(kind->Table()) + "\nORDER BY station_uuid, " + S(latest.key) + ", " +
               (latest.rank.empty() ? "" : S(latest.rank) + " DESC, ") + "file_number DESC, line DESC;\n";
    }
    sql += TakeBackViews();
    sql +=
        "-- Each station under the name it sent with last.\n"
        "CREATE VIEW stations_latest AS\n"
        "SELECT DISTINCT ON (station_uuid) station_uuid, name, registered\n"
        "FROM stations\n"
        "ORDER BY station_uuid, registered DESC;\n";
    return sql;
}

std::string DropViews() {
    std::string sql;
    for (const RecordKind *kind : RecordKinds::All()) {
        if (!kind->LatestRow().key.empty()) sql += "DROP VIEW IF EXISTS " + S(kind->Table()) + "_latest;\n";
        if (!kind->TakeBackRule().view.empty()) sql += "DROP VIEW IF EXISTS " + S(kind->TakeBackRule().view) + ";\n";
    }
    return sql + "DROP VIEW IF EXISTS stations_latest;\n";
}

}  // namespace

const char *Schema::Type(SqlType type) {
    switch (type) {
        case SqlType::Integer: return "integer";
        case SqlType::BigInt: return "bigint";
        case SqlType::Numeric: return "numeric";
        case SqlType::Text: return "text";
        case SqlType::Time: return "timestamptz";
        case SqlType::Boolean: return "boolean";
    }
    return "text";
}

std::string Schema::Sql() {
    std::string sql = "-- roundness: the factory's database, schema version " + std::to_string(kVersion) +
                      ".\n"
                      "CREATE TABLE roundness_schema (\n"
                      "    version integer NOT NULL,\n"
                      "    database_uuid uuid NOT NULL DEFAULT gen_random_uuid(),\n"
                      "    created timestamptz NOT NULL DEFAULT now()\n"
                      ");\n"
                      "INSERT INTO roundness_schema (version) VALUES (" +
                      std::to_string(kVersion) +
                      ");\n"
                      "\n"
                      "-- A station under each name it has sent with.\n"
                      "CREATE TABLE stations (\n"
                      "    station_uuid uuid NOT NULL,\n"
                      "    name text NOT NULL,\n"
                      "    registered timestamptz NOT NULL DEFAULT now(),\n"
                      "    PRIMARY KEY (station_uuid, name)\n"
                      ");\n";
    // Appended piece by piece: GCC 12 at -O3 misreads "\n" + string as an
    // overlapping copy (-Wrestrict, GCC bug 105329).
    for (const RecordKind *kind : RecordKinds::All()) {
        sql += '\n';
        sql += CreateTable(*kind);
    }
    sql += '\n';
    sql += Views();
    return sql;
}

std::string Schema::Upgrade(int from) {
    if (from >= kVersion || from < 1) return {};
    std::string sql;
    std::vector<std::string> made;
    for (const RecordKind *kind : RecordKinds::All()) {
        if (kind->Schema() > from) {
            sql += CreateTable(*kind);
            made.push_back(S(kind->Table()));
            continue;
        }
        if (kFileNumberSince > from) sql += "ALTER TABLE " + S(kind->Table()) + " ADD COLUMN " + kFileNumber + ";\n";
        for (const RecordColumn &c : kind->Columns())
            if (c.schema > from) sql += "ALTER TABLE " + S(kind->Table()) + " ADD COLUMN " + ColumnSql(c, true) + ";\n";
    }
    // Views name their columns when they are made: made again over the new ones.
    sql += DropViews() + Views();
    // Whoever may insert parts may insert into the new tables.
    for (const std::string &table : made)
        sql +=
            "DO $$\nDECLARE grantee text;\nBEGIN\n"
            "    FOR grantee IN SELECT DISTINCT g.grantee FROM information_schema.role_table_grants g\n"
            "        WHERE g.table_name = 'parts' AND g.privilege_type = 'INSERT' AND g.grantee <> current_user\n"
            "    LOOP\n"
            "        EXECUTE format('GRANT INSERT ON " +
            table +
            " TO %I', grantee);\n"
            "    END LOOP;\n"
            "END $$;\n";
    return sql + "UPDATE roundness_schema SET version = " + std::to_string(kVersion) + ";\n";
}

std::string Schema::UpgradeScript(int from) {
    return "-- roundness: the factory's database from schema version " + std::to_string(from) + " to " +
           std::to_string(kVersion) +
           ", in one transaction.\n"
           "-- Run it as the tables' owner, e.g. psql -v ON_ERROR_STOP=1 -f upgrade.sql.\n"
           "BEGIN;\n"
           "SELECT pg_advisory_xact_lock(" +
           std::to_string(kLock) + ");\n" + Upgrade(from) + "COMMIT;\n";
}

std::string Schema::TemporaryTablesSql() {
    // Rows are copied here first, then moved with ON CONFLICT DO NOTHING,
    // which needs only the right to insert (LIKE would need the right to read).
    std::string sql;
    for (const RecordKind *kind : RecordKinds::All()) {
        sql += "CREATE TEMPORARY TABLE IF NOT EXISTS outbox_" + S(kind->Table()) +
               " (station_uuid uuid, file text, line bigint";
        for (const RecordColumn &c : kind->Columns()) sql += ", " + S(c.SqlName()) + " " + Type(c.type);
        sql += ") ON COMMIT DELETE ROWS;";
    }
    return sql;
}

std::string Schema::Columns(const RecordKind &kind) {
    std::string columns = "station_uuid, file, line";
    for (const RecordColumn &c : kind.Columns()) columns += ", " + S(c.SqlName());
    return columns;
}
