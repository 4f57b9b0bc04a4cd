/*
 * Tests CsvFile, which writes a CSV under a folder it creates. It writes the header once, appends
 * rows and closes a torn last row with a mark. It reads the last part number from the file's tail,
 * and turns to a numbered name when the file in place has another header or is no regular file. It
 * also checks how ReadingRow and PartRow guard and quote free text, and that CsvReader reads it
 * back as given. Each fixture test gets its own TempFolder and checks results by reading the
 * written file back byte for byte.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "CsvFile.h"
#include "CsvReader.h"
#include "PartRow.h"
#include "ReadFile.h"
#include "ReadingRow.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {
// Fixture for tests that need a folder on disk; gtest builds a new one for each test.
class CsvFileTest : public testing::Test {
protected:
    static std::string Read(const fs::path &path) { return ReadFile(path); }
    // Binary mode keeps each "\n" a single byte, and the stream empties the file before writing,
    // so the file holds exactly the given text.
    static void Write(const fs::path &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

    // folder_ is declared before dir_ so it is built first; dir_ is set from its path.
    const TempFolder folder_{"roundness-csv"};
    const fs::path dir_ = folder_.Path();
};
}  // namespace

// Only a comma, a quote or a line end makes Quote wrap a field. Inner quotes are doubled, so say
// "hi" becomes "say ""hi""" in quotes. An empty field stays empty.
TEST(CsvQuoteTest, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(CsvFile::Quote("14.9250"), "14.9250");
    EXPECT_EQ(CsvFile::Quote("4711,B"), "\"4711,B\"");
    EXPECT_EQ(CsvFile::Quote("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvFile::Quote("a\nb"), "\"a\nb\"");
    EXPECT_EQ(CsvFile::Quote(""), "");
}

// Two levels of missing folders are made, the header goes in once, and each row follows on its own
// line.
TEST_F(CsvFileTest, CreatesTheFolderAndHeaderThenAppendsRows) {
    CsvFile file(dir_ / "a" / "b", "parts", "part,x");
    // Append returns a Failure that tests false when nothing went wrong.
    EXPECT_FALSE(file.Append("1,one"));
    EXPECT_FALSE(file.Append("2,two"));
    EXPECT_EQ(Read(dir_ / "a" / "b" / "parts.csv"), "part,x\n1,one\n2,two\n");
    // A second CsvFile on the same file finds the header it expects and takes 2 from the last row
    // as the last number.
    CsvFile again(dir_ / "a" / "b", "parts", "part,x");
    ASSERT_FALSE(again.Check());
    EXPECT_EQ(again.LastNumber(), 2);
}

// The torn row keeps its text and gets the mark as one more field plus a line end before the new
// row.
TEST_F(CsvFileTest, EndsATornLastLineAndReadsTheLastNumber) {
    Write(dir_ / "readings.csv", "part,x\n7,a\n12,b\n12,tor");
    CsvFile file(dir_, "readings", "part,x");
    ASSERT_FALSE(file.Append("13,c"));
    // LastNumber still reads 12 after 13 is appended: it holds the number found in the file as
    // opened.
    EXPECT_EQ(file.LastNumber(), 12);
    EXPECT_EQ(Read(dir_ / "readings.csv"), "part,x\n7,a\n12,b\n12,tor,#torn\n13,c\n");
}

// A crash leaves the last row torn anywhere, inside a quoted field too: at
// the start it is closed and marked, so the next row is a record of its own,
// and named once with the line it begins on.
TEST_F(CsvFileTest, ATornLastRowIsClosedSoTheNextRowIsWhole) {
    // One torn or whole ending, written after the header.
    struct Case {
        const char *name;
        std::string text;    // after the header
        std::string mended;  // the torn row as closed; empty: nothing torn
        long line;           // the line it begins on
    };
    for (const Case &c : {
             // Inside a quote, the quote is closed before the mark, so "bad, text" stays one
             // field. A quote just opened closes to an empty quoted field.
             Case{"unquoted", "7,a\n12,tor", "12,tor,#torn\n", 3},
             Case{"inside a quote", "7,a\n12,\"bad, text", "12,\"bad, text\",#torn\n", 3},
             Case{"inside a quote after a doubled one", "7,a\n12,\"say \"\"hi", "12,\"say \"\"hi\",#torn\n", 3},
             Case{"a quote just opened", "7,a\n12,\"", "12,\"\",#torn\n", 3},
             Case{"after a closed quote", "7,a\n12,\"done\"", "12,\"done\",#torn\n", 3},
             Case{"after a row with a line end in a quote", "7,\"a\nb, \"\"c\"\"\"\n12,\"x", "12,\"x\",#torn\n", 4},
             Case{"only its line end missing", "7,a\n12,b", "12,b,#torn\n", 3},
             Case{"whole", "7,a\n12,b\n", "", 0},
         }) {
        SCOPED_TRACE(c.name);
        // Each case starts from a file that holds only the header and its own text.
        fs::remove(dir_ / "parts.csv");
        Write(dir_ / "parts.csv", "part,x\n" + c.text);
        CsvFile file(dir_, "parts", "part,x");
        // Opening for the append is what finds and mends the torn row.
        ASSERT_FALSE(file.Append("13,c"));
        const std::string text = Read(dir_ / "parts.csv");
        if (c.mended.empty()) {
            EXPECT_FALSE(file.Mended());
            EXPECT_EQ(text, "part,x\n" + c.text + "13,c\n");
            continue;
        }
        // Mended names the file and the line on which the torn row begins.
        EXPECT_EQ(file.Mended(), Failure(Failure::Code::RecordsRowMended, {"parts.csv", std::to_string(c.line)}));
        // Every torn row here begins with "12,", and rfind takes the last one, so everything
        // before the torn row is kept as it was.
        const std::size_t torn = c.text.rfind("12,");
        EXPECT_EQ(text, "part,x\n" + c.text.substr(0, torn) + c.mended + "13,c\n");
        // Read back: the torn row ends with the mark, the next is whole.
        CsvReader reader(text);
        CsvReader::Record record, previous;
        long records = 0;
        // Reads up to "13,c"; on leaving the loop, previous holds the torn row just before it.
        while (reader.Next(record)) {
            ++records;
            if (record.fields == std::vector<std::string_view>{"13", "c"}) break;
            previous = record;
        }
        EXPECT_TRUE(record.complete);
        EXPECT_EQ(record.fields, (std::vector<std::string_view>{"13", "c"}));
        // Four records: the header, row 7, the mended row and 13.
        EXPECT_EQ(records, 4);
        EXPECT_EQ(previous.line, c.line);
        ASSERT_FALSE(previous.fields.empty());
        EXPECT_EQ(previous.fields.back(), CsvFile::kTornMark);
        // Mended once: the next start finds the file whole.
        CsvFile again(dir_, "parts", "part,x");
        ASSERT_FALSE(again.Check());
        EXPECT_FALSE(again.Mended());
    }
}

// Both parts.csv and parts-2.csv have other first lines, so the rows go to parts-3.csv and neither
// old file is touched.
TEST_F(CsvFileTest, LeavesAFileWithAnotherHeaderAlone) {
    Write(dir_ / "parts.csv", "part,old\n5,x\n");
    Write(dir_ / "parts-2.csv", "something else\n");
    CsvFile file(dir_, "parts", "part,x");
    ASSERT_FALSE(file.Append("1,new"));
    EXPECT_EQ(file.Path(), dir_ / "parts-3.csv");
    // The notice names the last file passed over and the one now in use.
    EXPECT_EQ(file.Notice(), Failure(Failure::Code::RecordsOtherHeader, {"parts-2.csv", "parts-3.csv"}));
    EXPECT_EQ(Read(dir_ / "parts.csv"), "part,old\n5,x\n");
    EXPECT_EQ(Read(dir_ / "parts-3.csv"), "part,x\n1,new\n");
}

// A row written only in part is cut back off the file, and the same row can be appended again
// whole.
TEST_F(CsvFileTest, ARowThatDoesNotFitIsTakenBackWholeAndWrittenLater) {
    CsvFile file(dir_, "parts", "part,x");
    ASSERT_FALSE(file.Append("1,short"));
    const auto size = fs::file_size(dir_ / "parts.csv");
    // The file may grow by 10 more bytes: the next row goes out in part.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only 10 bytes may still be added, and the next row needs 30 with its line end.
    small.rlim_cur = size + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Failure error = file.Append("2,a row longer than ten bytes");
    // The old limit comes back right after the call, before any assertion can leave the test
    // early.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(error, Failure(Failure::Code::FileFailed, {(dir_ / "parts.csv").string(), "File too large"}));
    // The file is back at its size before the failed append.
    EXPECT_EQ(fs::file_size(dir_ / "parts.csv"), size) << "no torn row left behind";
    // With the limit lifted, the same row now goes in once, whole.
    EXPECT_FALSE(file.Append("2,a row longer than ten bytes"));
    EXPECT_EQ(Read(dir_ / "parts.csv"), "part,x\n1,short\n2,a row longer than ten bytes\n");
}

namespace {
// One kind of non-file to put in place of parts.csv, named for the test.
struct NotAFile {
    const char *name;
    // Puts something that is no regular file where parts.csv goes.
    std::function<void(const fs::path &dir, const fs::path &place)> make;
};
// Lets gtest print the case by its name.
void PrintTo(const NotAFile &c, std::ostream *os) { *os << c.name; }

// The dangling link points into "elsewhere", which the test makes only afterwards, so writing
// through it would create target.csv there. The link to a file points at a file with the expected
// header.
const NotAFile kNotFiles[] = {
    {"Fifo", [](const fs::path &, const fs::path &place) { ASSERT_EQ(mkfifo(place.c_str(), 0644), 0); }},
    {"Directory", [](const fs::path &, const fs::path &place) { fs::create_directory(place); }},
    {"DanglingLink",
     [](const fs::path &dir, const fs::path &place) { fs::create_symlink(dir / "elsewhere" / "target.csv", place); }},
    {"LinkToAFile",
     [](const fs::path &dir, const fs::path &place) {
         std::ofstream(dir / "target.csv") << "part,x\n";
         fs::create_symlink(dir / "target.csv", place);
     }},
    {"LinkToADevice", [](const fs::path &, const fs::path &place) { fs::create_symlink("/dev/null", place); }},
};

// The folder fixture, run once for each entry in kNotFiles.
class CsvNotAFile : public CsvFileTest, public testing::WithParamInterface<NotAFile> {};
}  // namespace

TEST_P(CsvNotAFile, IsLeftAloneAndTheRowsGoToTheNextFile) {
    const fs::path place = dir_ / "parts.csv";
    GetParam().make(dir_, place);
    // A FIFO held open by another program: opening it must not wait.
    const int holder = GetParam().name == std::string("Fifo") ? open(place.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    // Made after the link, so a write through the dangling link would now succeed and leave a file
    // behind.
    fs::create_directory(dir_ / "elsewhere");
    {
        CsvFile file(dir_, "parts", "part,x");
        ASSERT_FALSE(file.Check());
        ASSERT_FALSE(file.Append("1,one"));
        EXPECT_EQ(file.Path(), dir_ / "parts-2.csv");
        // The notice names the place passed over and the file the rows went to.
        EXPECT_EQ(file.Notice(), Failure(Failure::Code::RecordsNotRegular, {"parts.csv", "parts-2.csv"}));
    }
    EXPECT_EQ(Read(dir_ / "parts-2.csv"), "part,x\n1,one\n");
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "target.csv")) << "nothing written through the link";
    // Only the link-to-a-file case leaves target.csv in the folder; it must still hold just its
    // header.
    if (fs::is_regular_file(dir_ / "target.csv")) {
        EXPECT_EQ(Read(dir_ / "target.csv"), "part,x\n") << "the file a link points to is not written";
    }
    // symlink_status does not follow links, so this sees that the thing in place is still the
    // fifo, folder or link.
    EXPECT_TRUE(fs::symlink_status(place).type() != fs::file_type::regular);
    if (holder >= 0) close(holder);
}

INSTANTIATE_TEST_SUITE_P(Places, CsvNotAFile, testing::ValuesIn(kNotFiles),
                         [](const testing::TestParamInfo<NotAFile> &p) { return std::string(p.param.name); });

// Unlike a link in the file's place, a folder reached through a link is used as a folder.
TEST_F(CsvFileTest, AFolderThatIsALinkIsWrittenThrough) {
    fs::create_directory(dir_ / "real");
    fs::create_directory_symlink(dir_ / "real", dir_ / "linked");
    CsvFile file(dir_ / "linked", "parts", "part,x");
    ASSERT_FALSE(file.Append("1,one"));
    EXPECT_EQ(Read(dir_ / "real" / "parts.csv"), "part,x\n1,one\n");
}

namespace {
// A free-text value, with the cell CsvFile::Text makes of it.
struct FieldCase {
    const char *name;
    std::string field;
    std::string cell;  // as written in the row
};
void PrintTo(const FieldCase &c, std::ostream *os) { *os << c.name; }

// A first =, +, -, @, tab or carriage return gets a leading apostrophe, and a first apostrophe is
// doubled. Quoting follows as in Quote, so carriage returns and quotes end up in quotes. The two
// backslash cases hold a literal backslash, r, backslash, n, not control bytes. A minus inside a
// value changes nothing.
const FieldCase kFields[] = {
    {"Equals", "=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
    {"Plus", "+1+2", "'+1+2"},
    {"Minus", "-3+4", "'-3+4"},
    {"At", "@SUM(A1)", "'@SUM(A1)"},
    {"Tab", "\tx", "'\tx"},
    {"CarriageReturn", "\rx", "\"'\rx\""},
    {"AQuoteMarkFirst", "'x", "''x"},
    {"GaugeFormula", "=1+1\\r\\n", "'=1+1\\r\\n"},
    {"QuotesInside", "say \"hi\"", "\"say \"\"hi\"\"\""},
    {"CommaInside", "4711,B", "\"4711,B\""},
    {"LineBreakInside", "a\nb", "\"a\nb\""},
    {"MinusInside", "A-1", "A-1"},
    {"Plain", "14.9250\\r\\n", "14.9250\\r\\n"},
    {"Empty", "", ""},
};

class CsvFields : public testing::TestWithParam<FieldCase> {};
}  // namespace

TEST_P(CsvFields, FreeTextIsGuardedAndReadsBackAsItWas) {
    const FieldCase &c = GetParam();
    EXPECT_EQ(CsvFile::Text(c.field), c.cell);
    // The same text goes into every free-text column of a reading row and of a part row.
    ReadingRow reading;
    reading.part = 7;
    reading.time = "T";
    reading.text = c.field;
    reading.status = ReadingRow::Status::Rejected;
    reading.message = c.field;
    PartRow part;
    part.part = 7;
    part.id = c.field;
    part.device = c.field;
    part.digits = {250};
    for (const std::string &line : {reading.Line(), part.Line()}) {
        const std::string text = line + "\n";
        CsvReader reader(text);
        CsvReader::Record record;
        ASSERT_TRUE(reader.Next(record));
        ASSERT_TRUE(record.complete);
        EXPECT_EQ(record.fields[0], "7") << "numbers are never changed";
        const bool isReading = line == reading.Line();
        // Columns 4 and 7 of a reading row, and 1 and 4 of a part row, hold the free text;
        // CsvReader::Text removes the guard again.
        for (std::size_t column : isReading ? std::vector<std::size_t>{4, 7} : std::vector<std::size_t>{1, 4})
            EXPECT_EQ(CsvReader::Text(record.fields[column]), c.field) << line;
        if (!isReading) {
            // The diameter from digit 250 is written as 14.9250, unguarded.
            EXPECT_EQ(record.fields[13], "14.9250");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvFields, testing::ValuesIn(kFields),
                         [](const testing::TestParamInfo<FieldCase> &p) { return std::string(p.param.name); });

namespace {
// A piece of a file's end, whether it begins at the file's start, and the last number expected
// from it.
struct TailCase {
    const char *name;
    std::string tail;
    // When true, the first line is the header. When false, it may be the rest of a record cut at
    // the tail's start.
    bool atStart;
    long last;
};
void PrintTo(const TailCase &c, std::ostream *os) { *os << c.name; }

// Only whole records count. Lines inside a quoted field, a torn last row, the header, and a first
// field that is negative or not all digits are passed over. A tail that begins inside a record or
// a quote still yields the last whole record's number. An empty tail gives 0.
const TailCase kTails[] = {
    {"WholeFile", "part,id\n1,a\n2,b\n", true, 2},
    {"AQuotedLineBreakIsNoRecord", "part,id\n1,\"A-1\n99999,spoof\"\n2,b\n", true, 2},
    {"TheHeaderIsNoNumber", "7,id\n", true, 0},
    {"ATailThatBeginsInARecord", "9,x\n10,b\n11,c\n", false, 11},
    {"ATailThatBeginsInsideAQuotedField", "9999,spoof\"\n12,b\n", false, 12},
    {"ATailThatBeginsInsideAQuotedFieldWithQuotes", "\"\"\n99999,\"\"x\"\n13,b\n", false, 13},
    {"AQuotedFieldAfterTheStart", "x\n14,\"a\n88888,b\"\n15,c\n", false, 15},
    {"ANegativeOrGarbageFirstField", "part,id\n-5,a\n3x,b\n4,c\n", true, 4},
    {"ATornLastRow", "part,id\n5,a\n6,\"torn", true, 5},
    {"Nothing", "", false, 0},
};

class CsvTails : public testing::TestWithParam<TailCase> {};
}  // namespace

TEST_P(CsvTails, ThePartNumberComesFromRecordsNotLines) {
    const TailCase &c = GetParam();
    EXPECT_EQ(CsvFile::LastNumberIn(c.tail, c.atStart), c.last);
}

INSTANTIATE_TEST_SUITE_P(Tails, CsvTails, testing::ValuesIn(kTails),
                         [](const testing::TestParamInfo<TailCase> &p) { return std::string(p.param.name); });

// If lines counted instead of records, the last number would come out as 99999.
TEST_F(CsvFileTest, APartIdOverTheTailsStartCannotTakeOverTheNumbering) {
    // A quoted field of 100 kB with a line that looks like part 99999, across
    // the 64 kB the number is read from.
    std::string spoof;
    while (spoof.size() < 100 * 1024) spoof += "99999,spoof\n";
    // The quote opens after "2," and closes just before row 3, so every spoof line lies inside one
    // field.
    Write(dir_ / "parts.csv", "part,x\n1,a\n2,\"" + spoof + "\"\n3,b\n");
    CsvFile file(dir_, "parts", "part,x");
    ASSERT_FALSE(file.Check());
    // 3 comes from the last whole record after the quote closes.
    EXPECT_EQ(file.LastNumber(), 3);
}
