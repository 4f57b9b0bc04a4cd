/*
 * Runs the Sender end to end against real PostgreSQL servers. Each test writes CSV records into a
 * temporary folder with AddBacklog or Records, starts a Sender on them, and waits on its Status
 * through WaitCaughtUp or WaitFor. It then compares server and records with Differences or
 * ServerRows. Most tests use the SenderTest fixture's server and database; others run their own
 * PostgresServer when they must stop, freeze, reconfigure or encrypt it. Faults come from outside:
 * SQL on the schema table, locks, triggers, killed processes, terminated backends, bad passwords
 * and wrong certificates. The tests check the failure codes and words in the status, and whether
 * the outbox progress file was written or left as it was.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libpq-fe.h>
#include <unistd.h>
#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "DatabaseTestSupport.h"
#include "ServerFixture.h"
#include "OutboxProgress.h"
#include "PostgresServer.h"
#include "ProgramVersion.h"
#include "Records.h"
#include "Schema.h"
#include "Sender.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace DatabaseTest;

namespace {
// Fixture over ServerFixture, whose server_, database_, Admin() and Sql() the tests use;
// ExpectAllThere bundles the wait and the comparison that many tests end a send with.
class SenderTest : public ServerFixture {
protected:
    // Runs the sender until it has everything, then checks the server.
    void ExpectAllThere(Sender &sender, const fs::path &folder) {
        // A failed ASSERT here returns only from this helper, so the Differences check runs only
        // once the sender has caught up. The link is printed as its integer value.
        ASSERT_TRUE(WaitCaughtUp(sender))
            << "link " << static_cast<int>(sender.Status().link) << ": " << sender.Status().detail;
        // An empty string from Differences means the records and the server rows of this station's
        // uuid match.
        EXPECT_EQ(Differences(Admin(), folder, sender.Status().stationUuid), "");
    }
};

}  // namespace

TEST_F(SenderTest, ABacklogArrivesWholeInAnEmptyDatabaseAndNewRowsFollow) {
    TempFolder folder;
    // Parts 1 to 40 with their readings.
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 40});
    // Stage 1 starts at part 1; it is written before the sender starts, so the first send carries
    // it too.
    DatabaseTest::Append(folder.Path() / "stages.csv",
                         "stage,first_part,started,reason\n"
                         "1,1,2026-12-01T06:00:00.000+01:00,\n");
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ExpectAllThere(sender, folder.Path());
    EXPECT_EQ(server_->Sql("SELECT version FROM roundness_schema", database_), std::to_string(Schema::kVersion));
    EXPECT_EQ(server_->Sql("SELECT name FROM stations", database_), "test-station");
    // lastConfirmed is filled once a send was confirmed. Below, the 10 parts divisible by 4 at
    // revision 2 and the other 30 at revision 1 give a sum of 10×2 + 30×1 = 50.
    EXPECT_FALSE(sender.Status().lastConfirmed.empty());
    // The latest revision of each part: parts divisible by 4 are in revision 2.
    EXPECT_EQ(server_->Sql("SELECT count(*), sum(revision) FROM parts_latest", database_), "40|50");

    // Three more parts while the same sender runs: rows appended later must go out without a
    // restart, making 43 parts.
    AddBacklog(folder.Path(), {.firstPart = 41, .parts = 3});
    ExpectAllThere(sender, folder.Path());
    EXPECT_EQ(ServerRows(Admin(), "parts", sender.Status().stationUuid), 43);

    // A restart with the progress lost sends everything again: nothing changes.
    sender.Stop();
    // Without the progress file the new sender starts from the first row again; the comparison
    // after it shows the resend changed nothing.
    fs::remove(folder.Path() / OutboxProgress::FileName());
    Sender again(Options(folder.Path(), Admin()));
    again.Start();
    ExpectAllThere(again, folder.Path());

    // The README's example queries run on what arrived, with the plant's
    // time zone as their parameter, whatever the session's own.
    const std::string readme = ReadFile(fs::path(ROUNDNESS_SOURCE_DIR) / "README.md");
    // Takes a README query by name, fills in its psql-style placeholders, and runs it under a
    // chosen session time zone.
    const auto query = [&](const std::string &name, const std::string &plant, const std::string &session) {
        const std::string marker = "<!-- query: " + name + " -->\n```sql\n";
        const std::size_t start = readme.find(marker);
        // A missing marker fails the test and yields an empty result instead of reading from npos.
        EXPECT_NE(start, std::string::npos) << name;
        if (start == std::string::npos) return std::string();
        // The SQL runs from just after the marker up to the next code fence, which must follow the
        // marker.
        const std::size_t end = readme.find("```", start + marker.size());
        std::string sql = readme.substr(start + marker.size(), end - start - marker.size());
        // Each :'tz' (5 characters) becomes the plant zone as a quoted literal; the loop repeats
        // until none is left.
        for (std::size_t at; (at = sql.find(":'tz'")) != std::string::npos;) sql.replace(at, 5, "'" + plant + "'");
        // The backlog's month.
        for (std::size_t at; (at = sql.find(":'from'")) != std::string::npos;) sql.replace(at, 7, "'2026-12-01'");
        for (std::size_t at; (at = sql.find(":'to'")) != std::string::npos;) sql.replace(at, 5, "'2027-01-01'");
        // The parts picked, not their times, which the session shows in its own zone.
        if (name == "failed parts last week") {
            // The trailing semicolon is cut at its last occurrence and the query wrapped as
            // subquery q. The result becomes a count followed by "station part rrevision" entries,
            // which do not depend on the session's zone.
            sql =
                "SELECT count(*) || ': ' || coalesce(string_agg(station || ' ' || part || ' r' || revision, ', '), '') "
                "FROM (" +
                sql.substr(0, sql.rfind(';')) + ") q";
        }
        // SET TimeZone goes first in the same call, so the query runs in the session zone under
        // test.
        return server_->Sql("SET TimeZone = '" + session + "'; " + sql, database_);
    };
    // The same plant zone must give the same output under UTC and under New York. For the
    // roundness query, a different plant zone (Taipei) must change the output.
    for (const std::string name : {"roundness per station and shift", "failed parts last week"}) {
        const std::string berlin = query(name, "Europe/Berlin", "UTC");
        EXPECT_EQ(query(name, "Europe/Berlin", "America/New_York"), berlin) << name;
        if (name == "roundness per station and shift") {
            EXPECT_NE(berlin.find("test-station|"), std::string::npos) << berlin;
            EXPECT_NE(query(name, "Asia/Taipei", "UTC"), berlin);
        }
    }

    // The check itself sees a row changed and a row lost.
    server_->Sql("UPDATE readings SET text = 'x' WHERE line = 5; DELETE FROM parts WHERE line = 3", database_);
    // Differences must name both sides of the changed reading, plus the count and the missing line
    // of the deleted part: 42 parts on the server against 43 in the records.
    const std::string found = Differences(Admin(), folder.Path(), again.Status().stationUuid);
    EXPECT_NE(found.find("readings: readings.csv line 5 missing or different"), std::string::npos) << found;
    EXPECT_NE(found.find("readings: on the server only, from readings.csv line 5"), std::string::npos) << found;
    EXPECT_NE(found.find("parts: 42 rows on the server, 43 in the records"), std::string::npos) << found;
    EXPECT_NE(found.find("parts: parts.csv line 3 missing"), std::string::npos) << found;
}

TEST_F(SenderTest, ARowTheServerRefusesIsNamedAndSkippedAndTheRestArrives) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 10});
    // Well formed, but there is no 30 February: only the server knows.
    DatabaseTest::Append(folder.Path() / "readings.csv",
                         "11,2026-02-30T09:14:37.123+01:00,1,6,14.9250,14.9250,accepted,\n");
    // Parts from 12 on follow the bad row, so the sender must go past it.
    AddBacklog(folder.Path(), {.firstPart = 12, .parts = 10});
    Sender sender(Options(folder.Path(), Admin(), 100, 5));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    // Exactly one row is counted as skipped, and the last skip names the file and line.
    EXPECT_EQ(sender.Status().skipped, 1);
    const Failure skipped = sender.Status().lastSkipped;
    EXPECT_EQ(skipped.code, Failure::Code::DatabaseRowRefused) << skipped;
    EXPECT_EQ(Words(skipped).rfind("readings.csv line 312: ", 0), 0u) << skipped;
    EXPECT_NE(Words(skipped).find("out of range"), std::string::npos) << skipped;
    // 20 parts plus 20 × 31 readings make 640 rows, which is 20 × 32; the refused reading is not
    // among them.
    EXPECT_EQ(sender.Status().sentRows, 20 * 32);
    // The refused line is excused from the comparison by its file:line name.
    EXPECT_EQ(Differences(Admin(), folder.Path(), sender.Status().stationUuid, {"readings.csv:312"}), "");
}

// A power loss tore the last rows of both files, one inside a quoted text:
// the next start closes them, the sender skips them with a reason it counts
// and shows, and every whole row before and after arrives.
TEST_F(SenderTest, RowsTornByACrashAreSkippedInWordsAndTheRestArrives) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 10});
    // A reading cut inside its quoted text, with no line end.
    DatabaseTest::Append(folder.Path() / "readings.csv", "11,2026-12-15T09:14:37.123+01:00,1,6,14.9250,\"14.92");
    // A part row cut inside a quoted text.
    DatabaseTest::Append(folder.Path() / "parts.csv", "11,\"bad, text");
    {
        // Opening Records on the folder is the next start that closes both torn rows, one notice
        // each. The block ends it before more backlog is written.
        Records records(folder.Path());
        EXPECT_EQ(records.Notices().size(), 2u);
    }
    AddBacklog(folder.Path(), {.firstPart = 12, .parts = 10});
    Sender sender(Options(folder.Path(), Admin(), 100, 5));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    const SenderStatus s = sender.Status();
    EXPECT_EQ(s.skipped, 2);
    // Both skips count, and the last one carries the torn-row code.
    EXPECT_EQ(s.lastSkipped.code, Failure::Code::RowTorn) << s.lastSkipped;
    // Nothing waits, although two rows were skipped.
    EXPECT_EQ(s.partsWaiting + s.readingsWaiting, 0);
    EXPECT_EQ(Differences(Admin(), folder.Path(), s.stationUuid), "");
    // Parts 1 to 10 and 12 to 21 are whole: 20 parts and 20 × 31 readings. The torn rows of part
    // 11 stay off the server.
    EXPECT_EQ(ServerRows(Admin(), "parts", s.stationUuid), 20);
    EXPECT_EQ(ServerRows(Admin(), "readings", s.stationUuid), 20 * 31);
}

// A row longer than the outbox reads at once is skipped with its reason,
// counted, and the rows after it go on; nothing reads "up to date" past it.
TEST_F(SenderTest, ARowOverEightMegabytesIsSkippedInWordsAndTheRestArrives) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 3});
    // Quoted, with commas and line ends in it, as a text may be.
    std::string huge = "4,2026-12-15T09:14:37.123+01:00,1,6,14.9250,\"";
    // Grows the quoted text in 16-byte chunks, with a comma and a line end every 100th chunk,
    // until it passes 9 << 20 bytes (9 MiB), above the 8 MB limit.
    for (int i = 0; huge.size() < (9u << 20); ++i) huge += i % 100 == 0 ? "a,\nb" : "xxxxxxxxxxxxxxxx";
    huge += "\",accepted,\n";
    DatabaseTest::Append(folder.Path() / "readings.csv", huge);
    // The huge reading is part 4's, and no part row 4 is written; parts 5 to 7 follow it.
    AddBacklog(folder.Path(), {.firstPart = 5, .parts = 3});
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    const SenderStatus s = sender.Status();
    EXPECT_EQ(s.skipped, 1);
    EXPECT_EQ(s.lastSkipped.code, Failure::Code::DatabaseRowTooLong) << s.lastSkipped;
    EXPECT_EQ(Words(s.lastSkipped), "readings.csv line 95: a row longer than 8 MB is not sent");
    EXPECT_EQ(s.readingsWaiting, 0);
    // Parts 1 to 3 and 5 to 7: 6 parts with 6 × 31 readings, and nothing of the huge row.
    EXPECT_EQ(ServerRows(Admin(), "readings", s.stationUuid), 6 * 31);
    EXPECT_EQ(ServerRows(Admin(), "parts", s.stationUuid), 6);
}

// A roundness_schema table emptied, or one that is not ours, stops the
// sending with the reason said, and nothing is marked sent.
TEST_F(SenderTest, AnEmptyOrForeignSchemaTableIsSaid) {
    // One way to spoil the schema table: the SQL that does it, the failure code expected, and
    // words the message must contain.
    struct Case {
        const char *sql;
        Failure::Code code;
        const char *words;
    };
    int n = 0;
    // The table emptied, the table replaced by one without a version column, and the version
    // turned into the text 'two'.
    for (const Case &c : {Case{"DELETE FROM roundness_schema", Failure::Code::DatabaseSchemaEmpty,
                               "the table roundness_schema holds no schema version"},
                          Case{"DROP TABLE roundness_schema CASCADE; CREATE TABLE roundness_schema (release text)",
                               Failure::Code::DatabaseSchemaOther, "column \"version\" does not exist"},
                          Case{"ALTER TABLE roundness_schema ALTER version TYPE text; UPDATE roundness_schema SET "
                               "version = 'two'",
                               Failure::Code::DatabaseSchemaOther, "(version two)"}}) {
        SCOPED_TRACE(c.sql);
        // Each case gets its own database because its SQL leaves the schema table unusable; n
        // keeps the names apart.
        const std::string database = database_ + "_" + std::to_string(++n);
        server_->Sql("CREATE DATABASE " + database);
        const std::string conninfo = server_->SocketConnInfo("postgres", database);
        TempFolder folder;
        AddBacklog(folder.Path(), {.firstPart = 1, .parts = 2});
        {
            // A first sender lays out the schema and sends both parts before the table is spoiled;
            // its scope ends it.
            Sender first(Options(folder.Path(), conninfo));
            first.Start();
            ASSERT_TRUE(WaitCaughtUp(first)) << first.Status().detail;
        }
        server_->Sql(c.sql, database);
        // With the progress gone, the next sender has both parts to send again and meets the
        // spoiled table first.
        fs::remove(folder.Path() / OutboxProgress::FileName());
        Sender sender(Options(folder.Path(), conninfo));
        sender.Start();
        // Waits for this case's code; the link is Failing by then.
        ASSERT_TRUE(WaitFor([&] { return sender.Status().detail.code == c.code; })) << sender.Status().detail;
        EXPECT_EQ(sender.Status().link, SenderStatus::Link::Failing);
        EXPECT_NE(Words(sender.Status().detail).find(c.words), std::string::npos) << sender.Status().detail;
        // Both parts still wait and no progress file exists, so a failed schema check marks
        // nothing sent.
        EXPECT_EQ(sender.Status().partsWaiting, 2);
        EXPECT_FALSE(fs::exists(folder.Path() / OutboxProgress::FileName()));
    }
}

TEST_F(SenderTest, TwoStationsOfOneNameNeverMix) {
    TempFolder first, second;
    AddBacklog(first.Path(), {.firstPart = 1, .parts = 8});
    // The second folder is written with the oldHeader option.
    AddBacklog(second.Path(), {.firstPart = 1, .parts = 5, .oldHeader = true});
    Sender one(Options(first.Path(), Admin()));
    Sender two(Options(second.Path(), Admin()));
    one.Start();
    two.Start();
    ExpectAllThere(one, first.Path());
    ExpectAllThere(two, second.Path());
    // Each folder has its own station uuid, although the two stations share one name, as the count
    // below shows.
    EXPECT_NE(one.Status().stationUuid, two.Status().stationUuid);
    // Two station rows and one distinct name.
    EXPECT_EQ(server_->Sql("SELECT count(*), count(DISTINCT name) FROM stations", database_), "2|1");
    // 8 + 5 = 13 latest parts, none lost to the other station.
    EXPECT_EQ(server_->Sql("SELECT count(*) FROM parts_latest", database_), "13");
}

TEST_F(SenderTest, TheServerAbsentAtStartIsWaitedForWithGrowingPauses) {
    // Created but not started, so its socket does not exist yet.
    PostgresServer late;
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 10});
    Sender sender(Options(folder.Path(), late.SocketConnInfo()));
    sender.Start();
    ASSERT_TRUE(WaitFor([&] { return sender.Status().link == SenderStatus::Link::Failing; }));
    const SenderStatus failing = sender.Status();
    EXPECT_EQ(failing.problem, SenderStatus::Problem::Server);
    // The connect fails on the missing socket file.
    EXPECT_NE(Words(failing.detail).find("No such file or directory"), std::string::npos) << failing.detail;
    // 10 parts and 10 × 31 = 310 readings wait, and no progress file is written.
    EXPECT_EQ(failing.partsWaiting, 10);
    EXPECT_EQ(failing.readingsWaiting, 310);
    EXPECT_FALSE(fs::exists(folder.Path() / OutboxProgress::FileName()));
    // The sender finds the server by itself once it runs.
    late.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    EXPECT_EQ(Differences(late.SocketConnInfo(), folder.Path(), sender.Status().stationUuid), "");
}

// Parameterized over the stop mode; it runs its own server instead of using the fixture's.
class SenderStopTest : public testing::TestWithParam<PostgresServer::StopMode> {};

TEST_P(SenderStopTest, TheServerStoppedInTheMiddleOfABacklog) {
    PostgresServer server;
    server.Start();
    TempFolder folder;
    // 3000 parts, so the backlog is still going out when the stop comes.
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 3000, .awkwardTexts = false});
    Sender sender(Options(folder.Path(), server.TcpConnInfo(), 500, 50));
    sender.Start();
    // The stop must land after the first rows were sent.
    ASSERT_TRUE(WaitFor([&] { return sender.Status().sentRows > 0; }));
    server.Stop(GetParam());
    const SenderStatus stopped = sender.Status();
    EXPECT_FALSE(UpToDate(stopped)) << "the backlog went out before the stop: make it larger";
    ASSERT_TRUE(WaitFor([&] { return sender.Status().link == SenderStatus::Link::Failing; }));
    // A failure detail is set while the link fails.
    EXPECT_TRUE(sender.Status().detail);
    server.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    EXPECT_EQ(Differences(server.TcpConnInfo(), folder.Path(), sender.Status().stationUuid), "");
}

// The modes become the test name suffixes "Fast" and "Immediate".
INSTANTIATE_TEST_SUITE_P(Modes, SenderStopTest,
                         testing::Values(PostgresServer::StopMode::Fast, PostgresServer::StopMode::Immediate),
                         [](const auto &mode) {
                             return mode.param == PostgresServer::StopMode::Fast ? "Fast" : "Immediate";
                         });

// A server that stops answering in the middle of a send (a frozen machine:
// the connection stays open, nothing answers) is said within the link's
// answer timeout, the link tries again with its pauses while it stays
// frozen, and once it answers again every row is there exactly once. The
// link's timeouts are made short here; the defaults say it within 30 s.
TEST(SenderFrozenServerTest, AServerThatStopsAnsweringMidSendIsSaidAndNothingIsLostOrDoubled) {
    PostgresServer server;
    server.Start();
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 3000, .awkwardTexts = false});
    Sender::Options options = Options(folder.Path(), server.TcpConnInfo(), 500, 50);
    // Short link timeouts; the 6 s shows up in the expected words below.
    options.connection.SetTimeouts(4s, 6s);
    Sender sender(std::move(options));
    sender.Start();
    ASSERT_TRUE(WaitFor([&] { return sender.Status().sentRows > 0; }));
    server.Freeze();
    // Rows counted after this point bound how much was counted past the freeze.
    const long long sentAtFreeze = sender.Status().sentRows;
    EXPECT_FALSE(UpToDate(sender.Status())) << "the backlog went out before the freeze: make it larger";
    // The hang on the open connection must first be reported as DatabaseNotAnswering.
    ASSERT_TRUE(WaitFor([&] {
        const SenderStatus s = sender.Status();
        return s.link == SenderStatus::Link::Failing && s.detail.code == Failure::Code::DatabaseNotAnswering;
    })) << sender.Status().detail;
    EXPECT_EQ(Words(sender.Status().detail),
              "the server has not answered for 6 s: the connection is given up and made again");
    EXPECT_GT(sender.Status().readingsWaiting + sender.Status().partsWaiting, 0);
    // Tried again while frozen: a connect the server does not answer either.
    ASSERT_TRUE(WaitFor([&] { return sender.Status().detail.code == Failure::Code::DatabaseNoAnswer; }))
        << sender.Status().detail;
    EXPECT_EQ(sender.Status().link, SenderStatus::Link::Failing);
    // At most the batch under way at the freeze was counted after it.
    EXPECT_LE(sender.Status().sentRows, sentAtFreeze + 500);
    // After the thaw, the same sender must finish on its own.
    server.Thaw();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    const std::string uuid = sender.Status().stationUuid;
    EXPECT_EQ(Differences(server.TcpConnInfo(), folder.Path(), uuid), "");
    // 3000 parts and 93,000 readings, no more: nothing was doubled by the retries.
    EXPECT_EQ(ServerRows(server.TcpConnInfo(), "parts", uuid), 3000);
    EXPECT_EQ(ServerRows(server.TcpConnInfo(), "readings", uuid), 3000 * 31);
}

// A server too slow for a batch within the statement timeout (here a
// trigger of the plant's that takes 5 ms a reading): the timeout is said,
// and smaller batches then make progress until everything is there.
TEST_F(SenderTest, BatchesTheStatementTimeoutEndsGetSmallerUntilTheyPass) {
    // Only the function for now. The trigger needs the readings table, which the first sender's
    // schema creates.
    Sql("CREATE FUNCTION slow() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_sleep(0.005); RETURN NEW; "
        "END $$");
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 1});
    {
        Sender first(Options(folder.Path(), Admin()));
        first.Start();
        // The schema and part 1 arrive without the trigger.
        ExpectAllThere(first, folder.Path());
    }
    // Each reading insert now takes at least 5 ms.
    Sql("CREATE TRIGGER slow BEFORE INSERT ON readings FOR EACH ROW EXECUTE FUNCTION slow()");
    // 80 more parts make 2480 readings, about 12.4 s of trigger time in all.
    AddBacklog(folder.Path(), {.firstPart = 2, .parts = 80});
    Sender::Options options = Options(folder.Path(), Admin(), 2000, 200);
    options.connection.SetTimeouts(2s, 10s);
    // Keeps the last failure seen, because the detail may be clear again once everything is up to
    // date.
    Failure timedOut;
    Sender sender(std::move(options));
    sender.Start();
    ASSERT_TRUE(WaitFor([&] {
        const Failure now = sender.Status().detail;
        if (now) timedOut = now;
        // The wait ends only when both hold: up to date, and a failure seen on the way.
        return UpToDate(sender.Status()) && timedOut;
    })) << sender.Status().detail;
    EXPECT_NE(Words(timedOut).find("statement timeout"), std::string::npos) << timedOut;
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    EXPECT_EQ(Differences(Admin(), folder.Path(), sender.Status().stationUuid), "");
    // 81 parts × 31 readings, every one inserted.
    EXPECT_EQ(ServerRows(Admin(), "readings", sender.Status().stationUuid), 81 * 31);
}

// At the end of a run the rows written last go out before the sender ends.
TEST_F(SenderTest, FinishSendsWhatWasWrittenLastAndThenEnds) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 5});
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ExpectAllThere(sender, folder.Path());
    // One more part after the sender caught up; Finish must send it.
    AddBacklog(folder.Path(), {.firstPart = 6, .parts = 1});
    EXPECT_TRUE(sender.Finish(Deadline::In(120s))) << sender.Status().detail;
    EXPECT_EQ(Differences(Admin(), folder.Path(), sender.Status().stationUuid), "");
    // All 6 parts are on the server once Finish returns true.
    EXPECT_EQ(ServerRows(Admin(), "parts", sender.Status().stationUuid), 6);

    // A link that fails does not hold the end up for the time given: the
    // rows wait in the records for the next start.
    Sender failing(Options(folder.Path(), "host=" + server_->SocketFolder().string() + " port=1 user=postgres"));
    failing.Start();
    ASSERT_TRUE(WaitFor([&] { return failing.Status().link == SenderStatus::Link::Failing; }));
    // Part 7 is written while the link fails and stays waiting.
    AddBacklog(folder.Path(), {.firstPart = 7, .parts = 1});
    const auto start = std::chrono::steady_clock::now();
    // Finish reports failure, and the 300 s bound shows it did not wait out the whole 600 s.
    EXPECT_FALSE(failing.Finish(Deadline::In(600s)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300s);
}

TEST_F(SenderTest, KilledAtRandomMomentsOfASendTwentyTimes) {
    TempFolder folder;
    // 300 parts before the first round.
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 300});
    const std::string child = fs::path(ROUNDNESS_SENDER_CHILD).string();
    std::mt19937 random(std::random_device{}());
    std::string uuid;
    int midSend = 0;
    for (int round = 0; round < 20; ++round) {
        // Each round adds 100 parts, numbered 301, 401, and so on up to 2300.
        AddBacklog(folder.Path(), {.firstPart = 301 + round * 100, .parts = 100});
        // The child program gets the folder, the conninfo and "300".
        ChildProcess sender({child, folder.Path().string(), Admin(), "300"});
        // The child says "sending" when its first batch is on its way.
        ASSERT_TRUE(sender.NextLine(60s).has_value()) << sender.Stderr();
        // A random 0 to 150 ms after the first batch set out, so the kills fall at different
        // moments of a send.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 150)(random)));
        sender.Signal(SIGKILL);
        ASSERT_TRUE(sender.Wait(30s));
        // A process ended by SIGKILL is expected to show exit code 128 + SIGKILL.
        EXPECT_EQ(sender.ExitCode(), 128 + SIGKILL) << sender.Stderr();
        // Rounds where the child never printed "up to date" count as kills during a send.
        if (sender.Stdout().find("up to date") == std::string::npos) ++midSend;
    }
    EXPECT_GE(midSend, 5) << "the kills should land in the middle of a send";
    // With --until-done the child sends everything and exits with 0.
    ChildProcess last({child, folder.Path().string(), Admin(), "300", "--until-done"});
    ASSERT_TRUE(last.Wait(600s));  // a busy machine sends 2,300 parts slowly
    ASSERT_EQ(last.ExitCode(), 0) << last.Stderr();
    StationIdentity identity;
    // The uuid is read from the station identity stored in the folder, since no Sender status
    // exists in this process.
    ASSERT_FALSE(StationIdentity::Load(folder.Path(), "", identity));
    uuid = identity.Uuid();
    EXPECT_EQ(Differences(Admin(), folder.Path(), uuid), "");
    // 2300 parts give 71,300 readings, each exactly once despite the kills.
    EXPECT_EQ(ServerRows(Admin(), "readings", uuid), (300 + 20 * 100) * 31);
}

TEST_F(SenderTest, RefusedConnectionsAreShownInWordsAndNothingIsMarkedSent) {
    // Role gauge with a password; it owns the test database.
    server_->Sql(
        "DROP ROLE IF EXISTS gauge; CREATE ROLE gauge LOGIN PASSWORD 'right-one'; "
        "GRANT ALL ON DATABASE " +
        database_ + " TO gauge; ALTER DATABASE " + database_ + " OWNER TO gauge");
    server_->SetHba("local all all trust\nhost all all 127.0.0.1/32 scram-sha-256\n");
    server_->Reload();
    TempFolder folder;
    const fs::path passFile = folder.Path() / "pgpass";
    // Writes the password file owner-only; libpq ignores a password file that group or others can
    // read.
    const auto pass = [&](const std::string &password) {
        std::ofstream(passFile) << "*:*:*:gauge:" << password << "\n";
        fs::permissions(passFile, fs::perms::owner_read | fs::perms::owner_write);
    };
    pass("wrong-one");
    // libpq reads the password file named by PGPASSFILE.
    setenv("PGPASSFILE", passFile.c_str(), 1);
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 5});
    struct Case {
        std::string conninfo, words;
    };
    const std::string where = "host=127.0.0.1 port=" + std::to_string(server_->Port());
    int refusals = 0;
    // Four refusals: wrong password, unknown role, unknown database, and a socket that does not
    // exist.
    for (const Case &c :
         {Case{where + " user=gauge dbname=" + database_, "password authentication failed for user \"gauge\""},
          Case{server_->SocketConnInfo("nobody_here", database_), "role \"nobody_here\" does not exist"},
          Case{server_->SocketConnInfo("postgres", "missing"), "database \"missing\" does not exist"},
          Case{"host=" + server_->SocketFolder().string() + " port=1 user=postgres", "No such file or directory"}}) {
        Sender sender(Options(folder.Path(), c.conninfo));
        sender.Start();
        ASSERT_TRUE(WaitFor([&] { return sender.Status().link == SenderStatus::Link::Failing; })) << c.conninfo;
        // Measuring goes on: the records take rows while the link fails.
        Records records(folder.Path());
        ReadingRow row;
        row.part = 99;
        // Each case's reading a second later: four readings, four rows.
        row.time = "2026-12-15T09:14:3" + std::to_string(++refusals) + ".123+01:00";
        row.status = ReadingRow::Status::Ignored;
        row.text = "14.9250";
        records.Add(row);
        EXPECT_FALSE(records.Error());
        EXPECT_NE(Words(sender.Status().detail).find(c.words), std::string::npos) << sender.Status().detail;
        // The right password must never show in the words.
        EXPECT_EQ(Words(sender.Status().detail).find("right-one"), std::string::npos);
        EXPECT_EQ(sender.Status().sentRows, 0);
        // 5 parts give 155 readings, and each case adds one; more than 155 means the new row is
        // counted as waiting.
        EXPECT_TRUE(WaitFor([&] { return sender.Status().readingsWaiting > 155; }, 30s));
        EXPECT_FALSE(fs::exists(folder.Path() / OutboxProgress::FileName()));
    }
    // The right password in the password file: everything arrives.
    pass("right-one");
    // The same conninfo as the first refused case now succeeds with the corrected file.
    Sender sender(Options(folder.Path(), where + " user=gauge dbname=" + database_));
    sender.Start();
    ExpectAllThere(sender, folder.Path());
    // Puts back the environment and the server's rules so they do not carry over into later tests.
    unsetenv("PGPASSFILE");
    server_->SetHba("local all all trust\nhost all all 127.0.0.1/32 trust\n");
    server_->Reload();
}

// A warning the server gives beside the results (a trigger of the plant's,
// say) is kept in the link's words, for the log and the status line.
TEST_F(SenderTest, AServersWarningIsKeptInTheLinksWords) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 2});
    {
        Sender first(Options(folder.Path(), Admin()));
        first.Start();
        ExpectAllThere(first, folder.Path());
        // A plain send leaves no notice.
        EXPECT_FALSE(first.Status().notice) << first.Status().notice;
    }
    // Every part insert now raises a warning beside its result.
    Sql("CREATE FUNCTION audit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE WARNING 'parts are audited'; "
        "RETURN NEW; END $$; CREATE TRIGGER audit BEFORE INSERT ON parts FOR EACH ROW EXECUTE FUNCTION audit()");
    AddBacklog(folder.Path(), {.firstPart = 3, .parts = 1});
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ExpectAllThere(sender, folder.Path());
    // The warning's text is kept as a DatabaseNotice in the status.
    EXPECT_EQ(sender.Status().notice, Failure(Failure::Code::DatabaseNotice, {"parts are audited"}));
}

// A password file others may read: libpq passes it over with a warning of
// its own at every connect; the link says it once in its words beside the
// refusal, and nothing of libpq's reaches standard error.
TEST(SenderPasswordFileTest, AnOpenPasswordFileIsSaidOnceAndNotByLibpq) {
    PostgresServer server;
    // log_connections lets the test count connects from the server log.
    server.Configure("log_connections = on\n");
    server.Start();
    server.Sql("CREATE ROLE gauge LOGIN PASSWORD 'right-one'");
    server.Sql("CREATE DATABASE quality OWNER gauge");
    server.SetHba("local all all trust\nhost all all 127.0.0.1/32 scram-sha-256\n");
    server.Reload();
    TempFolder folder;
    const fs::path passFile = folder.Path() / "pgpass";
    std::ofstream(passFile) << "*:*:*:gauge:right-one\n";
    // Group and others may read the file, so libpq passes it over.
    fs::permissions(passFile,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    setenv("PGPASSFILE", passFile.c_str(), 1);
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 2});
    // This process's standard error, where libpq writes its warning.
    const fs::path errors = folder.Path() / "stderr";
    // Saves standard error so it can be put back after the sender has run.
    const int saved = dup(2);
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    // fd 2 now writes to the file; the extra descriptor is closed because dup2 made a copy.
    dup2(file, 2);
    close(file);
    const auto connections = [&] {
        const std::string log = server.Log();
        std::size_t count = 0;
        // Advancing at past each match counts every connect line once.
        for (std::size_t at = 0; (at = log.find("connection received: host=127.0.0.1", at)) != std::string::npos; ++at)
            ++count;
        return count;
    };
    {
        Sender sender(Options(folder.Path(), server.TcpConnInfo("gauge", "quality")));
        sender.Start();
        // Three connects: the warning would have come three times.
        EXPECT_TRUE(WaitFor([&] { return connections() >= 3; }));
        const SenderStatus s = sender.Status();
        EXPECT_EQ(s.link, SenderStatus::Link::Failing);
        // With the file passed over, libpq had no password to offer.
        EXPECT_NE(Words(s.detail).find("no password supplied"), std::string::npos) << s.detail;
        // The link says the open password file once, as its own notice naming the file.
        EXPECT_EQ(s.notice, Failure(Failure::Code::DatabasePassfileOpen, {passFile.string()}));
    }
    // The sender's scope has ended, so standard error can be put back.
    dup2(saved, 2);
    close(saved);
    // None of libpq's warnings reached the file.
    EXPECT_EQ(ReadFile(errors), "");
    // Made private, the same file is used.
    fs::permissions(passFile, fs::perms::owner_read | fs::perms::owner_write);
    Sender sender(Options(folder.Path(), server.TcpConnInfo("gauge", "quality")));
    sender.Start();
    EXPECT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    EXPECT_FALSE(sender.Status().notice) << sender.Status().notice;
    unsetenv("PGPASSFILE");
}

TEST_F(SenderTest, ADatabaseOfANewerSchemaIsRefusedWithTheReason) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 2});
    {
        Sender sender(Options(folder.Path(), Admin()));
        sender.Start();
        ExpectAllThere(sender, folder.Path());
    }
    // A schema one version newer than this build knows.
    server_->Sql("UPDATE roundness_schema SET version = " + std::to_string(Schema::kVersion + 1), database_);
    // The progress as it stood, so it can be shown unchanged after the refusal.
    const std::string before = ReadFile(folder.Path() / OutboxProgress::FileName());
    AddBacklog(folder.Path(), {.firstPart = 3, .parts = 2});
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ASSERT_TRUE(WaitFor([&] { return sender.Status().link == SenderStatus::Link::Failing; }));
    EXPECT_EQ(sender.Status().problem, SenderStatus::Problem::NewerSchema);
    EXPECT_EQ(sender.Status().schemaVersion, Schema::kVersion + 1);
    // Both new parts wait.
    EXPECT_EQ(sender.Status().partsWaiting, 2);
    sender.Stop();
    // The progress file is byte for byte as before, and the server keeps only the first 2 parts.
    EXPECT_EQ(ReadFile(folder.Path() / OutboxProgress::FileName()), before);
    EXPECT_EQ(ServerRows(Admin(), "parts", sender.Status().stationUuid), 2);
}

// A backlog of readings goes out on two connections: the next batch on the
// second while one is sent, so the server inserts with two processes. Held
// by a lock, both are seen waiting; the second connection ended there, its
// batch goes on the first; every row arrives once.
TEST_F(SenderTest, ABacklogOfReadingsGoesOutOnTwoConnectionsAndALostOneLosesNothing) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 2});
    Sender sender(Options(folder.Path(), Admin(), 100));
    sender.Start();
    ExpectAllThere(sender, folder.Path());

    // A separate connection that holds a lock; the PQfinish deleter closes it at scope end.
    std::unique_ptr<PGconn, decltype(&PQfinish)> locker(PQconnectdb(Admin().c_str()), &PQfinish);
    ASSERT_EQ(PQstatus(locker.get()), CONNECTION_OK);
    // PQexec runs both statements, and the transaction stays open, so the lock holds until COMMIT.
    PQclear(PQexec(locker.get(), "BEGIN; LOCK TABLE readings IN EXCLUSIVE MODE"));
    AddBacklog(folder.Path(), {.firstPart = 3, .parts = 40});
    // Wake makes the sender look at the new rows now.
    sender.Wake();
    // Inserts into readings that are blocked on a lock.
    const std::string waiting =
        "FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND query LIKE '%INSERT INTO readings%'";
    // Two inserts waiting at once means two connections are sending.
    EXPECT_TRUE(WaitFor([&] { return server_->Sql("SELECT count(*) " + waiting, database_) == "2"; }))
        << server_->Sql("SELECT count(*) " + waiting, database_) << " inserts waiting";
    // The second connection is the one that began last.
    EXPECT_EQ(
        server_->Sql("SELECT pg_terminate_backend(pid) " + waiting + " ORDER BY backend_start DESC LIMIT 1", database_),
        "t");
    // Releases the lock so the first connection can go on, including the lost batch.
    PQclear(PQexec(locker.get(), "COMMIT"));
    ExpectAllThere(sender, folder.Path());
    // A heldRows count of 0 means no batch was sent twice.
    EXPECT_EQ(sender.Status().heldRows, 0) << "a batch was sent twice";
}

TEST_F(SenderTest, ATableLockedForTenSecondsHoldsNothingUp) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 5});
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ExpectAllThere(sender, folder.Path());

    std::unique_ptr<PGconn, decltype(&PQfinish)> locker(PQconnectdb(Admin().c_str()), &PQfinish);
    ASSERT_EQ(PQstatus(locker.get()), CONNECTION_OK);
    // ACCESS EXCLUSIVE blocks every use of readings by others, reads included.
    PQclear(PQexec(locker.get(), "BEGIN; LOCK TABLE readings IN ACCESS EXCLUSIVE MODE"));
    const long long sentBefore = sender.Status().sentRows;
    // Readings keep being recorded while the sender waits for the lock.
    Records records(folder.Path());
    const auto until = std::chrono::steady_clock::now() + 10s;
    long part = 6;
    std::chrono::nanoseconds slowest{0};
    int recorded = 0;
    // One reading every 100 ms for 10 s, about 100 in all; at least 50 are required.
    while (std::chrono::steady_clock::now() < until) {
        ReadingRow row;
        row.part = part;
        char time[40];
        // The time's minute and second come from the counter, so the readings stay distinct.
        std::snprintf(time, sizeof time, "2026-12-15T09:%02d:%02d.123+01:00", recorded / 60 % 60, recorded % 60);
        row.time = time;
        // Indexes run 1 to 30.
        row.index = recorded % 30 + 1;
        row.digits = 250;
        row.text = "14.9250";
        const auto start = std::chrono::steady_clock::now();
        records.Add(row);
        slowest = std::max<std::chrono::nanoseconds>(slowest, std::chrono::steady_clock::now() - start);
        ASSERT_FALSE(records.Error());
        ++recorded;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_GE(recorded, 50);
    // Nothing was sent while the lock held.
    EXPECT_EQ(sender.Status().sentRows, sentBefore) << "the lock held nothing";
    // Every reading recorded during the lock is counted as waiting.
    EXPECT_TRUE(WaitFor([&] { return sender.Status().readingsWaiting == recorded; }, 30s))
        << sender.Status().readingsWaiting << " waiting of " << recorded;
    // No single Add took 2 s or more, so recording never waited on the server.
    EXPECT_LT(slowest, 2s) << "recording waited for the server";
    PQclear(PQexec(locker.get(), "COMMIT"));
    ExpectAllThere(sender, folder.Path());
}

// The README's role for the plant's viewers reads every table and view the
// schema makes, the change log and the operators included, and changes nothing.
TEST_F(SenderTest, TheReadmesReadOnlyRoleReadsEveryTableAndViewAndChangesNothing) {
    const std::string readme = ReadFile(fs::path(ROUNDNESS_SOURCE_DIR) / "README.md");
    // The README's role script sits between this marker and the next code fence.
    const std::string begin = "<!-- read-only role -->\n```sql\n";
    const std::size_t start = readme.find(begin);
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("```", start + begin.size());
    std::string sql = readme.substr(start + begin.size(), end - start - begin.size());
    // Each "quality" (7 characters) becomes the test database's name.
    for (std::size_t at; (at = sql.find("quality")) != std::string::npos;) sql.replace(at, 7, database_);

    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 3});
    {
        Records records(folder.Path());
        // A change row of operator 17, so the viewer has a changes row to read.
        records.Add(ChangeRow{"2026-12-15T09:14:37.123+01:00", "17", "tolerance", "0.0025", "0.003",
                              "drawing revision C", Gauge::kProgramVersion});
        ASSERT_FALSE(records.Error());
    }
    Sender owner(Options(folder.Path(), Admin()));
    owner.Start();
    ExpectAllThere(owner, folder.Path());
    // Drops a gauge_viewer left over, so the script can create the role.
    server_->Sql("DROP ROLE IF EXISTS gauge_viewer", database_);
    server_->Sql(sql, database_);

    std::unique_ptr<PGconn, decltype(&PQfinish)> c(
        PQconnectdb(server_->SocketConnInfo("gauge_viewer", database_).c_str()), &PQfinish);
    ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK);
    // Runs a query as the viewer, fails the test unless it returns rows, and gives the first cell
    // or an empty string.
    const auto one = [&](const std::string &query) {
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), query.c_str()), &PQclear);
        EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << query << ": " << PQerrorMessage(c.get());
        return PQntuples(r.get()) > 0 ? std::string(PQgetvalue(r.get(), 0, 0)) : std::string();
    };
    // Every table and view there is, as the schema made them.
    const std::string relations =
        Sql("SELECT string_agg(table_name, ',' ORDER BY table_name) FROM information_schema.tables "
            "WHERE table_schema = 'public'");
    ASSERT_NE(relations.find("changes"), std::string::npos) << relations;
    // Counts the rows of each relation in turn; any permission error fails one().
    for (std::size_t from = 0; from < relations.size();) {
        const std::size_t comma = std::min(relations.find(',', from), relations.size());
        one("SELECT count(*) FROM " + relations.substr(from, comma - from));
        from = comma + 1;
    }
    EXPECT_EQ(one("SELECT operator || ' ' || what || ' ' || old || ' ' || new || ' ' || reason FROM changes"),
              "17 tolerance 0.0025 0.003 drawing revision C");
    // One write of each kind: insert, update, delete, truncate and drop.
    for (const char *forbidden :
         {"INSERT INTO stations (station_uuid, name) VALUES (gen_random_uuid(), 'x')",
          "UPDATE parts SET verdict = 'PASS'", "DELETE FROM changes", "TRUNCATE readings", "DROP TABLE changes"}) {
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), forbidden), &PQclear);
        EXPECT_EQ(PQresultStatus(r.get()), PGRES_FATAL_ERROR) << forbidden;
        // 42501 is PostgreSQL's insufficient_privilege code.
        EXPECT_STREQ(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE), "42501") << forbidden << PQerrorMessage(c.get());
    }
}

TEST(SenderTlsTest, VerifyFullAgainstTheServersAuthorityAndRefusedAgainstAnother) {
    PostgresServer server;
    TempFolder keys;
    // Runs openssl in the keys folder; a failed ASSERT returns only from this lambda.
    const auto openssl = [&](const std::vector<std::string> &args) {
        std::vector<std::string> argv = {"openssl"};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess::Options options;
        options.workingDirectory = keys.Path().string();
        ChildProcess p(argv, options);
        ASSERT_TRUE(p.Wait(60s));
        ASSERT_EQ(p.ExitCode(), 0) << p.Stderr();
    };
    // Two self-signed authorities with unencrypted keys (-nodes) valid for 2 days; only "ca" signs
    // the server.
    for (const std::string ca : {"ca", "other-ca"})
        openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Test " + ca, "-keyout",
                 ca + ".key", "-out", ca + ".crt"});
    // A request for the server key with CN localhost.
    openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout", "server.key", "-out",
             "server.csr"});
    // The subject alternative names that verify-full checks against the host connected to.
    DatabaseTest::Append(keys.Path() / "san.ext", "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
    // Signs the server certificate with ca, adding the names.
    openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial", "-days", "2",
             "-extfile", "san.ext", "-out", "server.crt"});
    server.WriteDataFile("server.crt", ReadFile(keys.Path() / "server.crt"));
    server.WriteDataFile("server.key", ReadFile(keys.Path() / "server.key"));
    server.Configure("ssl = on\nssl_cert_file = 'server.crt'\nssl_key_file = 'server.key'\n");
    // TCP connects are accepted only over TLS.
    server.SetHba("local all all trust\nhostssl all all 127.0.0.1/32 trust\n");
    server.Start();

    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 4});
    // verify-full to host localhost; the root certificate path is appended per case.
    const std::string base = "postgresql://postgres@localhost:" + std::to_string(server.Port()) +
                             "/postgres?sslmode=verify-full&sslrootcert=";
    {
        // Checked against the other authority, the server's certificate cannot be verified.
        Sender refused(Options(folder.Path(), base + (keys.Path() / "other-ca.crt").string()));
        refused.Start();
        ASSERT_TRUE(WaitFor([&] { return refused.Status().link == SenderStatus::Link::Failing; }));
        EXPECT_NE(Words(refused.Status().detail).find("certificate verify failed"), std::string::npos)
            << refused.Status().detail;
        EXPECT_EQ(refused.Status().sentRows, 0);
    }
    // The refused sender marked nothing sent.
    EXPECT_FALSE(fs::exists(folder.Path() / OutboxProgress::FileName()));
    Sender sender(Options(folder.Path(), base + (keys.Path() / "ca.crt").string()));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    // The working link reports encryption.
    EXPECT_TRUE(sender.Status().encrypted);
    EXPECT_EQ(Differences(server.SocketConnInfo(), folder.Path(), sender.Status().stationUuid), "");
}
