// The views of the latest rows and the README's queries on small known
// rows: the `latest` flag kept by every insert, whatever order a part's
// revisions arrive in and whoever inserts; the stages of files archived and
// begun anew; the queries' answers in the plant's time zone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DatabaseTestSupport.h"
#include "Schema.h"
#include "ServerFixture.h"

namespace fs = std::filesystem;
using namespace DatabaseTest;

namespace {

const std::string kStation = "11111111-2222-4333-8444-555555555555";

class LatestViewTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        Sql(Schema::Sql());
    }
    // A row of parts as an INSERT's VALUES: a part, its start (empty: none),
    // its revision, when it finished, complete or not, its roundness and verdict.
    static std::string Part(long part, const std::string &started, int revision, const std::string &finished,
                            bool complete = true, const std::string &roundness = "0.00200",
                            const std::string &verdict = "PASS") {
        const std::string quotedStart = started.empty() ? "NULL" : "'" + started + "'::timestamptz";
        return "('" + kStation + "', 'parts.csv', " + std::to_string(part * 10 + revision) + ", " +
               std::to_string(part) + ", " + std::to_string(revision) + ", " + quotedStart + ", " + finished + ", " +
               (complete ? "true" : "false") + ", 30, " + roundness + ", '" + verdict +
               "', '', '', '', '', '', '', '', md5('" + std::to_string(part) + "/" + started + "/" +
               std::to_string(revision) + "')::uuid)";
    }
    static std::string InsertParts(const std::string &rows) {
        return "INSERT INTO parts (station_uuid, file, line, part, revision, started, finished, complete, samples, "
               "roundness_mm, verdict, id, device, reasons, signals, operator, program_version, gauge, row_hash) "
               "VALUES " +
               rows + " ON CONFLICT (station_uuid, row_hash) DO NOTHING;";
    }
    // The README query of that name, its parameters put in.
    static std::string ReadmeQuery(const std::string &name, const std::string &tz, const std::string &from = {},
                                   const std::string &to = {}) {
        const std::string readme = ReadFile(ROUNDNESS_SOURCE_DIR "/README.md"),
                          marker = "<!-- query: " + name + " -->\n```sql\n";
        const std::size_t start = readme.find(marker);
        if (start == std::string::npos) return "SELECT 'no query " + name + " in the README'";
        const std::size_t end = readme.find("```", start + marker.size());
        std::string sql = readme.substr(start + marker.size(), end - start - marker.size());
        while (!sql.empty() && (sql.back() == '\n' || sql.back() == ';')) sql.pop_back();
        for (const auto &[parameter, value] : {std::pair{":'tz'", tz}, {":'from'", from}, {":'to'", to}})
            for (std::size_t at; (at = sql.find(parameter)) != std::string::npos;)
                sql.replace(at, std::string(parameter).size(), "'" + value + "'");
        return sql;
    }
    // Whether every flag is what comparing each row with its part's others says.
    std::string WrongFlags() {
        return Sql(
            "SELECT count(*) FROM parts p WHERE latest = EXISTS (SELECT 1 FROM parts q WHERE "
            "q.station_uuid = p.station_uuid AND q.part = p.part AND q.started IS NOT DISTINCT FROM p.started "
            "AND q.revision > p.revision)");
    }
};

}  // namespace

// A station's role that may only insert (the README's recipe) sends a
// part's revisions in one statement, in two, the later first, and again:
// each part's latest revision is the one flagged, and parts of one number
// begun at two times are two parts.
TEST_F(LatestViewTest, TheLatestRevisionIsFlaggedByEveryInsertInAnyOrder) {
    const std::string role = "writer_" + database_;
    // A station's own role, as the README's recipe makes it, holding the station's UUID.
    Sql("DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role + "; GRANT USAGE ON SCHEMA public TO " + role +
        "; SELECT roundness_grant_station('" + role +
        "'); INSERT INTO station_roles (station_uuid, role_name) VALUES ('" + kStation + "', '" + role + "')");
    const std::string t = "'2026-12-01T10:00:00+01'";
    const std::string d1 = "2026-12-01T09:00:00+01", d2 = "2027-01-05T09:00:00+01";
    struct Step {
        std::string rows;
        const char *latest;  // part, start's year (none: 0), revision of each part_latest row
    };
    const Step steps[] = {
        {Part(1, d1, 1, t), "1 2026 1"},
        // A revision in a later batch takes over.
        {Part(1, d1, 2, t), "1 2026 2"},
        // A revision arriving after a higher one (sent out of order) stays behind it.
        {Part(2, d1, 3, t) + ", " + Part(3, "", 1, t), "1 2026 2, 2 2026 3, 3 0 1"},
        {Part(2, d1, 1, t) + ", " + Part(3, "", 2, t) + ", " + Part(3, "", 4, t), "1 2026 2, 2 2026 3, 3 0 4"},
        // The files archived and begun anew: another part 1, and a resend changes nothing.
        {Part(1, d2, 1, t) + ", " + Part(1, d1, 1, t) + ", " + Part(1, d1, 2, t),
         "1 2026 2, 1 2027 1, 2 2026 3, 3 0 4"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.rows);
        Sql("SET ROLE " + role + "; " + InsertParts(step.rows));
        EXPECT_EQ(Sql("SELECT string_agg(part || ' ' || coalesce(extract(year FROM started AT TIME ZONE 'UTC'), 0) "
                      "|| ' ' || revision, ', ' ORDER BY part, started NULLS FIRST) FROM parts_latest"),
                  step.latest);
        EXPECT_EQ(WrongFlags(), "0");
    }
    // The role reads no value, the flag included.
    EXPECT_THROW(Sql("SET ROLE " + role + "; SELECT count(*) FROM parts WHERE latest"), std::runtime_error);
}

// The README's queries on known parts, in the plant's time zone whatever
// the session's: each part's latest revision counts once; the shift report
// takes the days asked for, last week's failures Monday to Monday.
TEST_F(LatestViewTest, TheReadmeQueriesAnswerOnKnownParts) {
    Sql("INSERT INTO stations (station_uuid, name, registered) VALUES ('" + kStation +
        "', 'old name', '2026-01-01'), ('" + kStation + "', 'A', '2026-06-01')");
    const auto berlin = [](const std::string &local) {
        return "'" + local + "'::timestamp AT TIME ZONE 'Europe/Berlin'";
    };
    const std::string d = "2026-12-01T09:00:00+01";
    Sql(InsertParts(Part(1, d, 1, berlin("2026-12-07 06:30"), true, "0.00300", "FAIL") + ", " +
                    Part(2, d, 1, berlin("2026-12-07 23:30"), true, "0.00100") + ", " +
                    Part(3, d, 1, berlin("2026-12-08 05:59"), true, "0.00300") + ", " +
                    Part(4, d, 1, berlin("2026-12-08 14:00"), true, "0.00500", "FAIL") + ", " +
                    // Outside the days asked for, and a part left incomplete.
                    Part(5, d, 1, berlin("2026-12-06 23:59")) + ", " + Part(6, d, 1, berlin("2026-12-14 00:00")) +
                    ", " + Part(7, d, 1, berlin("2026-12-08 10:00"), false)));
    Sql(InsertParts(Part(1, d, 2, berlin("2026-12-07 06:40"), true, "0.00200", "PASS")));
    const std::string shifts =
        "A|2026-12-07|early|1|0.00200|0.00200|0\n"
        "A|2026-12-07|night|2|0.00200|0.00300|0\n"
        "A|2026-12-08|late|1|0.00500|0.00500|1";
    for (const char *session : {"UTC", "Asia/Taipei", "America/New_York"})
        EXPECT_EQ(Sql(std::string("SET TimeZone = '") + session + "'; " +
                      ReadmeQuery("roundness per station and shift", "Europe/Berlin", "2026-12-07", "2026-12-14")),
                  shifts)
            << session;
    // In Taipei's days the same parts fall otherwise.
    EXPECT_NE(Sql(ReadmeQuery("roundness per station and shift", "Asia/Taipei", "2026-12-07", "2026-12-14")), shifts);

    // Last week's failures, against now: made and asked in one statement string, one transaction (one now()).
    const std::string monday = "(date_trunc('week', now() AT TIME ZONE 'Europe/Berlin') - interval '1 week')";
    const auto lastWeek = [&](const std::string &after) {
        return "(" + monday + " + interval '" + after + "') AT TIME ZONE 'Europe/Berlin'";
    };
    const std::string failed =
        "DELETE FROM parts; " +
        InsertParts(Part(11, d, 1, lastWeek("0 seconds"), true, "0.00500", "FAIL") + ", " +
                    Part(12, d, 1, lastWeek("-1 second"), true, "0.00500", "FAIL") + ", " +
                    Part(13, d, 1, lastWeek("3 days 10 hours"), true, "0.00500", "FAIL") + ", " +
                    Part(14, d, 1, lastWeek("6 days 23:59:59"), true, "0.00300", "FAIL") + ", " +
                    Part(15, d, 1, lastWeek("7 days"), true, "0.00500", "FAIL") + ", " +
                    Part(16, d, 1, lastWeek("2 days"), true, "0.00500", "FAIL") + ", " +
                    Part(16, d, 2, lastWeek("2 days 1 minute"), true, "0.00200", "PASS")) +
        "SET TimeZone = 'UTC'; SELECT string_agg(station || ' ' || part || ' r' || revision, ', ') FROM (" +
        ReadmeQuery("failed parts last week", "Europe/Berlin") + ") q";
    EXPECT_EQ(Sql(failed), "A 11 r1, A 13 r1, A 14 r1");
}

// A stages.csv moved into a subfolder and begun anew (numbers from 1
// again): the stages that count are the new file's, and a stage's limits
// count only if they were computed within the stage that counts.
TEST_F(LatestViewTest, StagesOfFilesArchivedAndBegunAnewAreTheNewOnes) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 2});
    Append(folder.Path() / "stages.csv",
           "stage,first_part,started,reason\n"
           "1,1,2026-02-01T06:00:00.000+01:00,\n"
           "2,40,2026-05-01T06:00:00.000+02:00,dressed\n"
           "3,90,2026-09-01T06:00:00.000+02:00,new batch\n");
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    const std::string stages =
        "SELECT string_agg(stage || ' ' || to_char(started AT TIME ZONE 'UTC', 'YYYY-MM'), "
        "', ' ORDER BY started) FROM stages_latest";
    EXPECT_EQ(Sql(stages), "1 2026-02, 2 2026-05, 3 2026-09");

    const fs::path archive = folder.Path() / "2026";
    fs::create_directory(archive);
    fs::rename(folder.Path() / "stages.csv", archive / "stages.csv");
    Append(folder.Path() / "stages.csv",
           "stage,first_part,started,reason\n"
           "1,1,2027-01-04T06:00:00.000+01:00,new year\n"
           "2,30,2027-02-01T06:00:00.000+01:00,dressed\n");
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    EXPECT_EQ(Sql("SELECT count(*) FROM stages"), "5");
    EXPECT_EQ(Sql(stages), "1 2027-01, 2 2027-02");

    // Limits of the old stages 1 and 3 and of the new stage 1, then the new stage 1's frozen.
    const std::string uuid = sender.Status().stationUuid;
    const auto limits = [&](int stage, const std::string &status, const std::string &computed) {
        return "('" + uuid + "', 'stage-limits.csv', 1, " + std::to_string(stage) + ", 'roundness', '" + status +
               "', 'normal', 1, 25, 25, 0.002, 0.004, 0, 0.001, 0.003, 0.0009, '" + computed + "', md5('" +
               std::to_string(stage) + computed + "')::uuid)";
    };
    const std::string insert =
        "INSERT INTO stage_limits (station_uuid, file, line, stage, characteristic, status, method, "
        "base_first_part, base_last_part, base_parts, cl_mm, ucl_mm, lcl_mm, mr_bar_mm, mr_ucl_mm, "
        "sigma_within_mm, computed, row_hash) VALUES ";
    Sql(insert + limits(1, "frozen", "2026-02-10T06:00:00+01") + ", " + limits(3, "frozen", "2026-09-10T06:00:00+02") +
        ", " + limits(1, "preliminary", "2027-01-05T06:00:00+01"));
    Sql(insert + limits(1, "frozen", "2027-01-20T06:00:00+01"));
    EXPECT_EQ(Sql("SELECT string_agg(stage || ' ' || status || ' ' || to_char(computed AT TIME ZONE 'UTC', "
                  "'YYYY-MM-DD'), ', ') FROM stage_limits_latest"),
              "1 frozen 2027-01-20");
}
