// Rows named by their keys, whatever happens to the files: archived and
// begun anew, edited or cut short under the progress mark; and a sender
// that keeps nothing from one transaction to the next, through a real
// PgBouncer in transaction mode.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "DatabaseTestSupport.h"
#include "OutboxProgress.h"
#include "Pgbouncer.h"
#include "ServerFixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace DatabaseTest;

namespace {

class RowKeyTest : public ServerFixture {};

// Rewrites the file in place: the same inode, as an editor that saves over it does.
void Rewrite(const fs::path &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.flush()) << path;
}

// The text with its n-th line (from 1) replaced by what `edit` makes of it.
std::string EditLine(const std::string &text, int n, const std::function<std::string(std::string)> &edit) {
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start) + 1;
    return text.substr(0, start) + edit(text.substr(start, end - start)) + text.substr(end);
}

}  // namespace

// A year's files moved into a subfolder, as a quality engineer archives
// them; the station begins parts.csv and readings.csv anew and its part
// numbers start again at 1: every new row reaches the server, nothing
// archived is doubled or lost.
TEST_F(RowKeyTest, FilesArchivedAndBegunAnewLoseNothingAndDoubleNothing) {
    TempFolder folder;
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 20});
    Sender sender(Options(folder.Path(), Admin()));
    sender.Start();
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
    const std::string uuid = sender.Status().stationUuid;

    const fs::path archive = folder.Path() / "2026";
    fs::create_directory(archive);
    for (const char *name : {"parts.csv", "readings.csv"}) fs::rename(folder.Path() / name, archive / name);
    // Part 1 of the new files, and part 2 a revision later.
    AddBacklog(folder.Path(), {.firstPart = 1, .parts = 2, .year = 2027});
    ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;

    EXPECT_EQ(Differences(Admin(), folder.Path(), uuid, {}, {archive}), "");
    EXPECT_EQ(ServerRows(Admin(), "parts", uuid), 22);
    EXPECT_EQ(ServerRows(Admin(), "readings", uuid), 22 * 31);
    const SenderStatus status = sender.Status();
    EXPECT_EQ(status.conflicts, 0) << status.lastConflict;
    EXPECT_EQ(status.skipped, 0) << status.lastSkipped;
    EXPECT_EQ(status.sentRows, 22 * 32);
    // Two parts numbered 1 on the server, each its own latest revision.
    EXPECT_EQ(Sql("SELECT count(*) FROM parts_latest WHERE part = 1"), "2");

    // Sent again from the start (the progress lost), nothing changes, and it is said.
    sender.Stop();
    fs::remove(folder.Path() / OutboxProgress::FileName());
    Sender again(Options(folder.Path(), Admin()));
    again.Start();
    ASSERT_TRUE(WaitCaughtUp(again)) << again.Status().detail;
    EXPECT_EQ(again.Status().heldRows, 2 * 32);
    EXPECT_EQ(again.Status().notice.code, Failure::Code::DatabaseRowsHeld) << again.Status().notice;
    EXPECT_EQ(Differences(Admin(), folder.Path(), uuid, {}, {archive}), "");
}

// A confirmed row edited or removed in place: the station says the file
// changed under its mark, reads it again from its start, sends nothing
// shifted and names a row the server holds with other contents; the rows
// recorded after the edit arrive.
TEST_F(RowKeyTest, AConfirmedRowEditedOrRemovedIsSaidAndNothingIsSentShifted) {
    struct Case {
        const char *name;
        const char *file;
        int line;                                      // the line edited, header 1
        std::function<std::string(std::string)> edit;  // what becomes of it
        long conflicts;                                // rows named as differing from the server's
    };
    const Case cases[] = {
        // Part 2's ID one byte shorter: the key holds, the contents differ.
        {"parts row a byte shorter", "parts.csv", 3,
         [](std::string row) { return row.replace(row.find("P-2,"), 4, "P2,"); }, 1},
        {"parts row removed", "parts.csv", 3, [](std::string) { return std::string(); }, 0},
        // A reading's diameter edited a digit shorter.
        {"reading a byte shorter", "readings.csv", 40,
         [](std::string row) {
             const std::size_t comma = row.find(",accepted");
             return row.erase(comma - 1, 1);
         },
         1},
        {"reading removed", "readings.csv", 5, [](std::string) { return std::string(); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a database of its own
        TempFolder folder;
        AddBacklog(folder.Path(), {.firstPart = 1, .parts = 12});
        Sender sender(Options(folder.Path(), Admin()));
        sender.Start();
        ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
        const std::string uuid = sender.Status().stationUuid;
        // The files as the server confirmed them, and what follows.
        TempFolder original;
        for (const char *name : {"parts.csv", "readings.csv"})
            fs::copy_file(folder.Path() / name, original.Path() / name);
        AddBacklog(original.Path(), {.firstPart = 13, .parts = 2});

        const fs::path path = folder.Path() / c.file;
        const std::string before = ReadFile(path);
        const std::string edited = EditLine(before, c.line, c.edit);
        ASSERT_LT(edited.size(), before.size());
        Rewrite(path, edited);
        AddBacklog(folder.Path(), {.firstPart = 13, .parts = 2});
        ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;

        const SenderStatus status = sender.Status();
        EXPECT_EQ(status.notice.code, Failure::Code::DatabaseFileChanged) << status.notice;
        EXPECT_EQ(status.notice.args.at(0), c.file);
        EXPECT_EQ(status.conflicts, c.conflicts) << status.lastConflict;
        if (c.conflicts) {
            EXPECT_EQ(status.lastConflict.code, Failure::Code::DatabaseRowConflict);
            EXPECT_EQ(Words(status.lastConflict).rfind(std::string(c.file) + " line " + std::to_string(c.line), 0), 0u)
                << status.lastConflict;
        }
        // The server holds every row as first confirmed, the new ones too:
        // against the files as they were, plus the rows added, nothing differs.
        EXPECT_EQ(Differences(Admin(), original.Path(), uuid), "");
        EXPECT_EQ(ServerRows(Admin(), "parts", uuid), 14);
        EXPECT_EQ(ServerRows(Admin(), "readings", uuid), 14 * 31);
        sender.Stop();
    }
}

// A confirmed row edited in place to the same length, while the station
// was off (the file's length and its last row unchanged): found when the
// sender starts again, said, and the row named; a progress file of the
// version before (no checksum of everything confirmed) is taken as it is.
TEST_F(RowKeyTest, AConfirmedRowEditedToTheSameLengthIsFoundAtTheNextStart) {
    // A digit changed: part 2's ID; a reading's diameter (outside its key).
    const auto digit = [](char d) { return d == '9' ? '1' : static_cast<char>(d + 1); };
    struct Case {
        const char *file;
        int line;
        std::function<std::string(std::string)> edit;
    };
    const Case cases[] = {
        {"parts.csv", 3, [&](std::string row) { return row.replace(row.find("P-2,") + 2, 1, 1, digit('2')); }},
        {"readings.csv", 40,
         [&](std::string row) {
             const std::size_t at = row.find(",accepted") - 1;
             return row.replace(at, 1, 1, digit(row[at]));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        SetUp();  // a database of its own
        TempFolder folder;
        AddBacklog(folder.Path(), {.firstPart = 1, .parts = 12});
        std::string uuid;
        {
            Sender sender(Options(folder.Path(), Admin()));
            sender.Start();
            ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
            uuid = sender.Status().stationUuid;
        }
        TempFolder original;
        for (const char *name : {"parts.csv", "readings.csv"})
            fs::copy_file(folder.Path() / name, original.Path() / name);
        AddBacklog(original.Path(), {.firstPart = 13, .parts = 2});

        const fs::path path = folder.Path() / c.file;
        const std::string before = ReadFile(path);
        const std::string edited = EditLine(before, c.line, c.edit);
        ASSERT_EQ(edited.size(), before.size());
        ASSERT_NE(edited, before);
        Rewrite(path, edited);
        AddBacklog(folder.Path(), {.firstPart = 13, .parts = 2});
        Sender sender(Options(folder.Path(), Admin()));
        sender.Start();
        ASSERT_TRUE(WaitCaughtUp(sender)) << sender.Status().detail;
        const SenderStatus status = sender.Status();
        EXPECT_EQ(status.notice.code, Failure::Code::DatabaseFileChanged) << status.notice;
        EXPECT_EQ(status.conflicts, 1) << status.lastConflict;
        EXPECT_EQ(Words(status.lastConflict).rfind(std::string(c.file) + " line " + std::to_string(c.line), 0), 0u)
            << status.lastConflict;
        EXPECT_EQ(Differences(Admin(), original.Path(), uuid), "");
        EXPECT_EQ(ServerRows(Admin(), "parts", uuid), 14);
        sender.Stop();

        // The progress as the version before wrote it: taken, nothing said.
        const fs::path progressPath = folder.Path() / OutboxProgress::FileName();
        std::string older;
        std::istringstream lines(ReadFile(progressPath));
        for (std::string line; std::getline(lines, line);)
            older += (line.rfind("file ", 0) == 0               ? line.substr(0, line.rfind(' '))
                      : line == "roundness database progress 3" ? "roundness database progress 2"
                                                                : line) +
                     "\n";
        ASSERT_NE(older.find("progress 2\n"), std::string::npos) << older;
        Rewrite(progressPath, older);
        {
            Sender again(Options(folder.Path(), Admin()));
            again.Start();
            ASSERT_TRUE(WaitCaughtUp(again)) << again.Status().detail;
            EXPECT_FALSE(again.Status().notice) << again.Status().notice;
            EXPECT_EQ(again.Status().sentRows, 0);
        }
    }
}

// Through a pooler in transaction mode whose server connections are reset
// after every transaction, two stations send their backlogs over at most
// two server connections: every row arrives once.
TEST_F(RowKeyTest, ThroughPgbouncerInTransactionModeEveryRowArrivesOnce) {
    Pgbouncer pooler(*server_, 2);
    TempFolder first, second;
    AddBacklog(first.Path(), {.firstPart = 1, .parts = 150});
    AddBacklog(second.Path(), {.firstPart = 1, .parts = 100, .oldHeader = true});
    DatabaseTest::Append(first.Path() / "stages.csv",
                         "stage,first_part,started,reason\n"
                         "1,1,2026-12-01T06:00:00.000+01:00,\n");
    Sender one(Options(first.Path(), pooler.ConnInfo(database_), 500, 40));
    Sender two(Options(second.Path(), pooler.ConnInfo(database_), 500, 40));
    one.Start();
    two.Start();
    ASSERT_TRUE(WaitCaughtUp(one)) << one.Status().detail << "\n" << pooler.Log();
    ASSERT_TRUE(WaitCaughtUp(two)) << two.Status().detail << "\n" << pooler.Log();
    EXPECT_EQ(Differences(Admin(), first.Path(), one.Status().stationUuid), "");
    EXPECT_EQ(Differences(Admin(), second.Path(), two.Status().stationUuid), "");
    EXPECT_EQ(ServerRows(Admin(), "readings", one.Status().stationUuid), 150 * 31);
    EXPECT_EQ(ServerRows(Admin(), "readings", two.Status().stationUuid), 100 * 31);
    EXPECT_EQ(one.Status().heldRows + two.Status().heldRows, 0);
    // The rows went through the pooler.
    EXPECT_NE(pooler.Log().find("db=" + database_), std::string::npos) << pooler.Log();
}
