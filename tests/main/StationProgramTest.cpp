#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "HeadlessProgram.h"
#include "GaugeSimulator.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using HeadlessProgram::Lines;
using HeadlessProgram::WaitFor;

class StationProgramTest : public testing::Test {
protected:
    // The locale defaults to C.UTF-8; only the comma-locale test passes another one.
    ChildProcess::Options Headless(const std::string &locale = "C.UTF-8") const {
        return HeadlessProgram::Options(dir, locale);
    }

    // Built per test, so the records of one test never meet those of another.
    const TempFolder folder{"roundness-station-program"};
    const fs::path dir = folder.Path();
};

// SIGKILL gives the program no chance to flush or close a part, so anything found afterwards was
// written row by row. A restart must then go on from the last part number.
TEST_F(StationProgramTest, AKillNineLeavesEveryRowAndTheNextStartGoesOnNumbering) {
    const fs::path records = dir / "data" / "roundness";
    {
        // Scoped to the block, so this simulator is gone before the second run opens a new one.
        gauge_sim::GaugeSimulator gauge;
        ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath(), "--auto-next"}, Headless());
        ASSERT_TRUE(WaitFor([&] { return fs::exists(records / "readings.csv"); })) << program.Stderr();
        // Three diameters, streamed at 5 ms intervals, so with --auto-next the program moves on to
        // a second part without stopping.
        gauge.StartStreaming({"14.9250\r\n", "14.9310\r\n", "14.9270\r\n"}, 5ms, true);
        // Past the first part, then killed in the middle of the stream.
        ASSERT_TRUE(WaitFor([&] { return Lines(records / "readings.csv").size() > 45; })) << program.Stderr();
        // The wait above asked for more than 45 lines: a header, 30 rows of part 1 and at least 14
        // of part 2. So the kill lands inside part 2.
        program.Signal(SIGKILL);
        ASSERT_TRUE(program.Wait(10s));
        gauge.StopStreaming();
    }
    // Read after the child has exited, so no write can still be under way.
    const auto readings = Lines(records / "readings.csv");
    long lastPart = 0;
    for (std::size_t i = 1; i < readings.size(); ++i) {
        // Every row whole: eight fields, an accepted diameter, in order.
        EXPECT_EQ(std::count(readings[i].begin(), readings[i].end(), ','), 7) << readings[i];
        EXPECT_NE(readings[i].find(",accepted,"), std::string::npos) << readings[i];
        // std::stol reads only the leading part number and stops at the first comma.
        lastPart = std::max(lastPart, std::stol(readings[i]));
    }
    // Rows of part 2 were seen before the kill, so the highest part number is at least 2.
    ASSERT_GE(lastPart, 2);
    const auto parts = Lines(records / "parts.csv");
    ASSERT_GE(parts.size(), 2u);
    // rfind with position 0 is a prefix test: the row starts with part 1 and an empty second
    // field.
    EXPECT_EQ(parts[1].rfind("1,,", 0), 0u) << parts[1];
    // Part 1 was closed with 30 samples before the kill, so its row says it is complete.
    EXPECT_NE(parts[1].find(",30,yes,"), std::string::npos) << parts[1];

    gauge_sim::GaugeSimulator gauge;
    // No --auto-next here; a single reading is enough to check the numbering.
    ChildProcess again({ROUNDNESS_BINARY, "--port", gauge.DevicePath()}, Headless());
    // Taken before any reading is sent, so the first new row sits at index before.
    const std::size_t before = Lines(records / "readings.csv").size();
    // The reading is sent again every 100 ms until a row appears, because the restarted program
    // may not be listening yet when the first one goes out.
    ASSERT_TRUE(WaitFor([&] {
        gauge.Send("14.9250\r\n");
        std::this_thread::sleep_for(100ms);
        return Lines(records / "readings.csv").size() > before;
    })) << again.Stderr();
    const auto after = Lines(records / "readings.csv");
    // The first new row must carry the next part number, for example 3 after a last part 2, not a
    // fresh 1.
    EXPECT_EQ(std::stol(after[before]), lastPart + 1) << after[before];
    again.Signal(SIGKILL);
}

TEST_F(StationProgramTest, WithoutADisplaySigtermEndsTheLoggerWithCompleteRecords) {
    const fs::path records = dir / "data" / "roundness";
    gauge_sim::GaugeSimulator gauge;
    // The tolerance is 0.001, checked below in the parts row.
    ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath(), "--tolerance", "0.001"}, Headless());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(records / "readings.csv"); })) << program.Stderr();
    // The two diameters differ by 0.0010, so their radii differ by 0.0005, which the parts row
    // gives as 0.00050.
    gauge.StartStreaming({"14.9250\r\n", "14.9260\r\n"}, 5ms, true);
    ASSERT_TRUE(WaitFor([&] { return Lines(records / "readings.csv").size() > 10; })) << program.Stderr();
    // A terminate signal, unlike the kill above, must let the program close its part and exit with
    // 0.
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(60s)) << "still running after SIGTERM";
    gauge.StopStreaming();
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();

    // On a busy machine a pause inside a reading records its head as refused:
    // the part counts the accepted rows only.
    const auto readings = Lines(records / "readings.csv");
    // The header has no ",accepted," field, so only reading rows count. The cap of 30 is the size
    // of one part without --auto-next.
    const long accepted = std::min<long>(30, std::count_if(readings.begin(), readings.end(), [](const std::string &r) {
                                             return r.find(",accepted,") != std::string::npos;
                                         }));
    const auto parts = Lines(records / "parts.csv");
    // Header plus the single part, written at shutdown even if it is unfinished.
    ASSERT_EQ(parts.size(), 2u) << "the part in progress is written at the end";
    // For example, 12 accepted rows must show ",12,no," and 30 must show ",30,yes,".
    const std::string complete = accepted == 30 ? ",30,yes," : "," + std::to_string(accepted) + ",no,";
    EXPECT_NE(parts[1].find(complete), std::string::npos) << parts[1];
    // The roundness, then the tolerance as given on the command line.
    EXPECT_NE(parts[1].find(",0.00050,0.001,"), std::string::npos) << parts[1];
    // An unfinished part is said to be one.
    const std::string line = accepted == 30 ? "part 1: roundness 0.00050 mm, 30 samples"
                                            : "part 1: incomplete, " + std::to_string(accepted) + " of 30 samples";
    // The stdout line follows the same split: a roundness for a complete part, a count of samples
    // for an unfinished one.
    EXPECT_NE(program.Stdout().find(line), std::string::npos) << program.Stdout();
}

// The 30th reading arrives just before SIGTERM, and the part must still be recorded as complete.
TEST_F(StationProgramTest, TheThirtiethReadingJustBeforeASigtermCompletesThePart) {
    const fs::path records = dir / "data" / "roundness";
    gauge_sim::GaugeSimulator gauge;
    ChildProcess program({ROUNDNESS_BINARY, "--port", gauge.DevicePath()}, Headless());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(records / "readings.csv"); })) << program.Stderr();
    // Reading i must bring the file to i+1 lines (header included) before the next is sent, so
    // each reading is one row and none are merged.
    for (int i = 1; i < 30; ++i) {
        gauge.Send("14.9250\r\n");
        ASSERT_TRUE(WaitFor([&] { return Lines(records / "readings.csv").size() == static_cast<std::size_t>(i + 1); }))
            << program.Stderr();
    }
    // The program has the last reading and waits out the gap after it.
    gauge.Send("14.9299\r\n");
    // Waits until the simulator has sent everything, so the 30th reading is on the line before the
    // signal.
    ASSERT_TRUE(gauge.DrainOutput(10s));
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.Wait(10s));
    EXPECT_EQ(program.ExitCode(), 0) << program.Stderr();
    const auto readings = Lines(records / "readings.csv");
    // Header plus exactly 30 rows.
    ASSERT_EQ(readings.size(), 31u);
    // The 30th row keeps the raw text with its line end escaped as the characters backslash-r
    // backslash-n, then the parsed value. Its third field is 180, six times the sample number,
    // just as row 1 has 6 in the comma-locale test.
    EXPECT_NE(readings[30].find(",30,180,14.9299\\r\\n,14.9299,accepted,"), std::string::npos) << readings[30];
    const auto parts = Lines(records / "parts.csv");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NE(parts[1].find(",30,yes,"), std::string::npos) << parts[1];
}

// Only one station may hold a records folder; a second one must say who holds it and exit without
// writing.
TEST_F(StationProgramTest, ASecondStationOnTheFolderSaysWhoHoldsItAndRecordsNothing) {
    const fs::path records = dir / "data" / "roundness";
    gauge_sim::GaugeSimulator first, second;
    ChildProcess holder({ROUNDNESS_BINARY, "--port", first.DevicePath(), "--auto-next"}, Headless());
    // Once readings.csv exists, the holder owns the folder before the second station starts.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(records / "readings.csv"); })) << holder.Stderr();
    ChildProcess other({ROUNDNESS_BINARY, "--port", second.DevicePath(), "--auto-next"}, Headless());
    // A diameter no other run sends, so any row it leaves in the holder's files would be found
    // below.
    second.StartStreaming({"14.9111\r\n"}, 5ms, true);
    ASSERT_TRUE(other.Wait(60s)) << "the second station kept running without records";
    second.StopStreaming();
    // Exit code 1: the second station gives up instead of running without records.
    EXPECT_EQ(other.ExitCode(), 1);
    // Said once, stamped, and whole: who holds the folder.
    const std::string said = "roundness: No records kept: " + records.string() +
                             " is in use by another station: process " + std::to_string(holder.Pid()) + " (roundness)";
    const std::string errors = other.Stderr();
    const std::size_t at = errors.find(said);
    ASSERT_NE(at, std::string::npos) << errors;
    // Searching again from just past the first match checks that the message is printed once.
    EXPECT_EQ(errors.find(said, at + 1), std::string::npos) << "said twice: " << errors;
    // No lowercase wording of the same message may appear as a second message.
    EXPECT_EQ(errors.find("no records kept"), std::string::npos) << errors;
    // The message carries an ISO-style date and time stamp just before the program name.
    EXPECT_TRUE(std::regex_search(errors, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d roundness: No records kept)")))
        << errors;

    first.StartStreaming({"14.9250\r\n", "14.9310\r\n", "14.9270\r\n"}, 5ms, true);
    // More than two lines means at least two parts, so --auto-next has numbered beyond 1.
    ASSERT_TRUE(WaitFor([&] { return Lines(records / "parts.csv").size() > 2; })) << holder.Stderr();
    holder.Signal(SIGTERM);
    ASSERT_TRUE(holder.Wait(10s));
    first.StopStreaming();
    const auto readings = Lines(records / "readings.csv");
    // No value sent to the second station reached the holder's records.
    for (const std::string &row : readings) EXPECT_EQ(row.find("14.9111"), std::string::npos) << row;
    // Part numbers must be unique, start at 1 and leave no gaps: for {1,2,3} the smallest is 1 and
    // the largest equals the count, 3.
    std::set<long> numbers;
    const auto parts = Lines(records / "parts.csv");
    for (std::size_t i = 1; i < parts.size(); ++i)
        EXPECT_TRUE(numbers.insert(std::stol(parts[i])).second) << "part number repeated: " << parts[i];
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), static_cast<long>(numbers.size()));
}

TEST_F(StationProgramTest, InACommaLocaleTheFilesKeepTheDecimalPoint) {
    // The tolerance is given with a comma, as the German locale writes it, and must still be read
    // as 0.05.
    ChildProcess program({ROUNDNESS_BINARY, "--demo", "--records", (dir / "rec").string(), "--tolerance", "0,05"},
                         Headless("de_DE.UTF-8"));
    ASSERT_TRUE(program.Wait(120s)) << "still running";
    ASSERT_EQ(program.ExitCode(), 0) << program.Stderr();
    // The part's line on standard output, as a logger without a display gives it.
    EXPECT_NE(program.Stdout().find("part 1: roundness 0.0"), std::string::npos) << program.Stdout();
    EXPECT_NE(program.Stdout().find(" mm, 30 samples, PASS"), std::string::npos) << program.Stdout();
    const auto parts = Lines(dir / "rec" / "parts.csv");
    ASSERT_EQ(parts.size(), 2u);
    // The field after the sample count and completion flag starts 7.4, with a point, not a comma.
    EXPECT_NE(parts[1].find(",30,yes,7.4"), std::string::npos) << parts[1];
    // The tolerance is written back as 0.05, followed by the verdict and a diameter that also uses
    // a point.
    EXPECT_NE(parts[1].find(",0.05,PASS,14.9"), std::string::npos) << parts[1];
    const auto readings = Lines(dir / "rec" / "readings.csv");
    // The demo produces one full part: a header and 30 rows.
    ASSERT_EQ(readings.size(), 31u);
    EXPECT_NE(readings[1].find(",1,6,14.9"), std::string::npos) << readings[1];
}

}  // namespace
