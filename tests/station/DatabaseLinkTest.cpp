/*
 * Tests DatabaseLink at two levels. The static StatusWords turns a SenderStatus into status-line
 * text, or "" when nothing is shown. Links that lack a database setting, are switched off, have no
 * records folder or carry a password stay inactive. Against a PostgresServer helper, a link logs
 * its failure while the server is down and catches up once it starts. Another case passes the
 * station UUID to the keepUuid callback, and a copied records folder whose UUID differs from the
 * kept one sends nothing. Until runs the Qt event loop so the link's callbacks reach the test
 * thread.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <thread>

#include "DatabaseLink.h"
#include "PostgresServer.h"
#include "RecordsBacklog.h"
#include "Schema.h"
#include "StationIdentity.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
// Runs the event loop until the condition holds; false after the limit.
bool Until(const std::function<bool()> &condition, std::chrono::seconds limit = 120s) {
    // The deadline is checked only after the condition fails, so a condition that turns true late
    // still counts; the default limit is 120 s.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Each pass handles events for up to 20 ms, then sleeps 10 ms before the condition is
        // checked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

SenderStatus Status(SenderStatus::Link link, long parts, long readings, SenderStatus::Problem problem = {},
                    Failure detail = {}) {
    SenderStatus s;
    s.link = link;
    s.partsWaiting = parts;
    s.readingsWaiting = readings;
    s.problem = problem;
    s.detail = std::move(detail);
    // The schema version is one above the program's so the NewerSchema words show kVersion + 1;
    // cases that need another version overwrite it.
    s.schemaVersion = Schema::kVersion + 1;
    return s;
}
}  // namespace

// Waiting counts alone do not decide the words: Sending with 1 part and 31 readings is silent
// while 312 parts are named, and with no parts waiting, Connecting names 12 readings where Sending
// names none.
TEST(DatabaseLinkTest, StatusWordsOnlyWhenTheyMatter) {
    using L = SenderStatus::Link;
    using P = SenderStatus::Problem;
    // Used twice: after the waiting parts it follows " · ", and with no parts waiting it stands
    // alone after "Database: ".
    const Failure refused(Failure::Code::DatabaseServer, {"password authentication failed for user \"gauge\""});
    struct Case {
        SenderStatus status;
        QString words;
    } cases[] = {
        {Status(L::UpToDate, 0, 0), ""},
        {Status(L::Sending, 1, 31), ""},
        {Status(L::Sending, 0, 12), ""},
        {Status(L::Sending, 312, 9672), "Database: 312 parts waiting"},
        {Status(L::Connecting, 0, 12), "Database: 12 readings waiting"},
        {Status(L::Failing, 312, 9672, P::Server, refused),
         "Database: 312 parts waiting · password authentication failed for user \"gauge\""},
        {Status(L::Failing, 0, 0, P::Server, refused), "Database: password authentication failed for user \"gauge\""},
        {Status(L::Failing, 2, 0, P::NewerSchema),
         QString("Database: 2 parts waiting · the database has schema version %1, newer than this program's %2; "
                 "nothing is sent until the program is updated")
             .arg(Schema::kVersion + 1)
             .arg(Schema::kVersion)},
        {[] {
             SenderStatus s = Status(L::Failing, 3, 0, P::OlderSchema,
                                     Failure(Failure::Code::DatabaseServer, {"must be owner of table parts"}));
             // Overwrites the helper's kVersion + 1 so the words name version 1 in the upgrade
             // command.
             s.schemaVersion = 1;
             return s;
         }(),
         QString("Database: 3 parts waiting · the database has schema version 1, older than this program's %1, and "
                 "this station may not upgrade it (must be owner of table parts); nothing is sent until the tables' "
                 "owner runs: roundness --database-schema --from 1 | psql")
             .arg(Schema::kVersion)},
        {Status(L::UpToDate, 0, 0, P::Progress,
                Failure(Failure::Code::FileFailed, {"/r/database-progress", "No space left on device"})),
         "Database: progress not kept: /r/database-progress: No space left on device"},
        {Status(L::Failing, 4, 0, P::Server, Failure(Failure::Code::DatabaseNoAnswer, {"20"})),
         "Database: 4 parts waiting · no answer from the server within 20 s"},
        // Rows the server refused for a key it holds stay said; a file
        // changed under its mark too; rows it held already are only logged.
        {[] {
             // Both a conflict count and a file-changed notice are set, but only the conflicts are
             // expected in the words; the next case shows the notice alone has words of its own.
             SenderStatus s = Status(L::UpToDate, 0, 0);
             s.conflicts = 2;
             s.lastConflict = Failure(Failure::Code::DatabaseRowConflict, {"parts.csv", "3", "duplicate key"});
             s.notice = Failure(Failure::Code::DatabaseFileChanged, {"parts.csv", "13"});
             return s;
         }(),
         "Database: 2 rows differ from the server's, the last parts.csv line 3: the server holds a row of this key "
         "with other contents; not sent (duplicate key)"},
        {[] {
             SenderStatus s = Status(L::UpToDate, 0, 0);
             s.notice = Failure(Failure::Code::DatabaseFileChanged, {"parts.csv", "13"});
             return s;
         }(),
         "Database: parts.csv changed up to line 13, which the server confirmed (a row edited or removed): read again "
         "from its start; rows the server holds are not sent twice, rows that differ from them are named"},
        {[] {
             SenderStatus s = Status(L::UpToDate, 0, 0);
             // A rows-held notice is expected to produce no words at all.
             s.notice = Failure(Failure::Code::DatabaseRowsHeld, {"parts.csv", "3", "3"});
             return s;
         }(),
         ""},
        {Status(L::Failing, 4, 0, P::Server, Failure(Failure::Code::DatabaseNotAnswering, {"25"})),
         "Database: 4 parts waiting · the server has not answered for 25 s: the connection is given up and made "
         "again"},
        {[] {
             SenderStatus s = Status(L::UpToDate, 0, 0);
             s.skipped = 2;
             // The skipped count and the last skipped row, shown as file:line, are expected in the
             // words.
             s.lastSkipped = Failure(Failure::Code::RowTorn, {"parts.csv", "17"});
             return s;
         }(),
         "Database: rows skipped: 2, the last parts.csv:17: a row torn off"},
        {Status(L::Failing, 3, 0, P::Server,
                Failure(Failure::Code::DatabaseUuidTaken, {"11111111-2222-4333-8444-555555555555", "lathe_3"})),
         "Database: 3 parts waiting · the server refuses this station's rows: its UUID "
         "11111111-2222-4333-8444-555555555555 belongs to another role than lathe_3 (records or settings copied from "
         "another station, or a UUID the administrator has not assigned to this role); nothing is sent"},
        {[] {
             SenderStatus s = Status(L::UpToDate, 0, 0);
             // Two hosts sending as one station is expected to be shown even while the link is up
             // to date.
             s.otherHost = Failure(Failure::Code::DatabaseOtherHost,
                                   {"11111111-2222-4333-8444-555555555555", "pc-b, 10.0.0.7", "2026-12-16T09:14:37Z"});
             return s;
         }(),
         "Database: the station UUID 11111111-2222-4333-8444-555555555555 was also sent from pc-b, 10.0.0.7 at "
         "2026-12-16T09:14:37Z: two PCs send as one station (records or settings copied?)"},
    };
    for (const Case &c : cases) EXPECT_EQ(DatabaseLink::StatusWords(c.status), c.words) << c.words.toStdString();
}

// Three option sets: a records folder without a database setting, a setting that is switched off,
// and a setting without a records folder.
TEST(DatabaseLinkTest, NoDatabaseNamedOrOffOrNoRecordsSendsNothing) {
    TempFolder folder;
    const QString records = QString::fromStdString(folder.Path().string());
    for (DatabaseLink::Options options :
         {DatabaseLink::Options{.recordsFolder = records},
          DatabaseLink::Options{.setting = "host=qa", .off = true, .recordsFolder = records},
          DatabaseLink::Options{.setting = "host=qa"}}) {
        DatabaseLink link(options);
        EXPECT_FALSE(link.Active());
        EXPECT_EQ(link.StatusWords(), "");
        EXPECT_TRUE(link.AboutLines().isEmpty());
    }
    // None of the three writes the station identity file into the records folder.
    EXPECT_FALSE(fs::exists(folder.Path() / StationIdentity::FileName()));
}

TEST(DatabaseLinkTest, APasswordInTheSettingsIsRefusedWithTheReason) {
    TempFolder folder;
    // A password given inside a connection URI must make the link refuse to start.
    DatabaseLink link({.setting = "postgresql://gauge:secret@qa/quality",
                       .recordsFolder = QString::fromStdString(folder.Path().string())});
    EXPECT_FALSE(link.Active());
    EXPECT_TRUE(link.StatusWords().contains("a password is never kept in roundness.conf"))
        << link.StatusWords().toStdString();
    // The refusal names the reason, but neither the words nor the about lines contain the password
    // text.
    EXPECT_FALSE(link.StatusWords().contains("secret"));
    EXPECT_FALSE(link.AboutLines().join("\n").contains("secret"));
}

TEST(DatabaseLinkTest, FailsInWordsThenCatchesUpAndSaysSo) {
    // The server is created but not started until later, so the 20 backlog parts first meet a
    // server that does not answer.
    PostgresServer server;
    TempFolder folder;
    RecordsBacklog::AddBacklog(folder.Path(), {.firstPart = 1, .parts = 20});
    QStringList log;
    int changes = 0;
    DatabaseLink link({.setting = QString::fromStdString(server.SocketConnInfo()),
                       .stationName = "lathe-3",
                       .recordsFolder = QString::fromStdString(folder.Path().string()),
                       .changed = [&] { ++changes; },
                       .log = [&](const QString &line) { log << line; }});
    ASSERT_TRUE(link.Active());
    // The first log line appears while the server is still down and names the 20 parts waiting.
    ASSERT_TRUE(Until([&] { return !log.isEmpty(); }));
    EXPECT_TRUE(log.front().startsWith("Database: ")) << log.front().toStdString();
    EXPECT_TRUE(log.front().contains("(20 parts waiting)")) << log.front().toStdString();
    EXPECT_TRUE(link.StatusWords().startsWith("Database: 20 parts waiting · ")) << link.StatusWords().toStdString();

    server.Start();
    // After the server starts, a second log line is awaited; it must report everything confirmed,
    // with the status words empty again.
    ASSERT_TRUE(Until([&] { return log.size() >= 2; })) << link.StatusWords().toStdString();
    EXPECT_EQ(log.back(), "Database: caught up, everything confirmed");
    EXPECT_EQ(link.StatusWords(), "");
    // The changed callback is expected to have fired more than twice over the failure and the
    // catch-up.
    EXPECT_GT(changes, 2);
    const QString about = link.AboutLines().join("\n");
    StationIdentity identity;
    // Load's result is expected to be false here, with the station identity file in the records
    // folder loading into identity.
    ASSERT_FALSE(StationIdentity::Load(folder.Path(), "", identity));
    const std::string uuid = identity.Uuid();
    // Characters 5 to 14 of the socket connection string are expected to appear in the about
    // lines.
    EXPECT_TRUE(about.contains(QString::fromStdString(server.SocketConnInfo().substr(5, 10)))) << about.toStdString();
    EXPECT_TRUE(about.contains("Station: lathe-3, UUID " + QString::fromStdString(uuid))) << about.toStdString();
    EXPECT_TRUE(about.contains("Last confirmed: 20")) << about.toStdString();
    // Every backlog part reached the server's parts table.
    EXPECT_EQ(server.Sql("SELECT count(*) FROM parts"), "20");
}

// The station's UUID kept in the settings too: settings that keep none take
// the folder's; a folder copied from another station (its UUID not the
// settings') is said and nothing is sent, the server not even asked.
TEST(DatabaseLinkTest, TheSettingsKeepTheUuidAndACopiedFolderSendsNothing) {
    PostgresServer server;
    server.Start();
    TempFolder folder;
    RecordsBacklog::AddBacklog(folder.Path(), {.firstPart = 1, .parts = 2});
    const QString records = QString::fromStdString(folder.Path().string());
    QStringList kept;
    {
        DatabaseLink link({.setting = QString::fromStdString(server.SocketConnInfo()),
                           .recordsFolder = records,
                           .settingsFile = "roundness.conf",
                           .keepUuid = [&](const QString &uuid) {
                               // Each UUID handed over is collected, and an empty Failure is
                               // returned to the link.
                               kept << uuid;
                               return Failure();
                           }});
        ASSERT_TRUE(link.Active());
        ASSERT_TRUE(Until([&] { return link.AboutLines().join("\n").contains("Last confirmed: 2"); }))
            << link.StatusWords().toStdString();
    }
    StationIdentity identity;
    ASSERT_FALSE(StationIdentity::Load(folder.Path(), "", identity));
    // Exactly one UUID, the one in the folder's identity file, was handed to keepUuid.
    EXPECT_EQ(kept, QStringList{QString::fromStdString(identity.Uuid())});

    TempFolder copied;
    // The copy brings along the station-uuid file and everything else in the folder; parts 3 and 4
    // are then added so there is something new to send.
    fs::copy(folder.Path(), copied.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    RecordsBacklog::AddBacklog(copied.Path(), {.firstPart = 3, .parts = 2});
    DatabaseLink link({.setting = QString::fromStdString(server.SocketConnInfo()),
                       .recordsFolder = QString::fromStdString(copied.Path().string()),
                       .keptUuid = "66666666-7777-4888-8999-aaaaaaaaaaaa",
                       .settingsFile = "roundness.conf",
                       .keepUuid = [&](const QString &uuid) {
                           kept << uuid;
                           return Failure();
                       }});
    // With a kept UUID that differs from the folder's, the link stays inactive; the words name
    // both UUIDs and the station-uuid path.
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.StatusWords(), "Database not used: the station UUID " + QString::fromStdString(identity.Uuid()) +
                                      " in " + QString::fromStdString((copied.Path() / "station-uuid").string()) +
                                      " is not the 66666666-7777-4888-8999-aaaaaaaaaaaa in roundness.conf: the "
                                      "records folder or the settings come from another station; nothing is sent "
                                      "until the wrong one is removed");
    // No further UUID was handed to keepUuid for the copied folder.
    EXPECT_EQ(kept.size(), 1);
    // No sender started: the server holds the first two parts only, from one host.
    EXPECT_EQ(server.Sql("SELECT count(*) FROM parts"), "2");
    // The server also still has a single station_hosts row.
    EXPECT_EQ(server.Sql("SELECT count(*) FROM station_hosts"), "1");
}
