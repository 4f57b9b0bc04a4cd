#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include <map>
#include <tuple>

#include "ChildProcess.h"
#include "CsvReader.h"
#include "ProgramVersion.h"
#include "DatabaseTestSupport.h"
#include "GaugeSimulator.h"
#include "PostgresServer.h"
#include "Records.h"
#include "Schema.h"
#include "StationIdentity.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program without a display, its database named in the settings: it
// measures while the server is away, says so on its log, catches up once
// the server is there and says that too. A reading torn inside its quoted
// text by the last run's crash is named once and left out.
TEST(ProgramDatabaseTest, HeadlessMeasuresWhileTheServerIsAwayAndLogsTheLink) {
    PostgresServer server;
    TempFolder home;
    const fs::path records = home.Path() / "data" / "roundness";
    fs::create_directories(records);
    DatabaseTest::Append(records / "readings.csv", std::string(Records::ReadingsHeader()) +
                                                       "\n1,2026-12-15T09:14:37.123+01:00,1,6,14.9250,\"14.92");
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

    // The part left at the end went to the records after the last look; the
    // program sent it before it ended, with the stop in the change log.
    StationIdentity identity;
    ASSERT_FALSE(StationIdentity::Load(records, "", identity));
    EXPECT_EQ(DatabaseTest::Differences(server.SocketConnInfo(), records, identity.Uuid()), "");
    EXPECT_EQ(server.Sql("SELECT string_agg(name, ',') FROM stations"), "lathe-3");
    // The settings keep the station's UUID beside the folder.
    std::ifstream settings(home.Path() / "config" / "roundness" / "roundness.conf");
    const std::string settingsText{std::istreambuf_iterator<char>(settings), std::istreambuf_iterator<char>()};
    EXPECT_NE(settingsText.find("station_uuid=" + identity.Uuid() + "\n"), std::string::npos) << settingsText;
    EXPECT_EQ(server.Sql("SELECT count(*) FROM parts WHERE complete"), "2");
    EXPECT_EQ(server.Sql("SELECT count(*) FROM parts WHERE NOT complete"), "1");
    EXPECT_EQ(server.Sql("SELECT count(*) FROM changes WHERE what = 'stop'"), "1");
    const std::string torn = "readings.csv line 2 was torn by a crash";
    const std::string errors = program.Stderr();
    EXPECT_NE(errors.find(torn), std::string::npos) << errors;
    EXPECT_EQ(errors.find(torn), errors.rfind(torn)) << errors;
    EXPECT_NE(program.Stdout().find("Database: row skipped, it cannot be read: readings.csv:2: a row torn off"),
              std::string::npos)
        << program.Stdout();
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
    server.Sql(ReadFile(ROUNDNESS_SOURCE_DIR "/tests/database/schema-v1.sql"));
    server.Sql(print.Stdout());
    EXPECT_EQ(server.Sql("SELECT version FROM roundness_schema"), std::to_string(Schema::kVersion));
    EXPECT_EQ(server.Sql("SELECT count(*) FROM stage_limits_latest"), "0");

    ChildProcess wrong({ROUNDNESS_BINARY, "--database-schema", "--from", std::to_string(Schema::kVersion)});
    ASSERT_TRUE(wrong.Wait(30s));
    EXPECT_EQ(wrong.ExitCode(), 2);
    EXPECT_NE(wrong.Stderr().find("option '--from' needs the database's schema version, 1 to"), std::string::npos)
        << wrong.Stderr();
}

namespace {
// A records file's rows by the header's names, the spreadsheet guard undone.
std::vector<std::map<std::string, std::string>> Rows(const fs::path &file) {
    const std::string text = ReadFile(file);
    CsvReader reader(text);
    CsvReader::Record record;
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
    while (reader.Next(record)) {
        if (header.empty()) {
            for (std::string_view field : record.fields) header.emplace_back(field);
            continue;
        }
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < header.size() && i < record.fields.size(); ++i)
            row[header[i]] = CsvReader::Text(record.fields[i]);
        rows.push_back(std::move(row));
    }
    return rows;
}
}  // namespace

// Who measured and who changed what, across three runs without a display on
// one gauge: an operator for the first, the tolerance edited in the settings
// file before the second, an option for the third. The part rows carry the
// operator, the version and the gauge; changes.csv holds exactly the changes,
// in order; the server the same rows, once.
TEST(ProgramDatabaseTest, OperatorVersionGaugeAndTheChangeLogFromRecordsToTheServer) {
    PostgresServer server;
    server.Start();
    TempFolder home;
    const fs::path records = home.Path() / "data" / "roundness";
    const fs::path settings = home.Path() / "config" / "roundness" / "roundness.conf";
    fs::create_directories(settings.parent_path());
    const auto configure = [&](const std::string &tolerance) {
        std::ofstream(settings) << "database=" << server.SocketConnInfo()
                                << "\nstation=lathe-3\ntolerance=" << tolerance << "\n";
    };
    ChildProcess::Options options;
    options.environment = {{"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"LC_ALL", "C.UTF-8"},
                           {"XDG_CONFIG_HOME", (home.Path() / "config").string()},
                           {"XDG_DATA_HOME", (home.Path() / "data").string()}};
    options.workingDirectory = home.Path().string();
    gauge_sim::GaugeSimulator gauge;
    std::vector<std::string> part;
    for (int i = 0; i < 30; ++i) part.push_back("14.92" + std::to_string(50 + i % 3) + "\r\n");
    // One run: a part measured (when asked), then a stop signal.
    const auto run = [&](std::vector<std::string> extra, bool measure) {
        std::vector<std::string> argv = {ROUNDNESS_BINARY, "--port", gauge.DevicePath()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        const std::size_t logged = Rows(records / "changes.csv").size();
        ChildProcess program(argv, options);
        // The start is logged once the window has opened the port.
        ASSERT_TRUE(DatabaseTest::WaitFor([&] { return Rows(records / "changes.csv").size() > logged; }))
            << program.Stderr();
        if (measure) {
            gauge.StartStreaming(part, 5ms, false);
            std::optional<std::string> line;
            do {
                line = program.NextLine(60s);
                ASSERT_TRUE(line) << program.Stderr();
            } while (line->rfind("part ", 0) != 0);
            gauge.StopStreaming();
        }
        program.Signal(SIGTERM);
        ASSERT_TRUE(program.Wait(30s));
        EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
    };
    configure("0.0025");
    run({"--operator", "17"}, true);
    configure("0.0030");
    run({}, true);
    run({"--tolerance", "0.004"}, false);

    const auto parts = Rows(records / "parts.csv");
    ASSERT_EQ(parts.size(), 2u);
    const std::string version = Gauge::kProgramVersion;
    for (const auto &[row, who, tolerance] :
         {std::tuple{parts[0], "17", "0.0025"}, std::tuple{parts[1], "", "0.003"}}) {
        EXPECT_EQ(row.at("operator"), who);
        EXPECT_EQ(row.at("program_version"), version);
        EXPECT_EQ(row.at("gauge"), gauge.DevicePath()) << "a pseudo-terminal: no stable name, no serial number";
        EXPECT_EQ(row.at("tolerance_mm"), tolerance);
    }
    ChildProcess asked({ROUNDNESS_BINARY, "--version"});
    ASSERT_TRUE(asked.Wait(30s));
    EXPECT_EQ(asked.Stdout(), "roundness " + version + "\n");

    std::vector<std::string> changes;
    for (const auto &row : Rows(records / "changes.csv")) {
        EXPECT_EQ(row.at("program_version"), version);
        changes.push_back(row.at("operator") + "|" + row.at("what") + "|" + row.at("old") + "|" + row.at("new") + "|" +
                          row.at("reason"));
    }
    const std::string port = gauge.DevicePath(), folder = records.string();
    const std::vector<std::string> expected = {
        "|start||" + version + "|",
        "|tolerance||0.0025|settings file",
        "|port||" + port + "|--port for this run",
        "|records_folder||" + folder + "|settings file",
        "|sign_in||17|--operator",
        "17|stop|||",
        "|start|" + version + "|" + version + "|",
        "|tolerance|0.0025|0.003|settings file",
        "|stop|||",
        "|start|" + version + "|" + version + "|",
        "|tolerance|0.003|0.004|--tolerance for this run",
        "|stop|||",
    };
    EXPECT_EQ(changes, expected);

    Sender sender(DatabaseTest::Options(records, server.SocketConnInfo()));
    sender.Start();
    ASSERT_TRUE(DatabaseTest::WaitCaughtUp(sender));
    EXPECT_EQ(DatabaseTest::Differences(server.SocketConnInfo(), records, sender.Status().stationUuid), "");
    EXPECT_EQ(server.Sql("SELECT count(*) FROM changes"), std::to_string(expected.size()));
    EXPECT_EQ(server.Sql("SELECT string_agg(operator, ',' ORDER BY part) FROM parts"), "17,");
}
