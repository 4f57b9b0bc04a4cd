// Each station under a role of its own, as the README's recipe makes them:
// row-level security keeps each role to its own station's rows, a station
// sending under another's UUID is refused in words, one UUID sending from
// two hosts is said, and a folder restored without its UUID sends nothing
// twice.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "DatabaseTestSupport.h"
#include "OutboxProgress.h"
#include "Schema.h"
#include "ServerFixture.h"

namespace fs = std::filesystem;
using namespace DatabaseTest;

namespace {

void WriteUuid(const fs::path &folder, const std::string &uuid) {
    fs::remove(folder / StationIdentity::FileName());
    Append(folder / StationIdentity::FileName(), uuid + "\n");
}

class StationRoleTest : public ServerFixture {
protected:
    // The README's statements after a marker, for this test's database and
    // roles (roles belong to the whole server, so each test names its own).
    std::string Recipe(const std::string &marker, const std::string &station = {}) const {
        const std::string readme = ReadFile(fs::path(ROUNDNESS_SOURCE_DIR) / "README.md");
        const std::string begin = "<!-- " + marker + " -->\n```sql\n";
        const std::size_t start = readme.find(begin);
        EXPECT_NE(start, std::string::npos) << marker;
        if (start == std::string::npos) return {};
        const std::size_t end = readme.find("```", start + begin.size());
        std::string sql = readme.substr(start + begin.size(), end - start - begin.size());
        for (const auto &[from, to] : std::map<std::string, std::string>{
                 {"quality", database_}, {"gauge_stations", Group()}, {"gauge_lathe_3", station}})
            for (std::size_t at; (at = sql.find(from)) != std::string::npos;) sql.replace(at, from.size(), to);
        return sql;
    }
    std::string Group() const { return "stations_" + database_; }
    std::string Role(const std::string &name) const { return server_->SocketConnInfo(name, database_); }
    void ExpectAllThere(Sender &sender, const fs::path &folder) {
        ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
        EXPECT_EQ(Differences(Admin(), folder, sender.Status().stationUuid), "");
    }
};

}  // namespace

TEST_F(StationRoleTest, EachStationSendsUnderItsOwnRoleAndOneUnderAnothersKeyIsRefusedInWords) {
    Sql(Schema::Sql());
    Sql(Recipe("station group"));
    const std::string lathe = "lathe_" + database_, mill = "mill_" + database_;
    Sql(Recipe("station role", lathe));
    Sql(Recipe("station role", mill));
    TempFolder a, b;
    AddBacklog(a.Path(), {.firstPart = 1, .parts = 3});
    AddBacklog(b.Path(), {.firstPart = 1, .parts = 4, .year = 2025});
    std::string uuidA, uuidB;
    {
        Sender one(Options(a.Path(), Role(lathe))), two(Options(b.Path(), Role(mill)));
        one.Start();
        two.Start();
        ExpectAllThere(one, a.Path());
        ExpectAllThere(two, b.Path());
        uuidA = one.Status().stationUuid;
        uuidB = two.Status().stationUuid;
    }
    EXPECT_EQ(Sql("SELECT string_agg(role_name || ' ' || station_uuid, ',' ORDER BY role_name) FROM station_roles"),
              lathe + " " + uuidA + "," + mill + " " + uuidB);

    // The second station's folder now carries the first's UUID (copied from
    // it), with two parts more: refused in words, nothing sent, nothing marked.
    AddBacklog(b.Path(), {.firstPart = 5, .parts = 2, .year = 2025});
    WriteUuid(b.Path(), uuidA);
    const std::string progress = ReadFile(b.Path() / OutboxProgress::FileName());
    {
        Sender forger(Options(b.Path(), Role(mill)));
        forger.Start();
        ASSERT_TRUE(WaitFor([&] { return forger.Status().detail.code == Failure::Code::DatabaseUuidTaken; }))
            << forger.Status().detail;
        const SenderStatus s = forger.Status();
        EXPECT_EQ(s.link, SenderStatus::Link::Failing);
        EXPECT_EQ(s.partsWaiting, 2);
        EXPECT_EQ(Words(s.detail), "the server refuses this station's rows: its UUID " + uuidA +
                                       " belongs to another role than " + mill +
                                       " (records or settings copied from another station, or a UUID the "
                                       "administrator has not assigned to this role); nothing is sent");
    }
    EXPECT_EQ(ReadFile(b.Path() / OutboxProgress::FileName()), progress);
    EXPECT_EQ(Differences(Admin(), a.Path(), uuidA), "");
    EXPECT_EQ(ServerRows(Admin(), "parts", uuidB), 4);

    // Its own UUID back, the station sends the rest; neither loses or doubles a row.
    WriteUuid(b.Path(), uuidB);
    {
        Sender two(Options(b.Path(), Role(mill)));
        two.Start();
        ExpectAllThere(two, b.Path());
    }
    EXPECT_EQ(Differences(Admin(), a.Path(), uuidA), "");

    // What the role itself may do: its own rows' station and hash, nothing more.
    std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb(Role(mill).c_str()), &PQfinish);
    ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK);
    const auto one = [&](const std::string &query) {
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), query.c_str()), &PQclear);
        EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << query << ": " << PQerrorMessage(c.get());
        return PQntuples(r.get()) > 0 ? std::string(PQgetvalue(r.get(), 0, 0)) : std::string();
    };
    EXPECT_EQ(one("SELECT count(*) FROM (SELECT station_uuid FROM parts) p"), "6");
    EXPECT_EQ(one("SELECT string_agg(DISTINCT station_uuid::text, ',') FROM readings"), uuidB);
    EXPECT_EQ(one("SELECT string_agg(station_uuid::text, ',') FROM station_roles"), uuidB);
    const std::string forged = "'" + uuidA + "'";
    for (const std::string &forbidden :
         {"INSERT INTO stations (station_uuid, name) VALUES (" + forged + ", 'forged')",
          "INSERT INTO stages (station_uuid, file, line, stage, first_part, started, reason, row_hash) VALUES (" +
              forged + ", 'stages.csv', 9, 9, 1, now(), '', gen_random_uuid())",
          "INSERT INTO station_roles (station_uuid, role_name) VALUES (gen_random_uuid(), '" + lathe + "')",
          std::string("UPDATE station_roles SET role_name = current_user"), std::string("DELETE FROM station_roles"),
          std::string("SELECT text FROM readings"), std::string("SELECT * FROM parts_latest"),
          std::string("SELECT * FROM stations"), std::string("SELECT part, row_hash FROM parts"),
          std::string("UPDATE parts SET verdict = 'PASS'"), std::string("DELETE FROM readings"),
          std::string("TRUNCATE stages"), std::string("SELECT what FROM changes"), std::string("DELETE FROM changes"),
          std::string("DROP TABLE readings")}) {
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), forbidden.c_str()), &PQclear);
        EXPECT_EQ(PQresultStatus(r.get()), PGRES_FATAL_ERROR) << forbidden;
        EXPECT_STREQ(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE), "42501") << forbidden << PQerrorMessage(c.get());
    }
}

// A folder copied to another PC with its settings: both send under one
// UUID; each says the other host, and the rows both hold arrive once.
TEST_F(StationRoleTest, OneUuidSendingFromTwoHostsIsSaidAndNothingArrivesTwice) {
    TempFolder a, b;
    AddBacklog(a.Path(), {.firstPart = 1, .parts = 3});
    Sender::Options first = Options(a.Path(), Admin());
    first.host = "pc-a";
    {
        Sender one(first);
        one.Start();
        ExpectAllThere(one, a.Path());
        EXPECT_FALSE(one.Status().otherHost) << one.Status().otherHost;
    }
    fs::copy(a.Path(), b.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    AddBacklog(b.Path(), {.firstPart = 4, .parts = 2, .year = 2025});
    Sender::Options second = Options(b.Path(), Admin());
    second.host = "pc-b";
    const std::string uuid = second.station.Uuid();
    ASSERT_EQ(uuid, first.station.Uuid());
    {
        Sender two(second);
        two.Start();
        ExpectAllThere(two, b.Path());
        const Failure other = two.Status().otherHost;
        ASSERT_EQ(other.code, Failure::Code::DatabaseOtherHost) << other;
        EXPECT_EQ(Words(other).rfind("the station UUID " + uuid + " was also sent from pc-a at ", 0), 0u) << other;
    }
    // The first PC, connecting again, hears of the second.
    {
        Sender one(first);
        one.Start();
        ASSERT_TRUE(WaitCaughtUp(one)) << one.Status().detail;
        ASSERT_EQ(one.Status().otherHost.code, Failure::Code::DatabaseOtherHost);
        EXPECT_EQ(one.Status().otherHost.args[1], "pc-b");
    }
    EXPECT_EQ(Sql("SELECT string_agg(host, ',' ORDER BY host) FROM station_hosts"), "pc-a,pc-b");
    // The second folder holds the first's rows and its own: the server holds each once.
    EXPECT_EQ(Differences(Admin(), b.Path(), uuid), "");
    EXPECT_EQ(ServerRows(Admin(), "parts", uuid), 5);
}

// Restored from a backup without station-uuid and the progress: the UUID
// comes back from the settings and every row sent again is passed over.
TEST_F(StationRoleTest, AFolderRestoredWithoutItsUuidTakesTheSettingsOneAndSendsNothingTwice) {
    TempFolder a;
    AddBacklog(a.Path(), {.firstPart = 1, .parts = 4});
    Sender::Options options = Options(a.Path(), Admin());
    const std::string kept = options.station.Uuid();
    {
        Sender sender(options);
        sender.Start();
        ExpectAllThere(sender, a.Path());
    }
    const long long parts = ServerRows(Admin(), "parts", kept), readings = ServerRows(Admin(), "readings", kept);
    fs::remove(a.Path() / StationIdentity::FileName());
    fs::remove(a.Path() / OutboxProgress::FileName());
    ASSERT_FALSE(StationIdentity::Load(a.Path(), "test-station", kept, "roundness.conf", options.station));
    EXPECT_EQ(options.station.Uuid(), kept);
    Sender again(options);
    again.Start();
    ExpectAllThere(again, a.Path());
    EXPECT_EQ(again.Status().heldRows, parts + readings);
    EXPECT_EQ(ServerRows(Admin(), "parts", kept), parts);
    EXPECT_EQ(ServerRows(Admin(), "readings", kept), readings);
    EXPECT_EQ(parts, 4);
}
