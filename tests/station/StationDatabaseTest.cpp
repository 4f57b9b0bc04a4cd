#include <gtest/gtest.h>

#include <random>

#include "CsvReader.h"
#include "DatabaseLink.h"
#include "GaugeFacts.h"
#include "PostgresServer.h"
#include "StationFixture.h"
#include "StudyFile.h"
#include "StudyPlan.h"
#include "StudyStation.h"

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
    // While it connects it may name the rows waiting; then the server's words.
    ASSERT_TRUE(PumpUntil([&] {
        return Status().find("Database: ") != std::string::npos &&
               Status().find("No such file or directory") != std::string::npos;
    })) << Status();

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

TEST_F(StationDatabaseTest, AStudyMeasuredAtTheStationReachesTheDatabaseAsItsFileHoldsIt) {
    PostgresServer server;
    server.Start();
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "roundness.conf") << "database=" << server.SocketConnInfo() << "\nstation=lathe-3\n";
    Open();
    CountReadings();
    auto study = std::make_unique<StudyStation>(Form1, *station);
    StudyFile::Setup setup;
    setup.type = 3;
    setup.parts = "2";
    setup.operators = {"Lin"};
    setup.trials = 2;
    setup.toleranceDiameter = 0.005L;
    std::mt19937 random(5);
    const std::vector<StudyPlan::Placement> plan = StudyPlan::Crossed(2, {"Lin"}, 2, random);
    QString error;
    ASSERT_TRUE(study->Start(setup, plan, error)) << error.toStdString();
    // A measurement whose last reading is `last` gauge steps above the rest.
    const auto measure = [&](int last) {
        SendEach("14.9250\r\n", 29);
        SendEach(Gauge::DiameterText(250 + last) + "\r\n", 1);
        ASSERT_TRUE(PumpUntil([&] { return study->Idle(); }));
        station->NewPart();
        ASSERT_TRUE(PumpUntil([&] { return study->Idle() && Written(); }));
    };
    measure(1);
    study->DiscardLastTrial();
    for (const int last : {2, 3, 1, 4}) measure(last);
    ASSERT_TRUE(PumpUntil([&] { return !study->ReportPath().isEmpty(); })) << Status();

    // The study's file, row by row, and the trials its reader counts.
    const std::filesystem::path file = dir / "records" / "studies" / "study-1.csv";
    const std::string text = Read(file);
    StudyFile::Study read;
    StudyProblem problem;
    ASSERT_TRUE(StudyFile::Read(text, read, problem)) << problem.reason.Say();
    std::string rows, trials;
    CsvReader reader(text);
    CsvReader::Record r;
    while (reader.Next(r))
        if (r.line > 1)
            rows += std::string(rows.empty() ? "" : "\n") + std::to_string(r.line) + "|" + std::string(r.fields[0]) +
                    "|" + std::string(r.fields[4]) + "|" + std::string(r.fields[7]) + "|" + std::string(r.fields[9]);
    for (const StudyFile::Trial &t : read.trials)
        trials += std::string(trials.empty() ? "" : "\n") + t.diameter.part + "|" + std::to_string(t.diameter.trial);
    ASSERT_EQ(read.trials.size(), 4u);

    // On the server as in the file, once the link has sent it.
    const auto onServer = [&] {
        return server.Sql(
            "SELECT string_agg(line || '|' || record || '|' || part || '|' || coalesce(diameter_mm::text, "
            "'') || '|' || digits, E'\\n' ORDER BY line) FROM study_rows WHERE file = "
            "'studies/study-1.csv'");
    };
    ASSERT_TRUE(PumpUntil(
        [&] {
            return server.Sql("SELECT count(*) FROM pg_tables WHERE tablename = 'study_rows'") == "1" &&
                   onServer() == rows;
        },
        120000))
        << onServer() << "\nin the file:\n"
        << rows;
    EXPECT_EQ(server.Sql("SELECT string_agg(part || '|' || trial, E'\\n' ORDER BY line) FROM study_trials"), trials);
    // Each measurement is a part too, marked as the study's.
    EXPECT_TRUE(
        PumpUntil([&] { return server.Sql("SELECT count(*) FROM parts WHERE id LIKE 'study-1/%'") == "5"; }, 120000));
    study.reset();
}
