// How the window cuts the reader's packets into single readings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeasurementTestSupport.h"
#include "ReadingSplitter.h"

using namespace measurement_test;

namespace {

// name becomes the test's name through the generator at the instantiation, so each one must be a
// valid and unique test name.
struct SplitCase {
    const char *name;
    std::string packet;
    std::vector<std::string> readings;
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

// A piece ends after each CR or LF, and a CR followed by LF ends it as one line end; a piece of
// line ends alone is dropped. The zero-byte case gives std::string explicit lengths, since the
// char pointer constructor would stop at the zero. It also splits the literal so the hex escape
// does not take the digits after it.
const SplitCase kSplitCases[] = {
    {"OneReading", "14.9250\r\n", {"14.9250\r\n"}},
    {"NoLineEndIsOneReading", "14.9250", {"14.9250"}},
    {"EachLineEndCuts",
     "14.9250\r\n14.9260\r14.9270\n14.9280\r\n",
     {"14.9250\r\n", "14.9260\r", "14.9270\n", "14.9280\r\n"}},
    {"AReadingWithoutLineEndAfterOthers", "14.9250\r\n14.9260", {"14.9250\r\n", "14.9260"}},
    {"LineEndsAloneAreNoReading", "\n\r\r\n", {}},
    {"LineEndsBeforeAReading", "\r\n14.9250\r\n", {"14.9250\r\n"}},
    {"LFCRIsTwoLineEnds", "14.9250\n\r14.9260\n\r", {"14.9250\n", "14.9260\n"}},
    {"AMalformedPieceKeepsItsCarriageReturn", "14.925\r14.9260\r\n", {"14.925\r", "14.9260\r\n"}},
    {"AZeroByteIsACharacterOfItsReading",
     std::string("14.9250\r\n\x00"
                 "14.9260\r\n14.9270\r\n",
                 28),
     {"14.9250\r\n",
      std::string("\x00"
                  "14.9260\r\n",
                  10),
      "14.9270\r\n"}},
    {"Empty", "", {}},
};

class ReadingSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(ReadingSplit, CutsAfterEachLineEnd) {
    const SplitCase &c = GetParam();
    std::vector<std::string> got, expected;
    // Both sides go through Quoted, so the vectors compare in one form and a failure shows them
    // alike.
    for (const AnsiString &reading : ReadingSplitter::Split(AnsiString(c.packet))) got.push_back(Quoted(reading.str()));
    for (const auto &r : c.readings) expected.push_back(Quoted(r));
    EXPECT_EQ(got, expected) << Quoted(c.packet);
}

INSTANTIATE_TEST_SUITE_P(Packets, ReadingSplit, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase> &p) { return std::string(p.param.name); });

}  // namespace
