#include "Schema.h"

namespace {

// What a row's hash depends on besides its values: a time written in UTC,
// the ISO way, whatever the session's settings (for this transaction only).
constexpr const char *kHashSettings = "SET LOCAL TimeZone = 'UTC'; SET LOCAL DateStyle = 'ISO, YMD';";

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

// The key's two unique indexes: <table>_key, one row per key, and
// <table>_row, the same row (its key and contents, by row_hash) once: the
// insert's arbiter, so a row sent again is passed over and a row of a known
// key with other contents breaks <table>_key and is refused.
std::string KeyIndexes(const RecordKind &kind) {
    const std::string table = S(kind.Table());
    return "CREATE UNIQUE INDEX " + table + "_key ON " + table + " (station_uuid, " + S(kind.Key()) +
           ");\nCREATE UNIQUE INDEX " + table + "_row ON " + table + " (station_uuid, row_hash);\n";
}

std::string CreateTable(const RecordKind &kind) {
    std::string sql = "-- One row per row of " + kind.FileName(1) + " (and " + kind.FileName(2) +
                      " ...), named by its key: " + S(kind.Key()) + ".\n";
    sql += "CREATE TABLE " + S(kind.Table()) +
           " (\n"
           "    station_uuid uuid NOT NULL,\n"
           "    file text COLLATE \"C\" NOT NULL,\n"
           "    line bigint NOT NULL,\n"
           "    " +
           kFileNumber + ",\n";
    for (const RecordColumn &c : kind.Columns()) sql += "    " + ColumnSql(c, false) + ",\n";
    sql += "    row_hash uuid NOT NULL\n);\n";
    sql += KeyIndexes(kind);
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

// What stands for a missing value in a key, as the key's index has it.
std::string Sentinel(SqlType type) {
    switch (type) {
        case SqlType::Time: return "'-infinity'";
        case SqlType::Text: return "''";
        case SqlType::Boolean: return "false";
        default: return "-1";
    }
}

// The columns that name a kind's thing equal in rows q and p (a nullable
// one through its sentinel, as the key's index has it).
std::string SameThing(const RecordKind &kind) {
    std::string same = "q.station_uuid = p.station_uuid";
    for (std::string_view rest = kind.LatestRow().key; !rest.empty();) {
        const std::size_t comma = rest.find(',');
        std::string_view name = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        const RecordColumn &c = kind.Column(name);
        const std::string column = S(c.SqlName());
        if (c.required) same += " AND q." + column + " = p." + column;
        else
            same += " AND coalesce(q." + column + ", " + Sentinel(c.type) + ") = coalesce(p." + column + ", " +
                    Sentinel(c.type) + ")";
    }
    return same;
}

// Row q of p's thing ranks above p: a higher rank, or on a tie written later.
std::string Above(const RecordKind &kind) {
    const std::string rank = S(kind.LatestRow().rank);
    return "(q." + rank + ", q.file_number, q.line) > (p." + rank + ", p.file_number, p.line)";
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
        if (latest.rank.empty()) {
            sql += "CREATE VIEW " + S(kind->Table()) + "_latest AS\nSELECT DISTINCT ON (station_uuid, " +
                   S(latest.key) + ") " + columns + "\nFROM " + S(kind->Table()) + "\nORDER BY station_uuid, " +
                   S(latest.key) + ", file_number DESC, line DESC;\n";
            continue;
        }
        // The rows the inserts keep flagged as their thing's latest.
        std::string rowColumns;
        for (std::string_view rest = columns; !rest.empty();) {
            const std::size_t comma = rest.find(", ");
            rowColumns += (rowColumns.empty() ? "p." : ", p.") + S(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
        }
        sql += "CREATE VIEW " + S(kind->Table()) + "_latest AS\nSELECT " + rowColumns + "\nFROM " + S(kind->Table()) +
               " p\nWHERE p.latest" + (latest.unless.empty() ? "" : " AND NOT " + S(latest.unless)) + ";\n";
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

// Each ranked kind's `latest` flag: true on the rows no other row of their
// thing ranks above. Kept by a trigger after each insert, which runs as the
// tables' owner: a station's role may only insert. `from`: the version a
// database is upgraded from (its rows' flags set), 0 for a new one. A query of the view picks its rows by
// an index of the table (parts_by_finished) and the flag, never comparing
// every row with its thing's others.
std::string LatestFlags(int from) {
    std::string sql;
    const bool filled = from > 0;
    // Each hash led by its row's time (Schema::RowHash) since this version;
    // an upgrade from before the hashes makes them so already.
    if (from >= Schema::kRowKeysSince)
        for (const RecordKind *kind : RecordKinds::All())
            sql += "UPDATE " + S(kind->Table()) + " SET row_hash = " + Schema::RowHash(*kind) + ";\n";
    for (const RecordKind *kind : RecordKinds::All()) {
        const RecordKind::Latest &latest = kind->LatestRow();
        if (latest.rank.empty()) continue;
        const std::string table = S(kind->Table()), same = SameThing(*kind), above = Above(*kind);
        sql += "-- " + table + ".latest: the row of its thing that no other ranks above, kept by each insert.\n";
        sql += "ALTER TABLE " + table + " ADD COLUMN latest boolean NOT NULL DEFAULT true;\n";
        if (filled)
            sql += "UPDATE " + table + " p SET latest = false WHERE EXISTS (SELECT 1 FROM " + table + " q WHERE " +
                   same + " AND " + above + ");\n";
        // Driven by the rows added (a batch), each looked up by the key's index.
        sql += "CREATE FUNCTION " + table +
               "_keep_latest() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path FROM CURRENT AS "
               "$$\nBEGIN\n    UPDATE " +
               table + " p SET latest = false FROM added q\n    WHERE p.latest AND " + same +
               "\n      AND EXISTS (SELECT 1 FROM " + table + " q WHERE " + same + " AND " + above +
               ");\n    RETURN NULL;\nEND $$;\n";
        sql += "REVOKE ALL ON FUNCTION " + table + "_keep_latest() FROM PUBLIC;\n";
        sql += "CREATE TRIGGER " + table + "_keep_latest AFTER INSERT ON " + table +
               " REFERENCING NEW TABLE AS added FOR EACH STATEMENT EXECUTE FUNCTION " + table + "_keep_latest();\n";
    }
    return sql;
}

// The rows of the stations this role holds: what it may insert and read.
constexpr const char *kOwnStations =
    "station_uuid IN (SELECT r.station_uuid FROM station_roles r WHERE r.role_name = current_user)";

// A role that may insert into the table is a station's and sees its own
// rows only (their station and hash: the insert's arbiter reads them); a
// role that may only read (the plant's viewers) sees every row. The
// privilege is looked up once per statement, not once per row.
std::string ReadPolicy(const std::string &table, const std::string &own) {
    return "CREATE POLICY " + table + "_station_read ON " + table +
           " FOR SELECT USING ((SELECT NOT has_table_privilege('" + table + "', 'INSERT')) OR " + own + ");\n";
}

// A row inserted under a station's UUID only by the role that holds it.
std::string StationPolicies(const std::string &table) {
    return "ALTER TABLE " + table + " ENABLE ROW LEVEL SECURITY;\nCREATE POLICY " + table + "_station_insert ON " +
           table + " FOR INSERT WITH CHECK (" + kOwnStations + ");\n" + ReadPolicy(table, kOwnStations);
}

// Each station sends under its own role: station_roles says which role
// holds which station's UUID; a role the row-level security applies to
// claims the UUID it sends under, unless another holds it already (the
// administrator may assign it first), so no station can insert rows under
// another's key. station_hosts keeps from which host each station sent
// last, so one UUID sending from two hosts is noticed. Made in a database
// of an older version (from) or a new one (from 0); the stations' rights in
// one function, which the administrator's recipe calls.
std::string StationRoles(int from) {
    std::string sql;
    if (from < Schema::kStationRolesSince) {
        sql +=
            "-- Which role sends as which station: claimed by the role at its first send, or assigned by the\n"
            "-- administrator; rows of a station's UUID are inserted only by the role that holds it.\n"
            "CREATE TABLE station_roles (\n"
            "    station_uuid uuid PRIMARY KEY,\n"
            "    role_name name NOT NULL DEFAULT current_user,\n"
            "    claimed timestamptz NOT NULL DEFAULT now()\n"
            ");\n"
            "ALTER TABLE station_roles ENABLE ROW LEVEL SECURITY;\n"
            "CREATE POLICY station_roles_claim ON station_roles FOR INSERT WITH CHECK (role_name = current_user);\n" +
            ReadPolicy("station_roles", "role_name = current_user") +
            "-- From which host each station sent, and when last (the address as the server saw it).\n"
            "CREATE TABLE station_hosts (\n"
            "    station_uuid uuid NOT NULL,\n"
            "    host text NOT NULL,\n"
            "    address inet,\n"
            "    role_name name NOT NULL DEFAULT current_user,\n"
            "    first_seen timestamptz NOT NULL DEFAULT now(),\n"
            "    last_seen timestamptz NOT NULL DEFAULT now(),\n"
            "    PRIMARY KEY (station_uuid, host)\n"
            ");\n" +
            StationPolicies("station_hosts") +
            "CREATE POLICY station_hosts_station_update ON station_hosts FOR UPDATE USING (" + kOwnStations +
            ") WITH CHECK (" + kOwnStations + ");\n" + StationPolicies("stations");
    }
    std::string tables;
    for (const RecordKind *kind : RecordKinds::All()) {
        const std::string table = S(kind->Table());
        if (from < Schema::kStationRolesSince || kind->Schema() > from) sql += StationPolicies(table);
        tables += (tables.empty() ? "" : ", ") + table;
    }
    sql +=
        "-- The rights of a station's role (or of the group its roles are members of), on every table.\n"
        "CREATE OR REPLACE FUNCTION roundness_grant_station(grantee name) RETURNS void LANGUAGE plpgsql AS $grant$\n"
        "BEGIN\n"
        "    EXECUTE format('GRANT SELECT ON roundness_schema TO %I', grantee);\n"
        "    EXECUTE format('GRANT SELECT, INSERT ON station_roles TO %I', grantee);\n"
        "    EXECUTE format('GRANT SELECT, INSERT, UPDATE (address, role_name, last_seen) ON station_hosts TO %I', "
        "grantee);\n"
        "    EXECUTE format('GRANT INSERT ON stations TO %I', grantee);\n"
        "    EXECUTE format('GRANT INSERT, SELECT (station_uuid, row_hash) ON " +
        tables +
        " TO %I', grantee);\n"
        "END $grant$;\n"
        "REVOKE EXECUTE ON FUNCTION roundness_grant_station(name) FROM PUBLIC;\n";
    if (from >= 1 && from < Schema::kStationRolesSince)
        // The roles that inserted before keep doing so, under the UUIDs they
        // claim as they send; one shared role holds the stations it sent for.
        sql +=
            "DO $$\nDECLARE grantees name[];\nBEGIN\n"
            "    SELECT array_agg(DISTINCT g.grantee::name) INTO grantees FROM information_schema.role_table_grants g\n"
            "        WHERE g.table_name = 'parts' AND g.privilege_type = 'INSERT' AND g.grantee <> current_user\n"
            "        AND g.grantee <> 'PUBLIC';\n"
            "    FOR i IN 1 .. coalesce(array_length(grantees, 1), 0) LOOP\n"
            "        PERFORM roundness_grant_station(grantees[i]);\n"
            "    END LOOP;\n"
            "    IF array_length(grantees, 1) = 1 THEN\n"
            "        INSERT INTO station_roles (station_uuid, role_name) SELECT DISTINCT station_uuid, grantees[1] "
            "FROM stations;\n"
            "    END IF;\n"
            "END $$;\n";
    return sql;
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
    sql += LatestFlags(0);
    sql += '\n';
    sql += Views();
    sql += '\n';
    sql += StationRoles(0);
    return sql;
}

std::string Schema::Upgrade(int from) {
    if (from >= kVersion || from < 1) return {};
    // Row hashes are made as the sender makes them.
    std::string sql = S(kHashSettings) + "\n";
    std::vector<std::string> made;
    for (const RecordKind *kind : RecordKinds::All()) {
        const std::string table = S(kind->Table());
        if (kind->Schema() > from) {
            sql += CreateTable(*kind);
            made.push_back(table);
            continue;
        }
        if (kFileNumberSince > from) sql += "ALTER TABLE " + table + " ADD COLUMN " + kFileNumber + ";\n";
        bool grown = false;
        for (const RecordColumn &c : kind->Columns())
            if (c.schema > from) {
                sql += "ALTER TABLE " + table + " ADD COLUMN " + ColumnSql(c, true) + ";\n";
                grown = true;
            }
        if (kRowKeysSince > from) sql += "ALTER TABLE " + table + " ADD COLUMN row_hash uuid;\n";
        // A row's hash covers every column: a new column makes every hash anew.
        if (kRowKeysSince > from || grown) sql += "UPDATE " + table + " SET row_hash = " + RowHash(*kind) + ";\n";
        if (kRowKeysSince > from) {
            // Rows kept at two places of the files under one key (two equal
            // readings in one millisecond, rows sent shifted by an edited
            // file): the first stays, the others are kept aside, never lost.
            const std::string ranked = "SELECT ctid, row_number() OVER (PARTITION BY station_uuid, " + S(kind->Key()) +
                                       " ORDER BY file_number, line) AS n FROM " + table;
            sql += "DO $$\nBEGIN\n    IF EXISTS (SELECT 1 FROM (" + ranked +
                   ") r WHERE r.n > 1) THEN\n"
                   "        CREATE TABLE " +
                   table + "_set_aside AS SELECT * FROM " + table +
                   " WITH NO DATA;\n"
                   "        WITH aside AS (DELETE FROM " +
                   table + " WHERE ctid IN (SELECT ctid FROM (" + ranked +
                   ") r WHERE r.n > 1) RETURNING *)\n"
                   "        INSERT INTO " +
                   table + "_set_aside SELECT * FROM aside;\n    END IF;\nEND $$;\n";
            sql += "ALTER TABLE " + table + " ALTER COLUMN row_hash SET NOT NULL, DROP CONSTRAINT " + table +
                   "_pkey;\n" + KeyIndexes(*kind);
        }
    }
    if (Schema::kLatestIndexSince > from) sql += LatestFlags(from);
    // Views name their columns when they are made: made again over the new ones.
    sql += DropViews() + Views();
    // Whoever may insert parts may insert into the new tables, and see the
    // station and hash of each row (the insert's arbiter reads them).
    std::vector<std::string> grants;
    for (const std::string &table : made) grants.push_back("INSERT ON " + table);
    for (const RecordKind *kind : RecordKinds::All())
        if (kRowKeysSince > from || kind->Schema() > from)
            grants.push_back("SELECT (station_uuid, row_hash) ON " + S(kind->Table()));
    for (const std::string &grant : grants)
        sql +=
            "DO $$\nDECLARE grantee text;\nBEGIN\n"
            "    FOR grantee IN SELECT DISTINCT g.grantee FROM information_schema.role_table_grants g\n"
            "        WHERE g.table_name = 'parts' AND g.privilege_type = 'INSERT' AND g.grantee <> current_user\n"
            "    LOOP\n"
            "        EXECUTE format('GRANT " +
            grant +
            " TO %I', grantee);\n"
            "    END LOOP;\n"
            "END $$;\n";
    sql += StationRoles(from);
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

std::string Schema::ClaimStationSql() {
    return "INSERT INTO station_roles (station_uuid) SELECT $1::uuid WHERE row_security_active('station_roles') "
           "ON CONFLICT DO NOTHING";
}

std::string Schema::StationRefusedSql() {
    return "SELECT row_security_active('parts') AND NOT EXISTS (SELECT 1 FROM station_roles WHERE station_uuid = "
           "$1::uuid), current_user";
}

std::string Schema::HostSeenSql() {
    return "INSERT INTO station_hosts (station_uuid, host, address) VALUES ($1::uuid, $2, inet_client_addr()) "
           "ON CONFLICT (station_uuid, host) DO UPDATE SET address = EXCLUDED.address, role_name = current_user, "
           "last_seen = now()";
}

std::string Schema::OtherHostSql() {
    return "SELECT host, coalesce(host(address), ''), to_char(last_seen AT TIME ZONE 'UTC', "
           "'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') FROM station_hosts WHERE station_uuid = $1::uuid AND host <> $2 "
           "AND last_seen > now() - interval '1 hour' ORDER BY last_seen DESC LIMIT 1";
}

std::string Schema::HashSettings() { return kHashSettings; }

std::string Schema::RowHash(const RecordKind &kind) {
    std::string columns, time;
    for (const RecordColumn &c : kind.Columns()) {
        columns += (columns.empty() ? "" : ", ") + S(c.SqlName());
        if (time.empty() && c.type == SqlType::Time) time = S(c.SqlName());
    }
    const std::string md5 = "md5(ROW(" + columns + ")::text)";
    if (time.empty()) return md5 + "::uuid";
    // Led by the row's first time (milliseconds since 1970, 48 bits), so a
    // backlog's rows, written in time order, go to the end of <table>_row
    // instead of all over it (a random hash made each insert of a large
    // backlog read and write pages at random); the rest is the values' md5.
    return "(lpad(to_hex(coalesce(floor(extract(epoch FROM " + time +
           ") * 1000)::bigint, 0) & 281474976710655), 12, '0') || substr(" + md5 + ", 13))::uuid";
}

std::string Schema::TemporaryTableSql(const RecordKind &kind) {
    // Made and dropped in the sender's transaction, so no state outlives it
    // (a pooler may hand the next transaction another server connection).
    // Rows are copied here first, then moved by an insert, which needs only
    // the right to insert (LIKE would need the right to read).
    std::string sql =
        "CREATE TEMPORARY TABLE outbox_" + S(kind.Table()) + " (station_uuid uuid, file text, line bigint";
    for (const RecordColumn &c : kind.Columns()) sql += ", " + S(c.SqlName()) + " " + Type(c.type);
    return sql + ") ON COMMIT DROP";
}

std::string Schema::InsertSql(const RecordKind &kind) {
    const std::string table = S(kind.Table()), columns = Columns(kind);
    // The rows the server did not hold are counted; a row it holds is
    // passed over by its hash; one of a held key with other contents
    // breaks <table>_key.
    return "WITH added AS (INSERT INTO " + table + " (" + columns + ", row_hash) SELECT " + columns + ", " +
           RowHash(kind) + " FROM outbox_" + table +
           " ON CONFLICT (station_uuid, row_hash) DO NOTHING RETURNING 1) SELECT count(*) FROM added";
}

std::string Schema::Columns(const RecordKind &kind) {
    std::string columns = "station_uuid, file, line";
    for (const RecordColumn &c : kind.Columns()) columns += ", " + S(c.SqlName());
    return columns;
}
