// A database made by an older schema (schema-v1.sql, as the program made it
// before its records were described once; schema-v3.sql, before the gauge
// studies' table; schema-v4.sql, before the latest rows were flagged),
// holding rows, meets a station of this version: the tables' owner upgrades
// it at once; a station whose role may only insert says what to run and
// sends once the owner has run it.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <fstream>
#include <map>
#include <sstream>

#include "DatabaseTestSupport.h"
#include "OutboxProgress.h"
#include "ServerFixture.h"
#include "PostgresServer.h"
#include "ProcessRecords.h"
#include "Schema.h"
#include "StageLimitsLog.h"
#include "Stages.h"
#include "StudyRecords.h"

namespace fs = std::filesystem;
using namespace DatabaseTest;

namespace {

class SchemaUpgradeTest : public ServerFixture {
protected:
    // An older schema with rows of another station, from two files each.
    void MakeVersion(int version) {
        Sql(ReadFile(ROUNDNESS_SOURCE_DIR "/tests/database/schema-v" + std::to_string(version) + ".sql"));
        Sql("INSERT INTO stations (station_uuid, name) VALUES ('" + kOld + "', 'old')");
        // Who measured, with which version, on which gauge: since version 3;
        // each row's hash since version 4 (made below, as the server makes it).
        const std::string who =
            std::string(version >= 3 ? ", operator, program_version, gauge" : "") + (version >= 4 ? ", row_hash" : "");
        const std::string whoValues = std::string(version >= 3 ? ", 'Lin', '1.3.0', 'FTDI A1'" : "") +
                                      (version >= 4 ? ", md5(random()::text)::uuid" : "");
        const std::string hash = version >= 4 ? ", row_hash" : "",
                          hashValue = version >= 4 ? ", gen_random_uuid()" : "";
        for (const char *file : {"parts.csv", "parts-2.csv"})
            Sql("INSERT INTO parts (station_uuid, file, line, part, revision, id, started, finished, device, samples, "
                "complete, roundness_mm, tolerance_mm, verdict, reasons, signals, d01" +
                who + ") VALUES ('" + kOld + "', '" + file + "', 2, 7, " + (file[5] == '-' ? "2" : "1") +
                ", 'A,1', '2026-12-01T06:00:00+01', NULL, '/dev/ttyUSB0', 1, true, 0.00250, 0.005, 'PASS', '', '', "
                "14.9250" +
                whoValues + ")");
        Sql("INSERT INTO readings (station_uuid, file, line, part, time, sample, angle_deg, text, diameter_mm, "
            "status, message" +
            hash + ") VALUES ('" + kOld +
            "', 'readings-3.csv', 2, 7, '2026-12-01T06:00:00+01', 1, 6, '14.9250', 14.9250, 'accepted', ''" +
            hashValue + ")");
        Sql("INSERT INTO stages (station_uuid, file, line, stage, first_part, started, reason" + hash + ") VALUES ('" +
            kOld + "', 'stages.csv', 2, 2, 7, '2026-12-01T06:00:00+01', 'dressed'" + hashValue + ")");
        if (version >= 4)
            for (const RecordKind *kind : {&RecordKinds::Parts(), &RecordKinds::Readings(), &RecordKinds::Stages()})
                Sql(Schema::HashSettings() + " UPDATE " + std::string(kind->Table()) +
                    " SET row_hash = " + Schema::RowHash(*kind));
    }
    // The rows of the first schema's tables, as they were, in the first
    // schema's columns (taken at the first call); their hashes apart, made
    // anew by the upgrade.
    std::string Version1Rows() {
        std::string rows;
        for (const char *table : {"stations", "parts", "readings", "stages"}) {
            std::string &columns = version1Columns_[table];
            if (columns.empty())
                columns = Sql(std::string("SELECT string_agg(column_name, ', ' ORDER BY ordinal_position) FROM "
                                          "information_schema.columns WHERE table_name = '") +
                              table + "' AND column_name NOT IN ('file_number', 'registered', 'row_hash')");
            rows += Sql("SELECT string_agg(t::text, E'\\n' ORDER BY t::text) FROM (SELECT " + columns + " FROM " +
                        table + " WHERE station_uuid = '" + kOld + "') t") +
                    "\n";
        }
        return rows;
    }
    // The tables, their columns, indexes and views as a database holds
    // them (rows kept aside by an upgrade apart).
    std::string Shape(const std::string &database) {
        return Sql("SELECT string_agg(table_name || '.' || column_name || ' ' || data_type || ' ' || is_nullable || "
                   "' ' || is_generated, E'\\n' ORDER BY table_name, column_name) FROM information_schema.columns "
                   "WHERE table_schema = 'public' AND table_name NOT LIKE '%set_aside'",
                   database) +
               Sql("SELECT string_agg(indexdef, E'\\n' ORDER BY indexname) FROM pg_indexes WHERE schemaname = "
                   "'public' AND tablename NOT LIKE '%set_aside'",
                   database) +
               Sql("SELECT string_agg(viewname || ': ' || definition, E'\\n' ORDER BY viewname) FROM pg_views WHERE "
                   "schemaname = 'public'",
                   database) +
               Sql("SELECT string_agg(t.tgrelid::regclass || ' ' || pg_get_triggerdef(t.oid) || ' ' || "
                   "md5(p.prosrc) || ' ' || p.prosecdef || ' ' || coalesce(p.proconfig::text, ''), E'\\n' ORDER BY "
                   "t.tgname) FROM pg_trigger t JOIN pg_proc p ON p.oid = t.tgfoid WHERE NOT t.tgisinternal",
                   database) +
               Sql("SELECT string_agg(tablename || '.' || policyname || ' ' || cmd || ' ' || coalesce(qual, '') || ' ' "
                   "|| coalesce(with_check, ''), E'\\n' ORDER BY tablename, policyname) FROM pg_policies",
                   database) +
               Sql("SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class WHERE relrowsecurity", database);
    }
    // A records folder of this station: parts, a stage and its limits, a
    // gauge study begun.
    static void Records(const fs::path &folder) {
        AddBacklog(folder, {.firstPart = 1, .parts = 12});
        ASSERT_FALSE(Stages::Add(folder, {2, 13, "2026-12-15T09:00:00.000+01:00", "dressed"}));
        const ProcessRecords process = ProcessRecords::Load(folder);
        ASSERT_FALSE(StageLimitsLog(folder).Update(process));
        StudyRecords study(folder, 1);
        StudyFile::Setup setup;
        setup.time = "2026-12-15T09:10:00.000+01:00";
        setup.type = 3;
        setup.parts = "2";
        setup.operators = {"Lin"};
        setup.trials = 1;
        setup.plan = "1/Lin/1 2/Lin/1";
        ASSERT_FALSE(study.Setup(setup));
        ASSERT_FALSE(study.Trial("2026-12-15T09:11:00.000+01:00", "1", "Lin", 1, std::vector<int>(30, 251)));
    }

    const std::string kOld = "11111111-2222-4333-8444-555555555555";
    std::map<std::string, std::string> version1Columns_;
};

}  // namespace

class SchemaUpgradeFrom : public SchemaUpgradeTest, public testing::WithParamInterface<int> {};

TEST_P(SchemaUpgradeFrom, TheOwnersStationUpgradesAndNothingIsLost) {
    MakeVersion(GetParam());
    const std::string before = Version1Rows();
    TempFolder folder;
    Records(folder.Path());
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    EXPECT_EQ(Sql("SELECT version FROM roundness_schema"), std::to_string(Schema::kVersion));
    // The old rows as they were; the new column filled from their files' names.
    EXPECT_EQ(Version1Rows(), before);
    EXPECT_EQ(
        Sql("SELECT string_agg(file || ' ' || file_number, ', ' ORDER BY file) FROM parts WHERE station_uuid = '" +
            kOld + "'"),
        "parts-2.csv 2, parts.csv 1");
    EXPECT_EQ(Sql("SELECT file_number FROM readings WHERE station_uuid = '" + kOld + "'"), "3");
    EXPECT_EQ(Sql("SELECT revision, file FROM parts_latest WHERE station_uuid = '" + kOld + "'"), "2|parts-2.csv");
    // The rows held before are flagged as the inserts flag them: of the old part 7 its revision 2.
    EXPECT_EQ(Sql("SELECT string_agg(revision || ' ' || latest, ', ' ORDER BY revision) FROM parts WHERE "
                  "station_uuid = '" +
                  kOld + "'"),
              "1 false, 2 true");
    EXPECT_EQ(Sql("SELECT count(*) FROM parts p WHERE latest = EXISTS (SELECT 1 FROM parts q WHERE q.station_uuid = "
                  "p.station_uuid AND q.part = p.part AND q.started IS NOT DISTINCT FROM p.started AND q.revision > "
                  "p.revision)"),
              "0");
    // Every row hashed as the insert hashes it, so a row sent again is passed over.
    for (const RecordKind *kind : RecordKinds::All())
        EXPECT_EQ(Sql(Schema::HashSettings() + " SELECT count(*) FROM " + std::string(kind->Table()) +
                      " WHERE row_hash <> " + Schema::RowHash(*kind)),
                  "0")
            << kind->Table();
    // This station's rows, its stage limits and its study in the new tables among them.
    EXPECT_EQ(Differences(Admin(), folder.Path(), sender.Status().stationUuid), "");
    EXPECT_EQ(Sql("SELECT count(*) FROM stage_limits_latest WHERE stage = 1"), "2");
    EXPECT_EQ(Sql("SELECT part, operator, trial, diameter_mm FROM study_trials"), "1|Lin|1|14.92510");
    // Upgraded, the database is what a new one is.
    Sql("CREATE DATABASE fresh_" + database_);
    Sql(Schema::Sql(), "fresh_" + database_);
    EXPECT_EQ(Shape(database_), Shape("fresh_" + database_));
}

INSTANTIATE_TEST_SUITE_P(Versions, SchemaUpgradeFrom, testing::Values(1, 3, 4),
                         [](const testing::TestParamInfo<int> &version) {
                             return "Version" + std::to_string(version.param);
                         });

TEST_F(SchemaUpgradeTest, AStationThatMayOnlyInsertSaysWhatToRunAndSendsOnceItRan) {
    MakeVersion(1);
    Sql("DROP ROLE IF EXISTS station_" + database_ + "; CREATE ROLE station_" + database_ +
        " LOGIN; GRANT INSERT ON stations, parts, readings, stages TO station_" + database_ +
        "; GRANT SELECT ON roundness_schema TO station_" + database_);
    TempFolder folder;
    Records(folder.Path());
    Sender sender(Options(folder.Path(), server_->SocketConnInfo("station_" + database_, database_)));
    sender.Start();
    ASSERT_TRUE(WaitFor([&] { return sender.Status().problem == SenderStatus::Problem::OlderSchema; }))
        << sender.Status().detail;
    EXPECT_EQ(sender.Status().schemaVersion, 1);
    EXPECT_NE(Words(sender.Status().detail).find("must be owner"), std::string::npos) << sender.Status().detail;
    EXPECT_EQ(Sql("SELECT version FROM roundness_schema"), "1");
    EXPECT_EQ(ServerRows(Admin(), "parts", sender.Status().stationUuid), 0);

    // What the station says to run, run by the owner: the station goes on by itself.
    Sql(Schema::UpgradeScript(1));
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    EXPECT_EQ(Differences(Admin(), folder.Path(), sender.Status().stationUuid), "");
    EXPECT_EQ(Sql("SELECT version FROM roundness_schema"), std::to_string(Schema::kVersion));
}

// A database of version 4 whose stations shared one insert-only role (as
// the README made it then): the owner upgrades it, keeping every row; the
// shared role goes on sending for its stations, and a station moved to a
// role of its own goes on under it, which the shared role may then no
// longer send as.
TEST_F(SchemaUpgradeTest, StationsOfASharedRoleGoOnAfterTheUpgradeFromVersion4UntilEachHasItsOwn) {
    MakeVersion(4);
    const std::string shared = "writer_" + database_, group = "stations_" + database_, own = "mill_" + database_;
    Sql("CREATE ROLE " + shared + " LOGIN; GRANT CONNECT, TEMPORARY ON DATABASE " + database_ + " TO " + shared +
        "; GRANT USAGE ON SCHEMA public TO " + shared +
        "; GRANT INSERT ON stations, parts, readings, stages, stage_limits, changes, study_rows TO " + shared +
        "; GRANT SELECT (station_uuid, row_hash) ON parts, readings, stages, stage_limits, changes, study_rows TO " +
        shared + "; GRANT SELECT ON roundness_schema TO " + shared);
    const std::string before = Version1Rows();
    TempFolder one, two;
    Records(one.Path());
    AddBacklog(two.Path(), {.firstPart = 1, .parts = 5, .year = 2025});
    const std::string sharedInfo = server_->SocketConnInfo(shared, database_);
    std::string uuidTwo;
    {
        Sender first(Options(one.Path(), sharedInfo));
        first.Start();
        ASSERT_TRUE(WaitFor([&] { return first.Status().problem == SenderStatus::Problem::OlderSchema; }))
            << first.Status().detail;
        EXPECT_EQ(first.Status().schemaVersion, 4);
        Sql(Schema::UpgradeScript(4));
        ASSERT_TRUE(WaitCaughtUp(first)) << first.Status().detail;
        EXPECT_EQ(Differences(Admin(), one.Path(), first.Status().stationUuid), "");
        Sender second(Options(two.Path(), sharedInfo));
        second.Start();
        ASSERT_TRUE(WaitCaughtUp(second)) << second.Status().detail;
        uuidTwo = second.Status().stationUuid;
        EXPECT_EQ(Differences(Admin(), two.Path(), uuidTwo), "");
    }
    EXPECT_EQ(Version1Rows(), before);
    // The stations the shared role sent for before are its own.
    EXPECT_EQ(Sql("SELECT role_name FROM station_roles WHERE station_uuid = '" + kOld + "'"), shared);

    // The second station moves to a role of its own, as the README says.
    Sql("CREATE ROLE " + group + " NOLOGIN; GRANT CONNECT, TEMPORARY ON DATABASE " + database_ + " TO " + group +
        "; GRANT USAGE ON SCHEMA public TO " + group + "; SELECT roundness_grant_station('" + group +
        "'); CREATE ROLE " + own + " LOGIN IN ROLE " + group + "; UPDATE station_roles SET role_name = '" + own +
        "' WHERE station_uuid = '" + uuidTwo + "'");
    AddBacklog(one.Path(), {.firstPart = 13, .parts = 2});
    AddBacklog(two.Path(), {.firstPart = 6, .parts = 2, .year = 2025});
    {
        Sender first(Options(one.Path(), sharedInfo)),
            second(Options(two.Path(), server_->SocketConnInfo(own, database_)));
        first.Start();
        second.Start();
        ASSERT_TRUE(WaitCaughtUp(first)) << first.Status().detail;
        ASSERT_TRUE(WaitCaughtUp(second)) << second.Status().detail;
        EXPECT_EQ(Differences(Admin(), one.Path(), first.Status().stationUuid), "");
        EXPECT_EQ(Differences(Admin(), two.Path(), uuidTwo), "");
    }
    AddBacklog(two.Path(), {.firstPart = 8, .parts = 1, .year = 2025});
    Sender stale(Options(two.Path(), sharedInfo));
    stale.Start();
    ASSERT_TRUE(WaitFor([&] { return stale.Status().detail.code == Failure::Code::DatabaseUuidTaken; }))
        << stale.Status().detail;
    EXPECT_EQ(stale.Status().partsWaiting, 1);
    EXPECT_EQ(ServerRows(Admin(), "parts", uuidTwo), 7);
}

namespace {
// Copies a table's rows (all but the columns the server makes) from one
// database to another through COPY.
void CopyRows(const std::string &from, const std::string &to, const std::string &table, const std::string &columns) {
    std::unique_ptr<PGconn, decltype(&PQfinish)> source(PQconnectdb(from.c_str()), &PQfinish),
        target(PQconnectdb(to.c_str()), &PQfinish);
    ASSERT_EQ(PQstatus(source.get()), CONNECTION_OK);
    ASSERT_EQ(PQstatus(target.get()), CONNECTION_OK);
    PQclear(PQexec(source.get(), ("COPY " + table + " (" + columns + ") TO STDOUT").c_str()));
    PQclear(PQexec(target.get(), ("COPY " + table + " (" + columns + ") FROM STDIN").c_str()));
    char *buffer = nullptr;
    int length;
    while ((length = PQgetCopyData(source.get(), &buffer, 0)) > 0) {
        ASSERT_EQ(PQputCopyData(target.get(), buffer, length), 1);
        PQfreemem(buffer);
    }
    ASSERT_EQ(PQputCopyEnd(target.get(), nullptr), 1);
    std::unique_ptr<PGresult, decltype(&PQclear)> done(PQgetResult(target.get()), &PQclear);
    ASSERT_EQ(PQresultStatus(done.get()), PGRES_COMMAND_OK) << PQerrorMessage(target.get());
}
}  // namespace

// A database of the schema before rows were named by their keys, holding
// this station's rows by file and line (one of them twice, at two lines),
// and a progress file of that time: the station upgrades it, sends what
// was recorded since, and every row is on the server once.
TEST_F(SchemaUpgradeTest, Version3RowsAreKeptOnceThroughTheUpgradeAndTheResend) {
    TempFolder folder;
    Records(folder.Path());
    // The rows as a station of version 3 had sent them: sent here to a
    // scratch database, then copied into the version 3 tables.
    const std::string scratch = "v4_" + database_;
    Sql("CREATE DATABASE " + scratch);
    std::string uuid;
    {
        Sender sender(Options(folder.Path(), server_->SocketConnInfo("postgres", scratch)));
        sender.Start();
        ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
        uuid = sender.Status().stationUuid;
    }
    Sql(ReadFile(ROUNDNESS_SOURCE_DIR "/tests/database/schema-v3.sql"));
    Sql("INSERT INTO stations (station_uuid, name) VALUES ('" + uuid + "', 'test-station')");
    for (const RecordKind *kind : RecordKinds::All())
        if (kind->Schema() <= 3)  // the tables a version 3 database has
            CopyRows(server_->SocketConnInfo("postgres", scratch), Admin(), std::string(kind->Table()),
                     Schema::Columns(*kind));
    // One reading twice, at another line too (an old file's rows sent shifted).
    Sql("INSERT INTO readings (station_uuid, file, line, part, time, sample, angle_deg, text, diameter_mm, status, "
        "message) SELECT station_uuid, file, line + 1000000, part, time, sample, angle_deg, text, "
        "diameter_mm, status, message FROM readings WHERE line = 5");
    const std::string readingsHeld = Sql("SELECT count(*) FROM readings");
    // The progress of a version 3 station, up to the files' ends.
    const std::string database = Sql("SELECT database_uuid FROM roundness_schema");
    std::string progress = "roundness database progress 1\ndatabase " + database + "\n";
    for (const char *file : {"parts.csv", "readings.csv", "stages.csv", "stage-limits.csv"}) {
        std::ifstream f(folder.Path() / file);
        const long lines = std::count(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>(), '\n');
        progress += std::string("file ") + file + " " + std::to_string(fs::file_size(folder.Path() / file)) + " " +
                    std::to_string(lines) + "\n";
    }
    // In place of the scratch database's progress (its marks cover the study too).
    fs::remove(folder.Path() / OutboxProgress::FileName());
    DatabaseTest::Append(folder.Path() / OutboxProgress::FileName(), progress);
    AddBacklog(folder.Path(), {.firstPart = 13, .parts = 3});

    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    EXPECT_EQ(sender.Status().stationUuid, uuid);
    EXPECT_EQ(Sql("SELECT version FROM roundness_schema"), std::to_string(Schema::kVersion));
    EXPECT_EQ(Differences(Admin(), folder.Path(), uuid), "");
    EXPECT_EQ(ServerRows(Admin(), "readings", uuid), 15 * 31);
    // The reading held twice: once in readings, once kept aside.
    EXPECT_EQ(Sql("SELECT count(*) FROM readings_set_aside"), "1");
    EXPECT_EQ(std::stol(Sql("SELECT count(*) FROM readings")) + 1, std::stol(readingsHeld) + 3 * 31);
    EXPECT_EQ(sender.Status().conflicts, 0) << sender.Status().lastConflict;
    // Upgraded, the database is what a new one is.
    Sql("CREATE DATABASE fresh_" + database_);
    Sql(Schema::Sql(), "fresh_" + database_);
    EXPECT_EQ(Shape(database_), Shape("fresh_" + database_));
}
