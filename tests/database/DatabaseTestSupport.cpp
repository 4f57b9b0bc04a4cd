#include "DatabaseTestSupport.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "CsvReader.h"
#include "RecordKinds.h"
#include "Records.h"

namespace fs = std::filesystem;

namespace DatabaseTest {

bool WaitFor(const std::function<bool()> &condition, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool UpToDate(const SenderStatus &status) {
    return status.link == SenderStatus::Link::UpToDate && status.readingsWaiting == 0 && status.partsWaiting == 0 &&
           status.stagesWaiting == 0;
}

bool WaitCaughtUp(const Sender &sender, std::chrono::seconds limit) {
    // A look already under way may have missed the newest rows; the next has not.
    const long long before = sender.Status().checks;
    return WaitFor(
        [&] {
            const SenderStatus status = sender.Status();
            return UpToDate(status) && status.checks >= before + 2;
        },
        limit);
}

Sender::Options Options(const fs::path &folder, const std::string &conninfo, std::size_t readingsPerBatch,
                        std::size_t partsPerBatch) {
    Sender::Options options;
    options.folder = folder;
    options.connection = ConnectionInfo::Parse(conninfo);
    if (const Failure failed = StationIdentity::Load(folder, "test-station", options.station))
        ADD_FAILURE() << "no station identity: " << failed;
    options.readingsPerBatch = readingsPerBatch;
    options.partsPerBatch = partsPerBatch;
    return options;
}

namespace {
using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Connection Connect(const std::string &conninfo) {
    Connection c(PQconnectdb(conninfo.c_str()), &PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c.get()));
    return c;
}

Result Query(PGconn *c, const std::string &sql, const std::vector<const char *> &params = {}) {
    Result r(PQexecParams(c, sql.c_str(), static_cast<int>(params.size()), nullptr, params.data(), nullptr, nullptr, 0),
             &PQclear);
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(sql.substr(0, 200) + ": " + PQerrorMessage(c));
    return r;
}

struct Column {
    std::string name;
    bool text;
};

// The table's columns after station_uuid, file and line.
std::vector<Column> Columns(PGconn *c, const std::string &table) {
    Result r = Query(c,
                     "SELECT column_name, data_type FROM information_schema.columns WHERE table_name = $1 "
                     "AND column_name NOT IN ('station_uuid', 'file', 'line', 'file_number', 'row_hash', 'latest') "
                     "ORDER BY ordinal_position",
                     {table.c_str()});
    std::vector<Column> columns;
    for (int i = 0; i < PQntuples(r.get()); ++i)
        columns.push_back({PQgetvalue(r.get(), i, 0), std::string(PQgetvalue(r.get(), i, 1)) == "text"});
    return columns;
}

// The rows of the kind's files in each folder (the records folder, then
// where its files were archived), as the server should hold them: each
// column by its header name (the records' "index" is the server's "sample",
// a study's "diameter" its "diameter_mm").
long LoadExpected(PGconn *c, const std::vector<fs::path> &folders, const RecordKind &kind,
                  const std::vector<Column> &columns, const std::set<std::string> &skip) {
    const std::string table(kind.Table());
    Query(
        c, "CREATE TEMPORARY TABLE expected_" + table + " AS SELECT file, line, " +
               [&] {
                   std::string list;
                   for (const auto &col : columns) list += (list.empty() ? "" : ", ") + col.name;
                   return list;
               }() +
               " FROM " + table + " WITH NO DATA");
    std::string insert = "INSERT INTO expected_" + table + " (file, line";
    for (const auto &col : columns) insert += ", " + col.name;
    insert += ") VALUES ";
    // Each file with the folder its name is relative to.
    std::vector<std::pair<fs::path, fs::path>> files;
    for (const fs::path &folder : folders)
        for (const fs::path &path : kind.Files(folder)) files.emplace_back(folder, path);
    long total = 0;
    for (const auto &[folder, path] : files) {
        const std::string text = ReadFile(path);
        CsvReader reader(text);
        CsvReader::Record r;
        std::map<std::string, std::size_t> header;
        std::vector<std::string> values;
        std::vector<bool> nulls;
        std::size_t rows = 0;
        const auto flush = [&] {
            if (rows == 0) return;
            std::string sql = insert;
            std::vector<const char *> params;
            std::size_t n = 0;
            for (std::size_t row = 0; row < rows; ++row) {
                sql += row ? ", (" : "(";
                for (std::size_t i = 0; i < columns.size() + 2; ++i, ++n) {
                    sql += (i ? ", $" : "$") + std::to_string(n + 1);
                    params.push_back(nulls[n] ? nullptr : values[n].c_str());
                }
                sql += ")";
            }
            Query(c, sql, params);
            values.clear();
            nulls.clear();
            rows = 0;
        };
        while (reader.Next(r)) {
            if (header.empty()) {
                for (std::size_t i = 0; i < r.fields.size(); ++i) {
                    const auto named = std::find_if(kind.Columns().begin(), kind.Columns().end(),
                                                    [&](const RecordColumn &col) { return col.name == r.fields[i]; });
                    header[std::string(named == kind.Columns().end() ? r.fields[i] : named->SqlName())] = i;
                }
                // Another program's file, which the records pass over.
                const bool ours = std::all_of(header.begin(), header.end(), [&](const auto &named) {
                    return std::any_of(columns.begin(), columns.end(),
                                       [&](const Column &col) { return col.name == named.first; });
                });
                if (!ours) break;
                continue;
            }
            if (!r.complete || r.fields.size() != header.size()) continue;  // torn: skipped by the sender
            const std::string file = path.lexically_relative(folder).generic_string();
            if (skip.count(file + ":" + std::to_string(r.line))) continue;
            values.push_back(file);
            nulls.push_back(false);
            values.push_back(std::to_string(r.line));
            nulls.push_back(false);
            for (const auto &col : columns) {
                const auto found = header.find(col.name);
                std::string value;
                bool null = false;
                if (found == header.end()) {
                    value = col.name == "revision" ? "1" : "";
                    null = !col.text && col.name != "revision";
                } else {
                    value = std::string(col.text ? CsvReader::Text(r.fields[found->second]) : r.fields[found->second]);
                    if (col.name == "complete") value = value == "yes" ? "true" : "false";
                    null = value.empty() && !col.text;
                }
                values.push_back(value);
                nulls.push_back(null);
            }
            ++total;
            if (++rows == 500) flush();
        }
        flush();
    }
    return total;
}
}  // namespace

long long ServerRows(const std::string &conninfo, const std::string &table, const std::string &stationUuid) {
    Connection c = Connect(conninfo);
    Result r = Query(c.get(), "SELECT count(*) FROM " + table + " WHERE station_uuid = $1", {stationUuid.c_str()});
    return std::stoll(PQgetvalue(r.get(), 0, 0));
}

std::string Differences(const std::string &conninfo, const fs::path &folder, const std::string &stationUuid,
                        const std::set<std::string> &skip, const std::vector<fs::path> &archives) {
    Connection c = Connect(conninfo);
    std::vector<fs::path> folders = archives;
    folders.insert(folders.begin(), folder);
    std::string words;
    for (const RecordKind *kind : RecordKinds::All()) {
        const std::string table(kind->Table());
        const std::vector<Column> columns = Columns(c.get(), table);
        const long expected = LoadExpected(c.get(), folders, *kind, columns, skip);
        std::string values;
        for (const auto &col : columns) values += (values.empty() ? "" : ", ") + col.name;
        Result held =
            Query(c.get(), "SELECT count(*) FROM " + table + " WHERE station_uuid = $1", {stationUuid.c_str()});
        const long long onServer = std::stoll(PQgetvalue(held.get(), 0, 0));
        if (onServer != expected)
            words += table + ": " + std::to_string(onServer) + " rows on the server, " + std::to_string(expected) +
                     " in the records\n";
        // Matched by their values, each as often as it occurs: the server
        // names rows by their keys, and archived files share names.
        const std::string numbered = "SELECT file, line, ROW(" + values +
                                     ")::text AS v, row_number() OVER (PARTITION BY ROW(" + values +
                                     ")::text ORDER BY file, line) AS n FROM ";
        Result missing =
            Query(c.get(),
                  "SELECT e.file, e.line FROM (" + numbered + "expected_" + table + ") e LEFT JOIN (" + numbered +
                      table + " WHERE station_uuid = $1) r USING (v, n) WHERE r.v IS NULL ORDER BY e.file, e.line",
                  {stationUuid.c_str()});
        for (int i = 0; i < PQntuples(missing.get()) && i < 3; ++i)
            words += table + ": " + PQgetvalue(missing.get(), i, 0) + " line " + PQgetvalue(missing.get(), i, 1) +
                     " missing or different on the server\n";
        if (PQntuples(missing.get()) > 3)
            words += table + ": " + std::to_string(PQntuples(missing.get())) + " rows missing or different\n";
        Result extra =
            Query(c.get(),
                  "SELECT r.file, r.line, r.v FROM (" + numbered + table + " WHERE station_uuid = $1) r LEFT JOIN (" +
                      numbered + "expected_" + table + ") e USING (v, n) WHERE e.v IS NULL ORDER BY r.file, r.line",
                  {stationUuid.c_str()});
        for (int i = 0; i < PQntuples(extra.get()) && i < 3; ++i)
            words += table + ": on the server only, from " + PQgetvalue(extra.get(), i, 0) + " line " +
                     PQgetvalue(extra.get(), i, 1) + ": " + std::string(PQgetvalue(extra.get(), i, 2)).substr(0, 120) +
                     "\n";
    }
    return words;
}

}  // namespace DatabaseTest
