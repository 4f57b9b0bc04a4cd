/*
 * Tests how StationIdentity::Load gives a station its UUID and name from a records folder. The
 * first load writes the UUID into the folder and later loads read it back, even when eight threads
 * race on the same empty folder. A bad file, a missing folder or a linked file is reported as a
 * Failure and leaves the identity's UUID empty. A UUID kept in the settings is checked against the
 * folder's: either one restores the other, and two different ones are refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "DatabaseTestSupport.h"
#include "StationIdentity.h"

namespace fs = std::filesystem;

// EXPECT_FALSE means a Failure tests false on success; a failure is reported but the test goes on
// with whatever identity holds.
StationIdentity Loaded(const fs::path &folder, const std::string &name) {
    StationIdentity identity;
    const Failure failed = StationIdentity::Load(folder, name, identity);
    EXPECT_FALSE(failed) << failed;
    return identity;
}

TEST(StationIdentityTest, MadeOnceAndKeptInTheRecordsFolder) {
    TempFolder folder;
    // An empty name falls back to the host name.
    const StationIdentity first = Loaded(folder.Path(), "");
    EXPECT_EQ(first.Name(), StationIdentity::HostName());
    EXPECT_TRUE(StationIdentity::IsUuid(first.Uuid())) << first.Uuid();
    // Index 14 is the version digit of the canonical 8-4-4-4-12 form, and '4' marks a random UUID.
    EXPECT_EQ(first.Uuid()[14], '4');
    // The UUID comes from the file the first load wrote, while the name follows the argument.
    const StationIdentity again = Loaded(folder.Path(), "lathe-3");
    EXPECT_EQ(again.Uuid(), first.Uuid());
    EXPECT_EQ(again.Name(), "lathe-3");

    TempFolder other;
    // A new folder gets a new UUID, so the UUID belongs to the folder, not to the host.
    EXPECT_NE(Loaded(other.Path(), "lathe-3").Uuid(), first.Uuid());
}

TEST(StationIdentityTest, ProgramsStartingAtOnceAgreeOnOneUuid) {
    TempFolder folder;
    std::vector<std::string> uuids(8);
    std::vector<std::thread> threads;
    // Each lambda writes only its own element of uuids, so the threads share the folder but no
    // string.
    for (auto &uuid : uuids) threads.emplace_back([&] { uuid = Loaded(folder.Path(), "x").Uuid(); });
    for (auto &t : threads) t.join();
    EXPECT_EQ(std::set<std::string>(uuids.begin(), uuids.end()).size(), 1u);
    // A single entry means no temporary or second file is left behind by the threads that lost the
    // race.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(StationIdentityTest, AFolderThatCannotKeepItIsSaidAndNothingIsMadeUp) {
    TempFolder folder;
    DatabaseTest::Append(folder.Path() / StationIdentity::FileName(), "not-a-uuid\n");
    StationIdentity identity;
    Failure failed = StationIdentity::Load(folder.Path(), "x", identity);
    EXPECT_EQ(failed.code, Failure::Code::DatabaseNotUuid);
    EXPECT_EQ(Words(failed),
              (folder.Path() / StationIdentity::FileName()).string() + " does not hold a UUID: 'not-a-uuid'");
    EXPECT_TRUE(identity.Uuid().empty());

    // Missing parent folders are not created, so this fails with FileFailed.
    failed = StationIdentity::Load(folder.Path() / "missing" / "deeper", "x", identity);
    EXPECT_EQ(failed.code, Failure::Code::FileFailed) << failed;
    EXPECT_TRUE(identity.Uuid().empty());

    // A link at its name is not followed.
    TempFolder linked;
    fs::create_symlink(folder.Path() / StationIdentity::FileName(), linked.Path() / StationIdentity::FileName());
    // The link's target holds "not-a-uuid", yet the code is FileNotRegular, so the link is refused
    // before its content is read.
    EXPECT_EQ(StationIdentity::Load(linked.Path(), "x", identity).code, Failure::Code::FileNotRegular);
}

// The settings keep the UUID beside the folder: whichever lost it gets it
// back from the other, and two different ones are said, nothing made up.
TEST(StationIdentityTest, TheSettingsAndTheFolderAreCrossChecked) {
    const std::string a = "11111111-2222-4333-8444-555555555555", b = "66666666-7777-4888-8999-aaaaaaaaaaaa";
    struct Case {
        const char *what;
        std::string folder, settings;  // empty: none kept
        std::string uuid;              // the identity; empty: refused
        Failure::Code code;
    };
    // For example, "a folder copied from another station" keeps b in the folder and a in the
    // settings. It is refused with an empty UUID, and the folder still holds b afterwards.
    const std::vector<Case> cases = {
        {"a restore that lost the folder's", "", a, a, Failure::Code::None},
        {"settings that keep none yet", a, "", a, Failure::Code::None},
        {"both the same", a, a, a, Failure::Code::None},
        {"both the same, written in capitals by hand", b, "66666666-7777-4888-8999-AAAAAAAAAAAA", b,
         Failure::Code::None},
        {"a folder copied from another station", b, a, "", Failure::Code::DatabaseUuidDiffers},
        {"settings that hold no UUID", a, "lathe-3", "", Failure::Code::DatabaseNotUuid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        if (!c.folder.empty()) DatabaseTest::Append(folder.Path() / StationIdentity::FileName(), c.folder + "\n");
        StationIdentity identity;
        // The settings file's path is used only in the failure's words, as the case after the loop
        // shows.
        const Failure failed = StationIdentity::Load(folder.Path(), "x", c.settings, "roundness.conf", identity);
        EXPECT_EQ(failed.code, c.code) << failed;
        EXPECT_EQ(identity.Uuid(), c.uuid);
        // The folder keeps what it had, or the settings' when it had none.
        std::ifstream kept(folder.Path() / StationIdentity::FileName());
        std::string line;
        std::getline(kept, line);
        EXPECT_EQ(line, c.folder.empty() ? c.settings : c.folder);
    }
    TempFolder copied;
    DatabaseTest::Append(copied.Path() / StationIdentity::FileName(), b + "\n");
    StationIdentity identity;
    // The full settings path appears verbatim in the message, next to the folder's file path.
    const Failure failed =
        StationIdentity::Load(copied.Path(), "x", a, "/home/qa/.config/roundness/roundness.conf", identity);
    EXPECT_EQ(Words(failed), "the station UUID " + b + " in " + (copied.Path() / StationIdentity::FileName()).string() +
                                 " is not the " + a +
                                 " in /home/qa/.config/roundness/roundness.conf: the records folder or the settings "
                                 "come from another station; nothing is sent until the wrong one is removed");
}
