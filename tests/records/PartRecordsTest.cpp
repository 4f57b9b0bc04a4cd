#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RecordKinds.h"
#include "CsvReader.h"
#include "PartRecords.h"
#include "PartRow.h"
#include "Records.h"
#include "TempFolder.h"

namespace {
PartRow Part(long number, int revision, int firstDigits, const std::string &id = {}) {
    PartRow row;
    row.part = number;
    row.id = id;
    row.started = "2026-12-15T09:00:00.000+01:00";
    row.finished = "2026-12-15T09:00:05.000+01:00";
    row.device = "/dev/ttyUSB0";
    for (int i = 0; i < 30; ++i) row.digits.push_back(firstDigits + (i % 3));
    row.complete = true;
    row.revision = revision;
    return row;
}

// A row as a file of an older header holds it: the row of today without the
// columns that came later (version 1: 1.1.0's).
std::string OldLine(const PartRow &row, int version = 1) {
    std::string line = row.Line();
    const RecordKind &kind = RecordKinds::Parts();
    for (std::size_t i = kind.Fields(version); i < kind.Fields(kind.Versions()); ++i) line.erase(line.rfind(','));
    return line;
}

// What a reader should hand over for every complete row of a parts file's
// text, the header passed over: the CSV reader's fields, line by line.
std::vector<std::string> ExpectedRows(const std::string &text) {
    std::vector<std::string> rows;
    CsvReader reader(text);
    CsvReader::Record row;
    reader.Next(row);
    while (reader.Next(row)) {
        if (!row.complete || (row.fields.size() == 1 && row.fields[0].empty())) continue;
        std::string d = std::to_string(row.line);
        for (std::size_t i = 0; i < row.fields.size(); ++i)
            // The part ID, the device, and the operator, version and gauge at the end: free text.
            d += "|" + (i == 1 || i == 4 || i >= 50 ? CsvReader::Text(row.fields[i]) : std::string(row.fields[i]));
        rows.push_back(d);
    }
    return rows;
}

// The same from what PartRecords hands over.
std::string Described(const PartRecord &r) {
    std::string d = std::to_string(r.line);
    // Named: a temporary in the loop's list would be gone before the loop runs.
    const std::string part = std::to_string(r.part);
    for (std::string_view f : {std::string_view(part), r.id, r.started, r.finished, r.device})
        d += "|" + std::string(f);
    d += "|" + std::to_string(r.samples) + (r.complete ? "|yes" : "|no");
    for (std::string_view f : {r.maxRadius, r.minRadius, r.avgRadius, r.roundness, r.tolerance, r.verdict})
        d += "|" + std::string(f);
    for (std::string_view f : r.diameters) d += "|" + std::string(f);
    for (std::string_view f : {r.ovality, r.dominantUpr}) d += "|" + std::string(f);
    d += "|" + std::to_string(r.revision);
    for (std::string_view f : {r.sizeMin, r.sizeMax, r.reasons, r.processSignals}) d += "|" + std::string(f);
    for (std::string_view f : {r.operatorId, r.programVersion, r.gauge}) d += "|" + std::string(f);
    return d;
}
}  // namespace

TEST(PartRecords, ReadsBothHeadersAcrossFilesInOrder) {
    TempFolder dir;
    std::ofstream(dir.Path() / "parts.csv") << Records::PartsHeader110() << "\n"
                                            << OldLine(Part(1, 1, 100)) << "\n"
                                            << OldLine(Part(2, 1, 200)) << "\n";
    std::ofstream(dir.Path() / "parts-2.csv") << "some,other,header\n9,9,9\n";
    PartRow third = Part(3, 2, 300, "=cmd|' /C calc'!A0\nsecond line");
    third.sizeMinMm = "14.9000";
    third.sizeMaxMm = "14.9300";
    third.reasons = "size_max";
    third.processSignals = "roundness:R4";
    std::ofstream(dir.Path() / "parts-3.csv") << Records::PartsHeader() << "\n" << third.Line() << "\n";

    std::vector<std::string> seen;
    const auto skipped = PartRecords::Scan(dir.Path(), [&](const PartRecord &r) {
        seen.push_back(std::string(r.file) + ":" + std::to_string(r.line) + ":" + std::to_string(r.part) + "r" +
                       std::to_string(r.revision));
        if (r.part == 3) {
            EXPECT_EQ(r.id, "=cmd|' /C calc'!A0\nsecond line");
            EXPECT_EQ(r.sizeMax, "14.9300");
            EXPECT_EQ(r.reasons, "size_max");
            EXPECT_EQ(r.processSignals, "roundness:R4");
            EXPECT_EQ(r.diameters[29], "14.9302");
        } else {
            EXPECT_TRUE(r.sizeMin.empty());
            EXPECT_TRUE(r.processSignals.empty());
        }
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(r.samples, 30);
    });
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(seen, (std::vector<std::string>{"parts.csv:2:1r1", "parts.csv:3:2r1", "parts-3.csv:2:3r2"}));
}

// Every header parts.csv was written with is read back, each file in its own
// version: 1.1.0's, the one before the operator, and today's. What an older
// row has no column for comes back as that header's rows stand for it.
TEST(PartRecords, EveryHeaderVersionIsReadBack) {
    struct Case {
        const char *file;
        int version;
        const char *revision, *sizeMax, *signals, *operatorId, *programVersion, *gauge;
    };
    const Case cases[] = {
        {"parts.csv", 1, "1", "", "", "", "", ""},
        {"parts-2.csv", 2, "2", "14.9300", "roundness:R4", "", "", ""},
        {"parts-3.csv", 3, "2", "14.9300", "roundness:R4", "=17", "1.4.0",
         "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 (serial A50285BI)"},
    };
    TempFolder dir;
    long number = 0;
    for (const Case &c : cases) {
        ++number;
        PartRow row = Part(number, 2, 100 * static_cast<int>(number));
        row.sizeMaxMm = "14.9300";
        row.processSignals = "roundness:R4";
        row.operatorId = "=17";  // a spreadsheet formula, guarded in the file
        row.programVersion = "1.4.0";
        row.gauge = cases[2].gauge;
        std::ofstream(dir.Path() / c.file) << Records::PartsHeader(c.version) << "\n"
                                           << OldLine(row, c.version) << "\n";
    }
    ASSERT_EQ(Records::PartsHeader(1), Records::PartsHeader110());
    ASSERT_EQ(Records::PartsHeader(3), Records::PartsHeader());

    std::vector<std::string> seen;
    const auto skipped = PartRecords::Scan(dir.Path(), [&](const PartRecord &r) {
        const Case &c = cases[r.part - 1];
        SCOPED_TRACE(c.file);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(std::to_string(r.revision), c.revision);
        EXPECT_EQ(r.sizeMax, c.sizeMax);
        EXPECT_EQ(r.processSignals, c.signals);
        EXPECT_EQ(r.operatorId, c.operatorId);
        EXPECT_EQ(r.programVersion, c.programVersion);
        EXPECT_EQ(r.gauge, c.gauge);
        EXPECT_EQ(r.diameters[29], Gauge::DiameterText(100 * static_cast<int>(r.part) + 2));
        seen.push_back(c.file);
    });
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(seen, (std::vector<std::string>{"parts.csv", "parts-2.csv", "parts-3.csv"}));
    // The part numbers go on after the highest of every version.
    EXPECT_EQ(Records(dir.Path()).LastPartNumber(), 3);
}

// A folder whose parts.csv is of an older header keeps it as it is: today's
// rows go to the next file, and both are read.
TEST(PartRecords, AnOlderHeaderIsLeftAloneAndTheRowsGoToTheNextFile) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        TempFolder dir;
        const std::string old = Records::PartsHeader(version) + "\n" + OldLine(Part(1, 1, 100), version) + "\n";
        std::ofstream(dir.Path() / "parts.csv") << old;
        {
            Records records(dir.Path());
            PartRow next = Part(records.LastPartNumber() + 1, 1, 200);
            next.operatorId = "17";
            records.Add(next);
            ASSERT_FALSE(records.Error());
        }
        std::ifstream in(dir.Path() / "parts.csv", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
        std::vector<std::string> seen;
        PartRecords::Scan(dir.Path(), [&](const PartRecord &r) {
            seen.push_back(std::string(r.file) + ":" + std::to_string(r.part) + ":" + std::string(r.operatorId));
        });
        EXPECT_EQ(seen, (std::vector<std::string>{"parts.csv:1:", "parts-2.csv:2:17"}));
    }
}

TEST(PartRecords, TheLatestRevisionIsThePartsResult) {
    TempFolder dir;
    std::ofstream(dir.Path() / "parts.csv") << Records::PartsHeader110() << "\n"
                                            << OldLine(Part(1, 1, 100)) << "\n"
                                            << OldLine(Part(1, 1, 150)) << "\n";  // reopened under 1.1.0
    std::ofstream(dir.Path() / "parts-2.csv") << Records::PartsHeader() << "\n"
                                              << Part(2, 2, 220).Line() << "\n"
                                              << Part(2, 1, 210).Line() << "\n"  // out of order: still revision 2
                                              << Part(3, 1, 300).Line() << "\n";
    const auto latest = PartRecords::Latest(dir.Path());
    ASSERT_EQ(latest.size(), 3u);
    EXPECT_EQ(latest[0].part, 1);
    EXPECT_EQ(latest[0].diameters[0], "14.9150");
    EXPECT_EQ(latest[1].revision, 2);
    EXPECT_EQ(latest[1].diameters[0], "14.9220");
    EXPECT_EQ(latest[2].part, 3);
}

TEST(PartRecords, TornAndMisshapenRowsAreNamedAndSkipped) {
    TempFolder dir;
    std::ofstream(dir.Path() / "parts.csv") << Records::PartsHeader() << "\n"
                                            << Part(1, 1, 100).Line() << "\n"
                                            << "x,not,a,part\n"
                                            << Part(2, 1, 100).Line() << "\n"
                                            << Part(3, 1, 100).Line().substr(0, 40);  // torn by a crash
    std::vector<long> parts;
    const auto skipped = PartRecords::Scan(dir.Path(), [&](const PartRecord &r) { parts.push_back(r.part); });
    EXPECT_EQ(parts, (std::vector<long>{1, 2}));
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0].line, 3);
    EXPECT_EQ(skipped[0].why, PartRecords::Skipped::Why::Shape);
    EXPECT_EQ(skipped[1].line, 5);
    EXPECT_EQ(skipped[1].why, PartRecords::Skipped::Why::Torn);
}

// A part row torn inside its quoted ID by a power loss: the next start
// closes it and names it, and every whole row after it is read.
TEST(PartRecords, APartTornInsideAQuoteIsNamedAndTheRowsAfterItAreRead) {
    TempFolder dir;
    {
        Records records(dir.Path());
        for (long part = 1; part <= 3; ++part) records.Add(Part(part, 1, 100));
        ASSERT_FALSE(records.Error());
    }
    const std::string torn = Part(4, 1, 100, "bad, text").Line();
    ASSERT_NE(torn.find("\"bad, text\""), std::string::npos) << torn;
    std::ofstream(dir.Path() / "parts.csv", std::ios::app) << torn.substr(0, torn.find("bad, text") + 9);
    {
        Records records(dir.Path());
        EXPECT_EQ(records.Notices(),
                  (std::vector<Failure>{Failure(Failure::Code::RecordsRowMended, {"parts.csv", "5"})}));
        for (long part = 5; part <= 40; ++part) records.Add(Part(part, 1, 100));
        ASSERT_FALSE(records.Error());
    }
    std::vector<long> parts;
    const auto skipped = PartRecords::Scan(dir.Path(), [&](const PartRecord &r) { parts.push_back(r.part); });
    EXPECT_EQ(parts.size(), 39u);
    EXPECT_EQ(parts.back(), 40);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].line, 5);
    EXPECT_EQ(skipped[0].why, PartRecords::Skipped::Why::Torn);
    EXPECT_EQ(skipped[0].problem, Failure(Failure::Code::RowTorn, {"parts.csv", "5"}));
}

TEST(PartRecords, OnlyRegularFilesAreRead) {
    TempFolder dir;
    std::filesystem::create_directory(dir.Path() / "parts.csv");
    std::filesystem::create_symlink(dir.Path() / "elsewhere.csv", dir.Path() / "parts-2.csv");
    std::ofstream(dir.Path() / "parts-3.csv") << Records::PartsHeader() << "\n" << Part(7, 1, 100).Line() << "\n";
    std::vector<long> parts;
    PartRecords::Scan(dir.Path(), [&](const PartRecord &r) { parts.push_back(r.part); });
    EXPECT_EQ(parts, (std::vector<long>{7}));
}

// Rows are split by a fast path where a chunk of the file has no quote and
// no carriage return, and by the CSV reader from the first chunk that has
// one; both must hand over exactly what the CSV reader reads.
TEST(PartRecords, FastPathAndCsvReaderAgreeAcrossChunks) {
    TempFolder dir;
    std::string text = std::string(Records::PartsHeader()) + "\n";
    for (long part = 1; part <= 40000; ++part) {
        PartRow row = Part(part, 1, static_cast<int>(part % 700));
        if (part % 7 == 0) {  // left after a few readings: short diameters
            row.complete = false;
            row.digits.resize(static_cast<std::size_t>(part % 30));
        }
        if (part == 30000) row.id = "shaft \"A\", left";        // quoted, far past the first chunk
        if (part == 100 || part == 35000) row.device = "@dev";  // guarded, in either path
        text += row.Line() + "\n";
    }
    text += "40001,torn";
    std::ofstream(dir.Path() / "parts.csv") << text;
    ASSERT_GT(text.size(), std::size_t{10} << 20);

    auto describe = [](const std::vector<std::string_view> &fields, long line) {
        std::string d = std::to_string(line);
        for (std::string_view f : fields) d += "|" + std::string(f);
        return d;
    };
    std::vector<std::string> expected;
    CsvReader reader(text);
    CsvReader::Record row;
    reader.Next(row);
    while (reader.Next(row))
        if (row.complete) {
            const std::string device = CsvReader::Text(row.fields[4]);
            row.fields[4] = device;
            expected.push_back(describe(row.fields, row.line));
        }
    std::vector<std::string> seen;
    const auto skipped = PartRecords::Scan(dir.Path(), [&](const PartRecord &r) {
        const std::string part = std::to_string(r.part), samples = std::to_string(r.samples);
        const std::string revision = std::to_string(r.revision);
        std::vector<std::string_view> f = {
            part,        r.id,        r.started,   r.finished,  r.device,    samples,  r.complete ? "yes" : "no",
            r.maxRadius, r.minRadius, r.avgRadius, r.roundness, r.tolerance, r.verdict};
        for (std::string_view d : r.diameters) f.push_back(d);
        for (std::string_view x : {r.ovality, r.dominantUpr, std::string_view(revision), r.sizeMin, r.sizeMax,
                                   r.reasons, r.processSignals, r.operatorId, r.programVersion, r.gauge})
            f.push_back(x);
        seen.push_back(describe(f, r.line));
    });
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].line, 40002);
    EXPECT_EQ(skipped[0].why, PartRecords::Skipped::Why::Torn);
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], expected[i]) << "row " << i;
    EXPECT_NE(seen[99].find("|@dev|"), std::string::npos) << seen[99];
}

// A file is read in blocks; a row that runs past a block's end is read again
// once the next block has come. Each kind of row that is not plain (quoted
// fields with a line end and doubled quotes, CR LF, a lone CR, an empty line,
// a row longer than two blocks, a quote never closed at the end) is placed
// so that a block ends at several places inside it, and must read exactly as
// the CSV reader reads the whole text.
TEST(PartRecords, RowsAcrossTheBlocksEndReadAsTheWholeText) {
    const std::string plain = Part(9, 1, 300).Line();
    PartRow quoted = Part(9, 1, 300, "say \"hi\",\nthen");
    quoted.device = "=dev";
    PartRow longer = Part(9, 1, 300, "long, " + std::string(PartRecords::kBlockBytes * 5 / 2, 'x'));
    PartRow unclosed = Part(9, 1, 300);
    struct Case {
        const char *what;
        std::string special;  // starts at the offset asked; more rows follow unless it is the end
        bool last = false;
    };
    const std::vector<Case> cases = {
        {"CR LF", plain + "\r\n"},
        {"a lone CR", plain + "\r"},
        {"an empty line", "\n" + plain + "\n"},
        {"quoted fields", quoted.Line() + "\n"},
        {"a row longer than two blocks", longer.Line() + "\n"},
        {"a quote never closed", "9,\"unclosed,\n" + plain + "\n", true},
    };
    for (const Case &c : cases) {
        for (std::size_t into : {std::size_t{1}, std::size_t{9}, std::size_t{60}, std::size_t{190},
                                 c.special.size() - 2, c.special.size() - 1, c.special.size()}) {
            if (into + 4096 > PartRecords::kBlockBytes) continue;  // the long row: places within it only
            SCOPED_TRACE(std::string(c.what) + ", the block ending " + std::to_string(into) + " bytes into it");
            TempFolder dir;
            std::string text = std::string(Records::PartsHeader()) + "\n";
            long part = 1;
            const std::size_t at = PartRecords::kBlockBytes - into;
            while (text.size() + 2 * (plain.size() + 1) < at) {
                text += Part(part, 1, 100 + static_cast<int>(part % 500)).Line() + "\n";
                ++part;
            }
            // One row padded by its ID to put the special row where it belongs.
            PartRow pad = Part(part++, 1, 100);
            const std::size_t bare = pad.Line().size() + 1;
            ASSERT_GT(at, text.size() + bare);
            pad.id = std::string(at - text.size() - bare, 'p');
            text += pad.Line() + "\n";
            ASSERT_EQ(text.size(), at);
            text += c.special;
            if (!c.last)
                for (int i = 0; i < 3; ++i) text += Part(part++, 1, 400 + i).Line() + "\n";
            std::ofstream(dir.Path() / "parts.csv", std::ios::binary) << text;

            std::vector<std::string> seen;
            const auto skipped =
                PartRecords::Scan(dir.Path(), [&](const PartRecord &r) { seen.push_back(Described(r)); });
            const std::vector<std::string> expected = ExpectedRows(text);
            ASSERT_EQ(seen.size(), expected.size());
            for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], expected[i]) << "row " << i;
            if (c.last) {
                ASSERT_EQ(skipped.size(), 1u);
                EXPECT_EQ(skipped[0].why, PartRecords::Skipped::Why::Torn);
                EXPECT_EQ(skipped[0].line, static_cast<long>(seen.size()) + 2);
            } else {
                EXPECT_TRUE(skipped.empty());
            }
        }
    }
}

namespace {

// What a decimal column allows, by its places before and after the point:
// the shapes read back and the near misses refused.
TEST(RecordColumns, ADecimalHasItsPlacesAndNothingElse) {
    const RecordColumn radius = RecordColumn::Decimal("r", 2, 5);
    const RecordColumn offset = RecordColumn::Decimal("o", 2, 3, true);
    struct Case {
        const RecordColumn &column;
        const char *value;
        bool valid;
    };
    const Case cases[] = {
        {radius, "7.46110", true}, {radius, "7", true},         {radius, "12.5", true},  {radius, "12.00001", true},
        {radius, "123.5", false},  {radius, "7.461101", false}, {radius, "7.", false},   {radius, ".5", false},
        {radius, "7.4.6", false},  {radius, "-7.5", false},     {radius, "+7.5", false}, {radius, "7,5", false},
        {radius, " 7.5", false},   {radius, "7.5 ", false},     {radius, "7e3", false},  {radius, ".", false},
        {offset, "-7.5", true},    {offset, "-12.125", true},   {offset, "7.5", true},   {offset, "-", false},
        {offset, "--7.5", false},  {offset, "-.5", false},      {offset, "7.-5", false}, {offset, "-7.1255", false},
    };
    for (const Case &c : cases) EXPECT_EQ(RecordKind::Valid(c.column, c.value), c.valid) << c.value;
}

}  // namespace
