/*
 * Tests CsvReader on quoted fields with commas, doubled quotes and line ends, and on the line and
 * byte span each record reports. It checks the complete flag on a torn last record, and that
 * CsvReader::Text undoes the guard CsvFile::Text adds. ReadAll calls Next until it returns false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsvFile.h"
#include "CsvReader.h"

namespace {
// Fields are string views, so each record is copied into strings; records, when given, also
// collects each Record.
std::vector<std::vector<std::string>> ReadAll(std::string_view text,
                                              std::vector<CsvReader::Record> *records = nullptr) {
    std::vector<std::vector<std::string>> rows;
    CsvReader reader(text);
    CsvReader::Record r;
    while (reader.Next(r)) {
        rows.emplace_back(r.fields.begin(), r.fields.end());
        if (records) records->push_back(r);
    }
    return rows;
}
}  // namespace

TEST(CsvReader, ReadsQuotedFieldsWithCommasQuotesAndLineEnds) {
    std::vector<CsvReader::Record> records;
    // The first record ends at "\r\n"; the line end inside "two\nlines" is part of a field.
    const auto rows = ReadAll("1,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n2,,x\n", &records);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "a,b", "say \"hi\"", "two\nlines"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "", "x"}));
    // The second record starts on the third physical line, after the quoted line end.
    EXPECT_EQ(records[0].line, 1);
    EXPECT_EQ(records[1].line, 3);
    // Records follow with no gap: one begins at the byte where the one before it ends.
    EXPECT_EQ(records[1].offset, records[0].end);
    EXPECT_TRUE(records[0].complete);
}

TEST(CsvReader, ManyQuotedFieldsInOneRecordStayValid) {
    // Undone quotes live in the reader; earlier fields must survive later ones.
    std::string line;
    // Forty quoted fields such as "q""0", each read back as q"0.
    for (int i = 0; i < 40; ++i) line += (i ? "," : "") + std::string("\"q\"\"") + std::to_string(i) + "\"";
    const auto rows = ReadAll(line + "\n");
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(rows[0][static_cast<std::size_t>(i)], "q\"" + std::to_string(i));
}

TEST(CsvReader, ATornLastRecordIsMarked) {
    // Three torn endings: no final line end, a quote left open, and an open quote running across a
    // line end.
    for (const char *text : {"1,a\n2,b", "1,a\n2,\"open", "1,a\n2,\"open\nmore"}) {
        std::vector<CsvReader::Record> records;
        ReadAll(text, &records);
        ASSERT_EQ(records.size(), 2u) << text;
        EXPECT_TRUE(records[0].complete);
        EXPECT_FALSE(records[1].complete) << text;
    }
}

// Each value is guarded by CsvFile::Text, read as a record and unguarded again.
TEST(CsvReader, TheSpreadsheetGuardGoesAndComesBack) {
    struct Case {
        std::string field, written;
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+1+2", "'+1+2"},
        {"-3+4", "'-3+4"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"'quoted", "''quoted"},
        {"'", "''"},
        {"4711-B", "4711-B"},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CsvFile::Text(c.field), c.written) << c.field;
        const auto rows = ReadAll(CsvFile::Text(c.field) + "\n");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(CsvReader::Text(rows[0][0]), c.field);
    }
}
