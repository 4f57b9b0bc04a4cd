/*
 * Tests the Records writer and its row types: how reading and part rows are laid out as CSV lines,
 * how rows are held while the folder cannot be written and are written in order later, how the
 * next part number is found from the records files in a folder, and that a second Records on a
 * held folder is refused. Cases on a small tmpfs need root; they fill the disk and remount it
 * read-only to force write failures. Reading builds a reading row with a fixed time so lines
 * compare exactly.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "ReadFile.h"
#include "Records.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {
// A failure's arguments as the window's words join them.
std::string Said(const Failure &failure) {
    // Joining with ": " lets a search match across two arguments, as in "readings.csv: No space
    // left on device".
    std::string said;
    for (const std::string &arg : failure.args) said += (said.empty() ? "" : ": ") + arg;
    return said;
}

class RecordsTest : public testing::Test {
protected:
    // Members are built in declaration order, so folder_ must come before dir_, which is read from
    // it.
    const TempFolder folder_{"roundness-records"};
    const fs::path dir_ = folder_.Path();
};

ReadingRow Reading(long part, int index, const std::string &text, int digits, ReadingRow::Status status,
                   const std::string &message = "") {
    ReadingRow row;
    row.part = part;
    row.time = "2026-12-15T09:14:37.123+01:00";
    row.index = index;
    row.text = text;
    row.digits = digits;
    row.status = status;
    row.message = message;
    return row;
}
}  // namespace

// Rejected and ignored rows leave the index and value columns empty; only the text and message are
// kept.
TEST(RecordRowsTest, ReadingLinesForEachStatus) {
    using S = ReadingRow::Status;
    EXPECT_EQ(Reading(3, 2, "14.9250\\r\\n", 250, S::Accepted).Line(),
              "3,2026-12-15T09:14:37.123+01:00,2,12,14.9250\\r\\n,14.9250,accepted,");
    // The message starts with an apostrophe and gains a second one in the line, the same guard
    // that turns -17 into '-17 further down.
    EXPECT_EQ(Reading(3, 0, "14.925\\r", 0, S::Rejected, "'25\\r' is not a valid integer value").Line(),
              "3,2026-12-15T09:14:37.123+01:00,,,14.925\\r,,rejected,''25\\r' is not a valid integer value");
    // Text holding a comma is quoted so it stays one field.
    EXPECT_EQ(Reading(3, 0, "1,5", 0, S::Ignored).Line(), "3,2026-12-15T09:14:37.123+01:00,,,\"1,5\",,ignored,");
    EXPECT_EQ(Reading(3, 30, "", 0, S::Discarded).Line(), "3,2026-12-15T09:14:37.123+01:00,30,180,,,discarded,");
}

TEST(RecordRowsTest, PartLineWithVerdictAndEmptyDiametersPastTheSamples) {
    PartRow row;
    row.part = 17;
    row.id = "4711-B";
    row.started = "s";
    row.finished = "f";
    row.device = "/dev/ttyUSB0";
    row.digits = std::vector<int>(30, 250);
    // 29 samples of 250 and one of 300 give max 7.46500, min 7.46250 and roundness 0.00250; the
    // mean step 251.666… gives radius 7.46258333… → 7.4625833.
    row.digits[4] = 300;
    row.complete = true;
    Failure error;
    ASSERT_TRUE(Tolerance::Parse("0.0025", row.tolerance, error));
    // The roundness 0.00250 equals the tolerance 0.0025, and that counts as PASS.
    std::string expected = "17,4711-B,s,f,/dev/ttyUSB0,30,yes,7.46500,7.46250,7.4625833,0.00250,0.0025,PASS";
    for (int i = 0; i < 30; ++i) expected += i == 4 ? ",14.9300" : ",14.9250";
    row.ovalityMm = "0.00050";
    row.dominantUpr = "2";
    // After ovality and dominant UPR come revision 1 and seven empty columns for the fields not
    // yet set.
    EXPECT_EQ(row.Line(), expected + ",0.00050,2,1,,,,,,,");
    row.revision = 2;
    row.sizeMinMm = "14.9000";
    row.sizeMaxMm = "14.9300";
    row.reasons = "roundness;size_max";
    row.processSignals = "roundness:R4;diameter:R1";
    row.operatorId = "-17";  // a formula to a spreadsheet: guarded
    row.programVersion = "1.4.0";
    row.gauge = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 (serial A50285BI)";
    // Setting the later fields fills those seven columns; the operator's leading minus is guarded
    // with an apostrophe.
    EXPECT_EQ(row.Line(), expected +
                              ",0.00050,2,2,14.9000,14.9300,roundness;size_max,roundness:R4;diameter:R1,'-17,1.4.0,"
                              "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 (serial A50285BI)");
    row.operatorId.clear();
    row.programVersion.clear();
    row.gauge.clear();
    row.revision = 1;
    row.sizeMinMm.clear();
    row.sizeMaxMm.clear();
    row.reasons.clear();
    row.processSignals.clear();
    row.ovalityMm.clear();
    row.dominantUpr.clear();

    // A tolerance of 0.00249 is below the roundness of 0.00250, so the verdict turns to FAIL.
    ASSERT_TRUE(Tolerance::Parse("0.00249", row.tolerance, error));
    EXPECT_EQ(row.Verdict(), "FAIL");
    row.complete = false;
    row.digits = {250, 251};
    row.tolerance = Tolerance();
    expected = "17,4711-B,s,f,/dev/ttyUSB0,2,no,7.46255,7.46250,7.4625250,0.00005,,,14.9250,14.9251";
    // With two samples, the 28 diameter columns past them stay empty, as do tolerance and verdict
    // once no tolerance is set.
    expected += std::string(28, ',') + ",,,1,,,,,,,";
    EXPECT_EQ(row.Line(), expected);
}

TEST_F(RecordsTest, KeepsRowsWhileTheFolderCannotBeMadeAndWritesThemInOrderLater) {
    // A file where the folder should be: as root too, nothing can be created.
    const fs::path blocker = dir_ / "blocked";
    std::ofstream(blocker) << "x";
    // The path runs through a regular file, so the folder cannot be made and the error names the
    // blocking path.
    Records records(blocker / "roundness");
    EXPECT_NE(Said(records.Error()).find("blocked"), std::string::npos) << Said(records.Error());
    using S = ReadingRow::Status;
    // Rows added while the folder is missing are kept in memory, each prefixed with the file it
    // belongs to.
    records.Add(Reading(1, 1, "14.9250", 250, S::Accepted));
    records.Add(Reading(1, 2, "14.9251", 251, S::Accepted));
    EXPECT_TRUE(records.Error());
    ASSERT_EQ(records.Unwritten().size(), 2u);
    EXPECT_NE(records.Unwritten()[0].find("readings.csv: 1,"), std::string::npos) << records.Unwritten()[0];

    fs::remove(blocker);
    // Once the blocker is gone, Flush makes the folder and writes the header and then the kept
    // rows in the order they were added.
    EXPECT_TRUE(records.Flush());
    EXPECT_FALSE(records.Error());
    EXPECT_TRUE(records.Unwritten().empty());
    const std::string text = ReadFile(blocker / "roundness" / "readings.csv");
    EXPECT_EQ(text, std::string(Records::ReadingsHeader()) + "\n" + Reading(1, 1, "14.9250", 250, S::Accepted).Line() +
                        "\n" + Reading(1, 2, "14.9251", 251, S::Accepted).Line() + "\n");
}

TEST_F(RecordsTest, PartNumbersGoOnFromBothFiles) {
    {
        // The inner scope ends this Records before the next one opens the folder; a second one on
        // a held folder is refused and reads nothing.
        Records records(dir_);
        EXPECT_EQ(records.LastPartNumber(), 0);
        records.Add(Reading(4, 0, "x", 0, ReadingRow::Status::Rejected, "m"));
        PartRow part;
        part.part = 3;
        records.Add(part);
    }
    Records again(dir_);
    // The reading for part 4 outranks the part row for part 3: the highest number of both files
    // wins.
    EXPECT_EQ(again.LastPartNumber(), 4);
}

// Part numbers never repeat in a folder: the number goes on after the highest
// part in every records file of ours there, whichever files are written now.
struct FolderCase {
    const char *name;
    std::function<void(const fs::path &)> make;
    long last;
};
// Lets gtest print a case by its name in failure messages instead of its bytes.
void PrintTo(const FolderCase &c, std::ostream *os) { *os << c.name; }

// Only the first column is given a real value; the rest of each row is filler.
void Write(const fs::path &path, const std::string &header, std::initializer_list<long> parts) {
    std::ofstream out(path, std::ios::binary);
    out << header << "\n";
    for (long part : parts) out << part << ",rest\n";
}
// Headers are fetched once at namespace scope, for all the case lambdas.
const std::string kParts = Records::PartsHeader();
const std::string kParts110 = Records::PartsHeader110();
const std::string kReadings = Records::ReadingsHeader();

const FolderCase kFolders[] = {
    {"AnOldPartsFileAloneWithoutReadings",
     [](const fs::path &d) {
         // A parts file of the older header alone still counts.
         Write(d / "parts.csv", kParts110, {1, 2, 3});
     },
     3},
    {"AnOldPartsFileBesideTheNewOne",
     [](const fs::path &d) {
         // The highest number may sit in the old file, even when a newer file exists beside it.
         Write(d / "parts.csv", kParts110, {1, 2, 9});
         Write(d / "parts-2.csv", kParts, {4});
     },
     9},
    {"ReadingsOfALaterFileAhead",
     [](const fs::path &d) {
         // A gap in the file numbers is passed over; readings-3.csv still counts.
         Write(d / "readings.csv", kReadings, {1, 2});
         Write(d / "readings-3.csv", kReadings, {6, 7});
         Write(d / "parts.csv", kParts, {5});
     },
     7},
    {"ACopyOfOurPartsUnderAnotherName", [](const fs::path &d) { Write(d / "parts-old.csv", kParts, {12}); }, 12},
    {"AFileWithAnotherHeaderIsNotOurs",
     [](const fs::path &d) {
         Write(d / "parts.csv", kParts, {2});
         // A file with a foreign header is not ours, and readings.txt is not counted despite
         // carrying our header.
         Write(d / "parts-2.csv", "part,something,else", {500});
         Write(d / "readings.txt", kReadings, {600});
     },
     2},
    {"ALinkIsNotFollowed",
     [](const fs::path &d) {
         fs::create_directory(d / "elsewhere");
         Write(d / "elsewhere" / "parts.csv", kParts, {70});
         // The link points at a file outside the folder; the scan does not follow it, so nothing
         // counts.
         fs::create_symlink(d / "elsewhere" / "parts.csv", d / "parts-2.csv");
     },
     0},
    {"AFifoIsNotWaitedFor",
     [](const fs::path &d) {
         // Opening a FIFO for reading would block until a writer came, so it must be passed over.
         ASSERT_EQ(mkfifo((d / "readings-2.csv").c_str(), 0644), 0);
         Write(d / "readings.csv", kReadings, {8});
     },
     8},
    {"ABigFileWithItsHighestAtTheEnd",
     [](const fs::path &d) {
         std::ofstream out(d / "readings.csv", std::ios::binary);
         out << kReadings << "\n";
         // The highest number is in the last row, so the scan must read the file to its end.
         for (long part = 1; part <= 20000; ++part) out << part << ",2026-12-15T09:14:37+01:00,1,0,x,,accepted,\n";
     },
     20000},
};

// Combines the folder fixture with the FolderCase parameter.
class RecordsFolderTest : public RecordsTest, public testing::WithParamInterface<FolderCase> {};

TEST_P(RecordsFolderTest, TheNextPartComesAfterTheHighestInAnyFileOfOurs) {
    fs::create_directories(dir_);
    // Each case lays out its files before Records opens the folder, so the number comes from them
    // alone.
    GetParam().make(dir_);
    Records records(dir_);
    EXPECT_EQ(records.LastPartNumber(), GetParam().last);
}

// The case name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Folders, RecordsFolderTest, testing::ValuesIn(kFolders),
                         [](const testing::TestParamInfo<FolderCase> &p) { return std::string(p.param.name); });

// A small tmpfs of the test's own: a disk that fills up, a folder that turns
// read-only. Mounting needs root, which CI has.
class RecordsOnTmpfsTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // Mounting needs root; otherwise the test is skipped, not failed.
        if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
        // 64k is small enough to fill quickly with the filler below.
        if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        // Set only after a successful mount, so TearDown unmounts only what this test mounted.
        mounted_ = true;
    }
    void TearDown() override {
        // MNT_DETACH unmounts even if something still holds a file open there.
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
        RecordsTest::TearDown();
    }
    bool mounted_ = false;
};

TEST_F(RecordsOnTmpfsTest, AFullDiskAndAReadOnlyFolderKeepTheRowsUntilTheyFit) {
    using S = ReadingRow::Status;
    Records records(dir_ / "roundness");
    ASSERT_FALSE(records.Error());
    // The first row fits and is written.
    records.Add(Reading(1, 1, "14.9250", 250, S::Accepted));

    // Fill what is left.
    {
        std::ofstream filler(dir_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Writes 4096-byte blocks until the stream fails; 64 of them would exceed the 64k mount.
        for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
    }
    // A 5000-byte row cannot fit on the full disk, so it is kept and the error names the file and
    // the system's reason.
    records.Add(Reading(1, 2, std::string(5000, 'y'), 251, S::Accepted));
    EXPECT_NE(Said(records.Error()).find("readings.csv: No space left on device"), std::string::npos)
        << Said(records.Error());
    // Freeing the space is not enough: the remount below makes the next write fail for another
    // reason.
    fs::remove(dir_ / "filler");

    ASSERT_EQ(mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    records.Add(Reading(1, 3, "14.9252", 252, S::Accepted));
    EXPECT_NE(Said(records.Error()).find("Read-only file system"), std::string::npos) << Said(records.Error());
    // Both the row refused for space and the one refused for the read-only mount are held.
    EXPECT_EQ(records.Unwritten().size(), 2u);

    ASSERT_EQ(mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT, nullptr), 0) << std::strerror(errno);
    // Once writable again, Flush appends the held rows after the first, under the single header.
    EXPECT_TRUE(records.Flush()) << Said(records.Error());
    const std::string expected = std::string(Records::ReadingsHeader()) + "\n" +
                                 Reading(1, 1, "14.9250", 250, S::Accepted).Line() + "\n" +
                                 Reading(1, 2, std::string(5000, 'y'), 251, S::Accepted).Line() + "\n" +
                                 Reading(1, 3, "14.9252", 252, S::Accepted).Line() + "\n";
    EXPECT_EQ(ReadFile(dir_ / "roundness" / "readings.csv"), expected);
}

TEST_F(RecordsTest, OneStationPerFolderTheSecondIsToldWhoHoldsItAndWritesNothing) {
    // Held by pointer so the holder can be ended mid-test with reset.
    auto first = std::make_unique<Records>(dir_);
    ASSERT_FALSE(first->Refused());
    first->Add(Reading(1, 1, "14.9250\\r\\n", 250, ReadingRow::Status::Accepted));
    {
        Records second(dir_);
        EXPECT_EQ(second.Refused().code, Failure::Code::RecordsFolderInUse);
        // The holder's number and program, put into words by the Qt layer.
        EXPECT_EQ(
            second.Refused().args,
            (std::vector<std::string>{dir_.string(), std::to_string(getpid()),
                                      ReadFile("/proc/self/comm").substr(0, ReadFile("/proc/self/comm").size() - 1)}));
        // Adding to a refused Records writes nothing and reports the refusal as its error.
        second.Add(Reading(1, 1, "14.9111\\r\\n", 111, ReadingRow::Status::Accepted));
        EXPECT_EQ(second.Error(), second.Refused());
        EXPECT_EQ(second.LastPartNumber(), 0) << "nothing is read either";
    }
    // The value only the second Records was given never reaches the file.
    EXPECT_EQ(ReadFile(dir_ / "readings.csv").find("14.9111"), std::string::npos);
    first.reset();
    Records third(dir_);
    EXPECT_FALSE(third.Refused()) << "free again once the holder has gone";
    // The third finds part 1, written by the first holder.
    EXPECT_EQ(third.LastPartNumber(), 1);
}
