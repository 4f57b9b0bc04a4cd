#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "DatabaseTestSupport.h"
#include "StationIdentity.h"

namespace fs = std::filesystem;

StationIdentity Loaded(const fs::path &folder, const std::string &name) {
    StationIdentity identity;
    const Failure failed = StationIdentity::Load(folder, name, identity);
    EXPECT_FALSE(failed) << failed;
    return identity;
}

TEST(StationIdentityTest, MadeOnceAndKeptInTheRecordsFolder) {
    TempFolder folder;
    const StationIdentity first = Loaded(folder.Path(), "");
    EXPECT_EQ(first.Name(), StationIdentity::HostName());
    EXPECT_TRUE(StationIdentity::IsUuid(first.Uuid())) << first.Uuid();
    EXPECT_EQ(first.Uuid()[14], '4');
    const StationIdentity again = Loaded(folder.Path(), "lathe-3");
    EXPECT_EQ(again.Uuid(), first.Uuid());
    EXPECT_EQ(again.Name(), "lathe-3");

    TempFolder other;
    EXPECT_NE(Loaded(other.Path(), "lathe-3").Uuid(), first.Uuid());
}

TEST(StationIdentityTest, ProgramsStartingAtOnceAgreeOnOneUuid) {
    TempFolder folder;
    std::vector<std::string> uuids(8);
    std::vector<std::thread> threads;
    for (auto &uuid : uuids) threads.emplace_back([&] { uuid = Loaded(folder.Path(), "x").Uuid(); });
    for (auto &t : threads) t.join();
    EXPECT_EQ(std::set<std::string>(uuids.begin(), uuids.end()).size(), 1u);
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

    failed = StationIdentity::Load(folder.Path() / "missing" / "deeper", "x", identity);
    EXPECT_EQ(failed.code, Failure::Code::FileFailed) << failed;
    EXPECT_TRUE(identity.Uuid().empty());

    // A link at its name is not followed.
    TempFolder linked;
    fs::create_symlink(folder.Path() / StationIdentity::FileName(), linked.Path() / StationIdentity::FileName());
    EXPECT_EQ(StationIdentity::Load(linked.Path(), "x", identity).code, Failure::Code::FileNotRegular);
}
