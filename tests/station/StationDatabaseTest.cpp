#include <gtest/gtest.h>

#include "DatabaseLink.h"
#include "PostgresServer.h"
#include "StationFixture.h"

// The real window and station with a database named in the settings: the
// status line says the link in words while it fails, and nothing once
// everything is confirmed.
class StationDatabaseTest : public StationFixture {};

TEST_F(StationDatabaseTest, TheStatusLineSaysTheLinkInWordsAndNothingOnceConfirmed) {
    PostgresServer server;
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "roundness.conf") << "database=" << server.SocketConnInfo() << "\nstation=lathe-3\n";
    Open();
    CountReadings();
    ASSERT_NE(station->Database(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Status().find("Database: ") != std::string::npos; })) << Status();
    EXPECT_NE(Status().find("No such file or directory"), std::string::npos) << Status();

    SendEach("14.9250\r\n", 30);
    ASSERT_TRUE(PumpUntil([&] { return Status().find("Database: 1 parts waiting · ") != std::string::npos; }))
        << Status();
    // Measuring went on: the part is complete in the window and the records.
    EXPECT_EQ(Lines(Read(dir / "records" / "parts.csv")).size(), 2u);

    server.Start();
    ASSERT_TRUE(PumpUntil(
        [&] {
            return server.Sql("SELECT count(*) FROM pg_tables WHERE tablename = 'readings'") == "1" &&
                   server.Sql("SELECT count(*) FROM readings") == "30" &&
                   Status().find("Database") == std::string::npos;
        },
        120000))
        << Status();
    EXPECT_EQ(server.Sql("SELECT count(*) FROM parts WHERE complete"), "1");
    EXPECT_TRUE(station->Database()->AboutLines().join("\n").contains("Station: lathe-3, UUID "));
}
