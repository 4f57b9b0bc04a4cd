/*
 * Tests the Outbox, which turns a records folder into batches of COPY text for the server, using
 * backlogs that the DatabaseTest helpers write into a temporary folder. Each test builds an Outbox
 * from the folder, a station UUID and two batch sizes, then asks Count what is waiting. It then
 * drains with Next while an OutboxProgress keeps each batch's file and end, so a later Count or
 * Next starts from there. The checks cover line order, batch sizes, torn rows reported as
 * problems, the order of files across kinds and numbers, COPY escaping, and rows that cross read
 * chunks.
 */
#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "Outbox.h"
#include "RecordKinds.h"
#include "Records.h"
#include "StudyFile.h"

namespace fs = std::filesystem;

namespace {
const std::string kUuid = "0b5e1f43-9d2c-4a4e-8f8e-3c1f2d8a7b61";

// Every batch until nothing is left, confirmed as the sender would.
std::vector<Outbox::Batch> Drain(Outbox &outbox, OutboxProgress &progress) {
    std::vector<Outbox::Batch> batches;
    Outbox::Batch batch;
    // Next starts from what progress holds, so the batch's end must be set before the next call;
    // Confirmed then tells the outbox the sender is done with it.
    while (outbox.Next(progress, batch)) {
        progress.Set(batch.file, batch.end);
        outbox.Confirmed(batch);
        batches.push_back(batch);
        // Stops after 10001 batches so that a Next that never returns false ends the test instead
        // of hanging it.
        if (batches.size() > 10000) break;
    }
    return batches;
}

// Batch lines are file line numbers, so their count is the number of rows taken from that file.
std::size_t Rows(const std::vector<Outbox::Batch> &batches, const std::string &file) {
    std::size_t rows = 0;
    for (const auto &b : batches)
        if (b.file == file) rows += b.lines.size();
    return rows;
}
}  // namespace

TEST(OutboxTest, RowsGoOutInOrderAndInBatchesOfTheirSize) {
    TempFolder folder;
    DatabaseTest::AddBacklog(folder.Path(), {.firstPart = 1, .parts = 20});
    Outbox outbox(folder.Path(), kUuid, 100, 7);
    OutboxProgress progress;
    const Outbox::Waiting waiting = outbox.Count(progress);
    // AddBacklog writes 31 readings per part, so 20 parts give 620; with no stages file, stages
    // stays 0.
    EXPECT_EQ(waiting.readings, 20 * 31);
    EXPECT_EQ(waiting.parts, 20);
    EXPECT_EQ(waiting.stages, 0);

    const auto batches = Drain(outbox, progress);
    long next = 2;
    for (const auto &b : batches) {
        // The first size passed to the Outbox caps readings batches (100) and the second caps
        // every other kind (7).
        EXPECT_LE(b.lines.size(), b.kind == &RecordKinds::Readings() ? 100u : 7u);
        EXPECT_TRUE(b.problems.empty());
        if (b.file != "readings.csv") continue;
        for (long line : b.lines) EXPECT_EQ(line, next++);
        // One COPY line per row, each with the table's columns.
        EXPECT_EQ(std::count(b.copy.begin(), b.copy.end(), '\n'), static_cast<long>(b.lines.size()));
    }
    EXPECT_EQ(next, 2 + 20 * 31);
    EXPECT_EQ(Rows(batches, "parts.csv"), 20u);
    // Drained means the offset sits at the end of the file and the line is the last row, 1 + 620 =
    // 621.
    EXPECT_EQ(progress.Get("readings.csv").offset, fs::file_size(folder.Path() / "readings.csv"));
    EXPECT_EQ(progress.Get("readings.csv").line, 1 + 20 * 31);
    EXPECT_FALSE(outbox.Count(progress).Any());

    // What is recorded later is found and counted, from where it stopped.
    DatabaseTest::AddBacklog(folder.Path(), {.firstPart = 21, .parts = 2});
    // Only the 2 new parts' 62 readings count, because Count starts from the stored progress.
    EXPECT_EQ(outbox.Count(progress).readings, 62);
    EXPECT_EQ(outbox.Count(progress).parts, 2);
    const auto more = Drain(outbox, progress);
    EXPECT_EQ(Rows(more, "readings.csv"), 62u);
    for (const auto &b : more) {
        if (b.file == "readings.csv") {
            // The catch-up starts on the line after the old end: 2 + 620 = 622.
            EXPECT_EQ(b.lines.front(), 2 + 20 * 31);
            break;
        }
    }
}

TEST(OutboxTest, TornRowsAreNamedAndSkippedAndAnUnendedLastLineWaits) {
    TempFolder folder;
    const fs::path readings = folder.Path() / "readings.csv";
    DatabaseTest::AddBacklog(folder.Path(), {.firstPart = 1, .parts = 1});
    // A crash tore a row; the next start ended it and went on.
    DatabaseTest::Append(readings, "2,2026-12-15T09:14:37.1\n");
    // Month 13 fails the time column; the next line fails the diameter.
    DatabaseTest::Append(readings, "2,2026-13-15T09:14:37.123+01:00,1,6,14.9250,14.9250,accepted,\n");
    DatabaseTest::Append(readings, "2,2026-12-15T09:14:37.123+01:00,1,6,14.9250,14.9250x,accepted,\n");
    DatabaseTest::Append(readings, "2,2026-12-15T09:14:37.123+01:00,1,6,14.9250,14.9250,accepted,\n");
    // With no newline, this row is not counted or sent until it is ended.
    DatabaseTest::Append(readings, "2,2026-12-15T09:14:38.123+01:00,2,12,14.92");  // being written

    Outbox outbox(folder.Path(), kUuid, 1000, 1000);
    OutboxProgress progress;
    // 31 backlog rows plus the four ended lines: the three bad rows count as waiting too.
    EXPECT_EQ(outbox.Count(progress).readings, 31 + 4);
    const auto batches = Drain(outbox, progress);
    std::vector<std::string> problems;
    for (const auto &b : batches)
        for (const Failure &p : b.problems) problems.push_back(Words(p));
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "readings.csv:33: 2 fields where 8 belong");
    EXPECT_EQ(problems[1], "readings.csv:34: time '2026-13-15T09:14:37.123+01:00'");
    EXPECT_EQ(problems[2], "readings.csv:35: diameter_mm '14.9250x'");
    EXPECT_EQ(Rows(batches, "readings.csv"), 32u);
    EXPECT_EQ(progress.Get("readings.csv").line, 36);
    EXPECT_FALSE(outbox.Count(progress).Any());

    DatabaseTest::Append(readings, "50,,accepted,\n");
    const auto rest = Drain(outbox, progress);
    ASSERT_EQ(Rows(rest, "readings.csv"), 1u);
    EXPECT_EQ(rest.front().lines.front(), 37);
}

TEST(OutboxTest, BothPartsHeadersAndTheirFilesInOrderThenEachStudyByItsNumber) {
    TempFolder folder;
    // oldHeader writes parts.csv with the 1.1.0 header.
    DatabaseTest::AddBacklog(folder.Path(), {.firstPart = 1, .parts = 3, .oldHeader = true});
    // The records go on in parts-2.csv with the new header.
    fs::rename(folder.Path() / "parts.csv", folder.Path() / "keep.csv");
    DatabaseTest::AddBacklog(folder.Path(), {.firstPart = 4, .parts = 2});
    fs::rename(folder.Path() / "parts.csv", folder.Path() / "parts-2.csv");
    fs::rename(folder.Path() / "keep.csv", folder.Path() / "parts.csv");
    DatabaseTest::Append(folder.Path() / "parts-3.csv", "something,else\n1,2\n");
    DatabaseTest::Append(folder.Path() / "stages.csv",
                         "stage,first_part,started,reason\n"
                         "1,1,2026-12-01T06:00:00.000+01:00,\n"
                         "2,4,2026-12-02T06:00:00.000+01:00,\"'=wheel dressed, again\"\n");

    // Studies 10 and 2, each a set-up row; beside them files of no study.
    fs::create_directory(folder.Path() / "studies");
    for (const long study : {10L, 2L}) {
        StudyFile::Setup setup;
        setup.time = "2026-12-02T07:00:00.000+01:00";
        setup.study = study;
        setup.parts = "M1";
        setup.operators = {"Lin"};
        setup.trials = 10;
        setup.plan = "M1/Lin/1";
        DatabaseTest::Append(folder.Path() / "studies" / ("study-" + std::to_string(study) + ".csv"),
                             StudyFile::Header() + "\n" + StudyFile::SetupLine(setup) + "\n");
    }
    for (const char *other : {"study-x.csv", "study-03.csv", "notes.csv"})
        DatabaseTest::Append(folder.Path() / "studies" / other, StudyFile::Header() + "\n");

    Outbox outbox(folder.Path(), kUuid, 1000, 1000);
    OutboxProgress progress;
    const Outbox::Waiting waiting = outbox.Count(progress);
    EXPECT_EQ(waiting.parts, 5);
    // Two stage rows plus the two study set-up rows.
    EXPECT_EQ(waiting.stages, 2 + 2);
    const auto batches = Drain(outbox, progress);
    std::vector<std::string> order;
    for (const auto &b : batches)
        if (!b.lines.empty()) order.push_back(b.file);
    // Study files go by number, so 2 comes before 10; study-x, study-03 and notes.csv give no
    // rows.
    EXPECT_EQ(order, (std::vector<std::string>{"stages.csv", "parts.csv", "parts-2.csv", "readings.csv",
                                               "studies/study-2.csv", "studies/study-10.csv"}));
    for (const auto &b : batches) {
        if (b.file == "parts.csv") {
            // Part 1 of the 1.1.0 header: its revision is 1, it has no size limits, reasons, signals,
            // operator, program version or gauge.
            EXPECT_NE(b.copy.find("\tparts.csv\t2\t1\tP-1\t"), std::string::npos) << b.copy;
            // \N is COPY's null, here for the size limits the 1.1.0 header lacks.
            EXPECT_NE(b.copy.find("\t1\t\\N\t\\N\t\t\t\t\t\n"), std::string::npos) << b.copy;
        }
        if (b.file == "stages.csv") {
            EXPECT_NE(b.copy.find("\t1\t1\t2026-12-01T06:00:00.000+01:00\t\n"), std::string::npos) << b.copy;
            // The CSV quotes are removed and the leading apostrophe before '=' is dropped.
            EXPECT_NE(b.copy.find("\t=wheel dressed, again\n"), std::string::npos) << b.copy;
        }
    }
    EXPECT_EQ(progress.Get("parts-3.csv").offset, 0u);
}

TEST(OutboxTest, CopyFieldsEscapeWhatTheFormatUses) {
    struct Case {
        std::string in, out;
    };
    // Only tab, backslash, newline and carriage return are backslash-escaped; quotes pass through,
    // and an empty field stays empty rather than becoming \N.
    for (const Case &c :
         {Case{"plain", "plain"}, Case{"a\tb", "a\\tb"}, Case{"a\\N", "a\\\\N"}, Case{"line\nend\r", "line\\nend\\r"},
          Case{"\"quoted\", 'x'", "\"quoted\", 'x'"}, Case{"", ""}}) {
        std::string copy;
        Outbox::AppendField(copy, c.in);
        EXPECT_EQ(copy, c.out) << c.in;
    }
}

TEST(OutboxTest, RowsAcrossTheChunksTheFileIsReadIn) {
    TempFolder folder;
    // About 9 MB of readings: more than one chunk of reading.
    DatabaseTest::AddBacklog(folder.Path(), {.firstPart = 1, .parts = 4200, .awkwardTexts = false});
    // 8u << 20 is 8 MiB; a larger file forces rows to span the chunks the outbox reads.
    ASSERT_GT(fs::file_size(folder.Path() / "readings.csv"), 8u << 20);
    Outbox outbox(folder.Path(), kUuid, 1000000, 1000000);
    OutboxProgress progress;
    EXPECT_EQ(outbox.Count(progress).readings, 4200 * 31);
    long next = 2;
    for (const auto &b : Drain(outbox, progress)) {
        EXPECT_TRUE(b.problems.empty()) << b.problems.front();
        if (b.file != "readings.csv") continue;
        // ASSERT stops at the first gap instead of flooding the output with failures.
        for (long line : b.lines) ASSERT_EQ(line, next++);
    }
    EXPECT_EQ(next, 2 + 4200 * 31);
    EXPECT_EQ(progress.Get("readings.csv").offset, fs::file_size(folder.Path() / "readings.csv"));
}
