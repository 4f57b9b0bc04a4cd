/*
 * Feeds PartLog the Reading and Part events a window would send, with a real Records folder behind
 * it, and reads parts.csv and readings.csv back. The tests check numbering, that each part is
 * written only once, verdicts, discards and where part numbers stop. The fixture keeps its own
 * list of accepted digits in digits_ and sends it with every Part event. Readings are numbered by
 * position, and the clock advances one second per event.
 */
#include "PartLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Records.h"
#include "TempFolder.h"

namespace {

using Reading = MeasurementEvents::Reading;
using Part = MeasurementEvents::Part;
using Change = MeasurementEvents::Part::Change;

// Skips the header line and splits each row on every comma, with no quoting. getline drops a
// trailing empty field, so it is added back: "a,b," gives "a", "b", "". An empty or missing file
// gives no rows.
std::vector<std::vector<std::string>> Rows(const std::filesystem::path &file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        if (!line.empty() && line.back() == ',') fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

// The log fed the events a window would tell, with real records behind it.
class PartLogTest : public testing::Test {
protected:
    // The index is the count of accepted digits including this one, and the angle is 6° per index:
    // the fifth reading is at 30°. After a Reopened pop, the next reading takes the discarded
    // one's index again.
    void Accept(int digits) {
        Reading r = At(Reading::Outcome::Accepted);
        digits_.push_back(digits);
        r.index = static_cast<int>(digits_.size());
        r.angleDeg = 6 * r.index;
        r.digits = digits;
        log.Hear(r);
    }
    void AcceptMany(int digits, int count) {
        for (int i = 0; i < count; ++i) Accept(digits);
    }
    // A rejected reading gets a reason but no index, angle or digits, and leaves digits_
    // unchanged.
    void Reject(Failure why) {
        Reading r = At(Reading::Outcome::Rejected);
        r.reason = std::move(why);
        log.Hear(r);
    }
    // Reopened removes the last digit before the event, so the log hears the shortened list.
    // Started sends the old list and clears it afterwards.
    std::optional<PartRow> Tell(Change change) {
        if (change == Change::Reopened) digits_.pop_back();
        const std::optional<PartRow> row = log.Hear(Part{Now(), change, digits_});
        if (change == Change::Started) digits_.clear();
        return row;
    }
    // Pre-increments, so every event is a whole second later than the one before, counted from
    // 1'000'000'000 seconds after the clock's epoch.
    MeasurementEvents::Clock::time_point Now() {
        return MeasurementEvents::Clock::time_point(std::chrono::seconds(++tick_));
    }
    Reading At(Reading::Outcome outcome) {
        Reading r;
        r.time = Now();
        r.outcome = outcome;
        r.text = "14.9xyz\r\n";
        return r;
    }
    std::vector<std::vector<std::string>> Readings() { return Rows(folder / "readings.csv"); }
    std::vector<std::vector<std::string>> Parts() { return Rows(folder / "parts.csv"); }

    TempFolder folder{"roundness-part-log"};
    Records records{folder.Path()};
    // The wording is "why", the code's number, then the first argument, so the tests can check
    // readings.csv against exactly what this returns.
    PartLog log{&records, 7, [](const Failure &f) {
                    return "why " + std::to_string(static_cast<int>(f.code)) + " " + (f.args.empty() ? "" : f.args[0]);
                }};
    std::vector<int> digits_;
    long tick_ = 1'000'000'000;
};

TEST_F(PartLogTest, ACompletePartIsWrittenOnceWithItsVerdictAndTheNextIsNumberedOn) {
    Tolerance tolerance;
    Failure error;
    ASSERT_TRUE(Tolerance::Parse("0.003", tolerance, error));
    log.SetTolerance(tolerance);
    log.SetDevice("/dev/ttyUSB0");
    log.SetPartId("A-1");
    Accept(250);
    Accept(300);
    // Two readings plus 28 make the 30 that the Completed event reports.
    AcceptMany(260, 28);
    const std::optional<PartRow> row = Tell(Change::Completed);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->part, 7);
    EXPECT_EQ(log.Verdict(), "PASS");
    EXPECT_TRUE(log.Written());
    // Once a complete part is written, neither Left nor Finish writes it again.
    EXPECT_FALSE(Tell(Change::Left)) << "a complete part is not written again as left";
    EXPECT_FALSE(log.Finish(Now()));

    Tell(Change::Started);
    EXPECT_EQ(log.Part(), 8);
    EXPECT_EQ(log.PartId(), "") << "an ID belongs to one part";
    EXPECT_EQ(log.Verdict(), "");
    // Written to readings.csv at once as part 8, while parts.csv still holds only part 7.
    Accept(100);

    // Columns used: 0 part, 1 ID, 4 device, 5 sample count, 6 complete, 12 verdict.
    const auto parts = Parts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0][0], "7");
    EXPECT_EQ(parts[0][1], "A-1");
    EXPECT_EQ(parts[0][4], "/dev/ttyUSB0");
    EXPECT_EQ(parts[0][5], "30");
    EXPECT_EQ(parts[0][6], "yes");
    EXPECT_EQ(parts[0][12], "PASS");
    const auto readings = Readings();
    // 30 readings of part 7 plus one of part 8. Row 1 is the second reading: index 2, 12°, digits
    // 300 as 14.9300.
    ASSERT_EQ(readings.size(), 31u);
    EXPECT_EQ(readings[1][0], "7");
    EXPECT_EQ(readings[1][2], "2");
    EXPECT_EQ(readings[1][3], "12");
    EXPECT_EQ(readings[1][5], "14.9300");
    EXPECT_EQ(readings[30][0], "8");
    EXPECT_EQ(readings[30][2], "1");
}

// The first round tells Left and then calls Finish. The second round does the reverse. Each round
// has two accepted readings around one rejected reading.
TEST_F(PartLogTest, APartLeftUnfinishedIsWrittenOnceWhoeverTellsIt) {
    // New part, the window closing, the station going first: each writes the
    // part in progress; whichever comes second writes nothing.
    for (bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "the window tells it" : "the station finishes it");
        Accept(250);
        // The wording lambda turns this into "why 1 x\r", the code's integer value and its
        // argument, which is checked below.
        Reject(Failure(Failure::Code::ReadingNotAnInteger, {"x\\r"}));
        Accept(251);
        const std::optional<PartRow> first = windowFirst ? Tell(Change::Left) : log.Finish(Now());
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->complete);
        EXPECT_EQ(first->digits, (std::vector<int>{250, 251}));
        EXPECT_FALSE(windowFirst ? log.Finish(Now()) : Tell(Change::Left));
        // Started moves on, so the second round is part 8.
        Tell(Change::Started);
    }
    const auto parts = Parts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0][0], "7");
    EXPECT_EQ(parts[1][0], "8");
    for (const auto &p : parts) {
        EXPECT_EQ(p[5], "2");
        EXPECT_EQ(p[6], "no");
    }
    const auto readings = Readings();
    // Three readings per round, rejected ones included, over two rounds.
    ASSERT_EQ(readings.size(), 6u);
    EXPECT_EQ(readings[1][6], "rejected");
    EXPECT_EQ(readings[1][7], "why 1 x\\r") << "the records keep the words they are given for the code";
    // A part begins with its first reading, even one turned down.
    EXPECT_EQ(parts[0][2], readings[0][1]);
}

// 29 readings of 250 and one of 400 fail a 0.001 tolerance. Reopened drops the 400 and clears the
// verdict and the written flag. A new reading of 251 completes the part again and passes, and the
// same part gets a second parts.csv row.
TEST_F(PartLogTest, DiscardingFromACompletePartReopensItAndItsNextSampleCompletesItAgain) {
    Tolerance tolerance;
    Failure error;
    ASSERT_TRUE(Tolerance::Parse("0.001", tolerance, error));
    log.SetTolerance(tolerance);
    AcceptMany(250, 29);
    Accept(400);
    ASSERT_TRUE(Tell(Change::Completed));
    EXPECT_EQ(log.Verdict(), "FAIL");
    Tell(Change::Reopened);
    EXPECT_FALSE(log.Written());
    EXPECT_EQ(log.Verdict(), "");
    EXPECT_EQ(log.Digits().size(), 29u);
    Accept(251);
    const std::optional<PartRow> again = Tell(Change::Completed);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->digits.back(), 251);
    EXPECT_EQ(log.Verdict(), "PASS");

    const auto readings = Readings();
    // 30 readings, a "discarded" row for the reading taken back, and the reading taken again.
    ASSERT_EQ(readings.size(), 32u);
    EXPECT_EQ(readings[30][6], "discarded");
    EXPECT_EQ(readings[30][2], "30");
    EXPECT_EQ(readings[31][2], "30") << "the sample taken again keeps the index of the one discarded";
    const auto parts = Parts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0][12], "FAIL");
    EXPECT_EQ(parts[1][12], "PASS");
}

// The part numbers end at the largest every reader keeps exactly: the part
// numbered so is written, a part after it is neither numbered nor written.
TEST(PartLogNumbers, StopAtTheLargestPartWithoutWrappingOrRepeating) {
    struct Case {
        const char *name;
        long first;
        long written;  // the part written first; 0: none
        bool endedAtStart;
    } cases[] = {
        {"OneBelowTheLast", PartRow::kLargestPart - 1, PartRow::kLargestPart - 1, false},
        {"TheLast", PartRow::kLargestPart, PartRow::kLargestPart, false},
        {"BeyondTheLast", PartRow::kLargestPart + 1, 0, true},
    };
    // Each case gets a new folder and a log whose first part number is c.first.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder{"roundness-part-numbers"};
        Records records{folder.Path()};
        PartLog log{&records, c.first, [](const Failure &) { return std::string("why"); }};
        // Numbers have ended from the start only when the first number is past kLargestPart, and
        // Part() never reports above it, even then.
        EXPECT_EQ(log.NumbersEnded(), c.endedAtStart);
        EXPECT_LE(log.Part(), PartRow::kLargestPart);
        std::vector<int> digits;
        long tick = 0;
        // One complete part: 30 accepted readings of 250 at indexes 1 to 30, then Completed. It
        // returns the row if one was written.
        auto complete = [&] {
            digits.assign(30, 250);
            for (int i = 1; i <= 30; ++i) {
                Reading r;
                r.time = MeasurementEvents::Clock::time_point(std::chrono::seconds(++tick));
                r.outcome = Reading::Outcome::Accepted;
                r.index = i;
                r.digits = 250;
                r.text = "14.9250\r\n";
                log.Hear(r);
            }
            return log.Hear(
                Part{MeasurementEvents::Clock::time_point(std::chrono::seconds(++tick)), Change::Completed, digits});
        };
        // Parts until the numbers end, and two after.
        std::vector<long> written;
        // For OneBelowTheLast two parts are written and two are not. TheLast writes one, and
        // BeyondTheLast writes none.
        for (int part = 0; part < 4; ++part) {
            if (const auto row = complete()) written.push_back(row->part);
            log.Hear(Part{MeasurementEvents::Clock::time_point(std::chrono::seconds(++tick)), Change::Started, {}});
        }
        EXPECT_TRUE(log.NumbersEnded());
        EXPECT_EQ(log.Part(), PartRow::kLargestPart);
        std::vector<long> expected;
        // Runs from the first written part up to kLargestPart, and is skipped when written is 0:
        // OneBelowTheLast expects two numbers.
        for (long p = c.written; p != 0 && p <= PartRow::kLargestPart; ++p) expected.push_back(p);
        EXPECT_EQ(written, expected);
        const auto parts = Rows(folder.Path() / "parts.csv");
        EXPECT_EQ(parts.size(), expected.size());
        // 30 readings for each part written. A part left without a number writes no readings.
        EXPECT_EQ(Rows(folder.Path() / "readings.csv").size(), 30 * expected.size())
            << "no reading of a part unnumbered";
    }
}

}  // namespace
