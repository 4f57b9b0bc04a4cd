#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CsvFile.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {
class CsvFileTest : public testing::Test {
protected:
    static std::string Read(const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

    const TempFolder folder_{"roundness-csv"};
    const fs::path dir_ = folder_.Path();
};
}  // namespace

TEST(CsvQuoteTest, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(CsvFile::Quote("14.9250"), "14.9250");
    EXPECT_EQ(CsvFile::Quote("4711,B"), "\"4711,B\"");
    EXPECT_EQ(CsvFile::Quote("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvFile::Quote("a\nb"), "\"a\nb\"");
    EXPECT_EQ(CsvFile::Quote(""), "");
}

TEST_F(CsvFileTest, CreatesTheFolderAndHeaderThenAppendsRows) {
    CsvFile file(dir_ / "a" / "b", "parts", "part,x");
    EXPECT_FALSE(file.Append("1,one"));
    EXPECT_FALSE(file.Append("2,two"));
    EXPECT_EQ(Read(dir_ / "a" / "b" / "parts.csv"), "part,x\n1,one\n2,two\n");
    CsvFile again(dir_ / "a" / "b", "parts", "part,x");
    ASSERT_FALSE(again.Check());
    EXPECT_EQ(again.LastNumber(), 2);
}

TEST_F(CsvFileTest, EndsATornLastLineAndReadsTheLastNumber) {
    Write(dir_ / "readings.csv", "part,x\n7,a\n12,b\n12,tor");
    CsvFile file(dir_, "readings", "part,x");
    ASSERT_FALSE(file.Append("13,c"));
    EXPECT_EQ(file.LastNumber(), 12);
    EXPECT_EQ(Read(dir_ / "readings.csv"), "part,x\n7,a\n12,b\n12,tor\n13,c\n");
}

TEST_F(CsvFileTest, LeavesAFileWithAnotherHeaderAlone) {
    Write(dir_ / "parts.csv", "part,old\n5,x\n");
    Write(dir_ / "parts-2.csv", "something else\n");
    CsvFile file(dir_, "parts", "part,x");
    ASSERT_FALSE(file.Append("1,new"));
    EXPECT_EQ(file.Path(), dir_ / "parts-3.csv");
    EXPECT_EQ(file.Notice(), Failure(Failure::Code::RecordsOtherHeader, {"parts-2.csv", "parts-3.csv"}));
    EXPECT_EQ(Read(dir_ / "parts.csv"), "part,old\n5,x\n");
    EXPECT_EQ(Read(dir_ / "parts-3.csv"), "part,x\n1,new\n");
}

TEST_F(CsvFileTest, ARowThatDoesNotFitIsTakenBackWholeAndWrittenLater) {
    CsvFile file(dir_, "parts", "part,x");
    ASSERT_FALSE(file.Append("1,short"));
    const auto size = fs::file_size(dir_ / "parts.csv");
    // The file may grow by 10 more bytes: the next row goes out in part.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = size + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Failure error = file.Append("2,a row longer than ten bytes");
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(error, Failure(Failure::Code::FileFailed, {(dir_ / "parts.csv").string(), "File too large"}));
    EXPECT_EQ(fs::file_size(dir_ / "parts.csv"), size) << "no torn row left behind";
    EXPECT_FALSE(file.Append("2,a row longer than ten bytes"));
    EXPECT_EQ(Read(dir_ / "parts.csv"), "part,x\n1,short\n2,a row longer than ten bytes\n");
}
