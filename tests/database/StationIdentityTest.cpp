#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "DatabaseTestSupport.h"
#include "StationIdentity.h"

namespace fs = std::filesystem;

TEST(StationIdentityTest, MadeOnceAndKeptInTheRecordsFolder) {
    TempFolder folder;
    const StationIdentity first = StationIdentity::Load(folder.Path(), "");
    EXPECT_EQ(first.Name(), StationIdentity::HostName());
    EXPECT_TRUE(StationIdentity::IsUuid(first.Uuid())) << first.Uuid();
    EXPECT_EQ(first.Uuid()[14], '4');
    const StationIdentity again = StationIdentity::Load(folder.Path(), "lathe-3");
    EXPECT_EQ(again.Uuid(), first.Uuid());
    EXPECT_EQ(again.Name(), "lathe-3");

    TempFolder other;
    EXPECT_NE(StationIdentity::Load(other.Path(), "lathe-3").Uuid(), first.Uuid());
}

TEST(StationIdentityTest, ProgramsStartingAtOnceAgreeOnOneUuid) {
    TempFolder folder;
    std::vector<std::string> uuids(8);
    std::vector<std::thread> threads;
    for (auto &uuid : uuids) threads.emplace_back([&] { uuid = StationIdentity::Load(folder.Path(), "x").Uuid(); });
    for (auto &t : threads) t.join();
    EXPECT_EQ(std::set<std::string>(uuids.begin(), uuids.end()).size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(StationIdentityTest, AFileWithoutAUuidIsRefusedInWords) {
    TempFolder folder;
    DatabaseTest::Append(folder.Path() / StationIdentity::FileName(), "not-a-uuid\n");
    try {
        StationIdentity::Load(folder.Path(), "x");
        FAIL() << "accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("does not hold a UUID"), std::string::npos) << e.what();
    }
    EXPECT_THROW(StationIdentity::Load(folder.Path() / "missing" / "deeper", "x"), std::runtime_error);
}
