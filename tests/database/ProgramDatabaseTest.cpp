#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "DatabaseTestSupport.h"
#include "GaugeSimulator.h"
#include "PostgresServer.h"
#include "Schema.h"
#include "StationIdentity.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program without a display, its database named in the settings: it
// measures while the server is away, says so on its log, catches up once
// the server is there and says that too.
TEST(ProgramDatabaseTest, HeadlessMeasuresWhileTheServerIsAwayAndLogsTheLink) {
    PostgresServer server;
    TempFolder home;
    const fs::path records = home.Path() / "data" / "roundness";
    fs::create_directories(home.Path() / "config" / "roundness");
    std::ofstream(home.Path() / "config" / "roundness" / "roundness.conf")
        << "database=" << server.SocketConnInfo() << "\nstation=lathe-3\n";
    ChildProcess::Options options;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"LC_ALL", "C.UTF-8"},
                           {"XDG_CONFIG_HOME", (home.Path() / "config").string()},
                           {"XDG_DATA_HOME", (home.Path() / "data").string()}};
    options.workingDirectory = home.Path().string();
    gauge_sim::GaugeSimulator gauge;
    ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath(), "--auto-next"}, options);

    std::optional<std::string> line;
    do {
        line = program.NextLine(60s);
        ASSERT_TRUE(line) << program.Stderr();
    } while (line->rfind("Database: ", 0) != 0);
    EXPECT_NE(line->find("No such file or directory"), std::string::npos) << *line;

    std::vector<std::string> readings;
    for (int i = 0; i < 65; ++i) readings.push_back("14.92" + std::to_string(10 + i % 80) + "\r\n");
    gauge.StartStreaming(readings, 5ms, false);
    int parts = 0;
    while (parts < 2) {
        line = program.NextLine(60s);
        ASSERT_TRUE(line) << program.Stderr();
        if (line->rfind("part ", 0) == 0) ++parts;
    }
    gauge.StopStreaming();

    server.Start();
    do {
        line = program.NextLine(120s);
        ASSERT_TRUE(line) << program.Stderr();
    } while (*line != "Database: caught up, everything confirmed");
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(30s));
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();

    // The part left at the end went to the records after the last look; a
    // sender on the folder takes it, and then the server holds everything.
    Sender sender(DatabaseTest::Options(records, server.SocketConnInfo()));
    sender.Start();
    ASSERT_TRUE(DatabaseTest::WaitCaughtUp(sender));
    EXPECT_EQ(DatabaseTest::Differences(server.SocketConnInfo(), records, sender.Status().stationUuid), "");
    EXPECT_EQ(server.Sql("SELECT string_agg(name, ',') FROM stations"), "lathe-3,test-station");
    EXPECT_EQ(server.Sql("SELECT count(*) FROM parts WHERE complete"), "2");
}

// The schema the program prints is the one it makes: applied by an
// administrator first, the sender finds it and sends.
TEST(ProgramDatabaseTest, ThePrintedSchemaIsAppliedAndUsed) {
    ChildProcess print({ROUNDNESS_BINARY, "--database-schema"});
    ASSERT_TRUE(print.Wait(30s));
    ASSERT_EQ(print.ExitCode(), 0) << print.Stderr();
    EXPECT_NE(print.Stdout().find("CREATE TABLE readings"), std::string::npos);
    PostgresServer server;
    server.Start();
    server.Sql(print.Stdout());
    EXPECT_EQ(server.Sql("SELECT version FROM roundness_schema"), std::to_string(Schema::kVersion));
    TempFolder folder;
    DatabaseTest::AddBacklog(folder.Path(), {.firstPart = 1, .parts = 3});
    Sender sender(DatabaseTest::Options(folder.Path(), server.SocketConnInfo()));
    sender.Start();
    ASSERT_TRUE(DatabaseTest::WaitCaughtUp(sender)) << sender.Status().detail;
    EXPECT_EQ(DatabaseTest::Differences(server.SocketConnInfo(), folder.Path(), sender.Status().stationUuid), "");
    EXPECT_EQ(server.Sql("SELECT count(*) FROM roundness_schema"), "1");
}

// The upgrade the program prints, run by the owner on a database of the
// first schema through psql, is the schema this version makes; a version it
// cannot upgrade from is refused in words.
TEST(ProgramDatabaseTest, ThePrintedUpgradeBringsTheFirstSchemaUpToDate) {
    ChildProcess print({ROUNDNESS_BINARY, "--database-schema", "--from", "1"});
    ASSERT_TRUE(print.Wait(30s));
    ASSERT_EQ(print.ExitCode(), 0) << print.Stderr();
    PostgresServer server;
    server.Start();
    std::ifstream in(ROUNDNESS_SOURCE_DIR "/tests/database/schema-v1.sql");
    std::stringstream first;
    first << in.rdbuf();
    server.Sql(first.str());
    server.Sql(print.Stdout());
    EXPECT_EQ(server.Sql("SELECT version FROM roundness_schema"), std::to_string(Schema::kVersion));
    EXPECT_EQ(server.Sql("SELECT count(*) FROM stage_limits_latest"), "0");

    ChildProcess wrong({ROUNDNESS_BINARY, "--database-schema", "--from", std::to_string(Schema::kVersion)});
    ASSERT_TRUE(wrong.Wait(30s));
    EXPECT_EQ(wrong.ExitCode(), 2);
    EXPECT_NE(wrong.Stderr().find("option '--from' needs the database's schema version, 1 to"), std::string::npos)
        << wrong.Stderr();
}
