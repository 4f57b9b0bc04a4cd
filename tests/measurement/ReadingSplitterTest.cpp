// How the window cuts the reader's packets into single readings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MeasurementTestSupport.h"
#include "ReadingSplitter.h"

using namespace measurement_test;

namespace {

struct Packet {
    std::string text;
    bool filled;
};

struct SplitCase {
    const char *name;
    std::vector<Packet> packets;
    std::vector<std::vector<std::string>> readings;  // per packet
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

const std::string kLong(80, '7');

const SplitCase kSplitCases[] = {
    {"OneReading", {{"14.9250\r\n", false}}, {{"14.9250\r\n"}}},
    {"NoLineEndIsOneReading", {{"14.9250", false}}, {{"14.9250"}}},
    {"EachLineEndCuts",
     {{"14.9250\r\n14.9260\r14.9270\n14.9280\r\n", false}},
     {{"14.9250\r\n", "14.9260\r", "14.9270\n", "14.9280\r\n"}}},
    {"AReadingWithoutLineEndAfterOthers", {{"14.9250\r\n14.9260", false}}, {{"14.9250\r\n", "14.9260"}}},
    {"LineEndsAloneAreNoReading", {{"14.9250", false}, {"\r\n", false}, {"\n\r\r\n", false}}, {{"14.9250"}, {}, {}}},
    {"LineEndsBeforeAReading", {{"\r\n14.9250\r\n", false}}, {{"14.9250\r\n"}}},
    {"LFCRIsTwoLineEnds", {{"14.9250\n\r14.9260\n\r", false}}, {{"14.9250\n", "14.9260\n"}}},
    {"AMalformedPieceKeepsItsCarriageReturn", {{"14.925\r14.9260\r\n", false}}, {{"14.925\r", "14.9260\r\n"}}},
    {"AFullReadContinuesInTheNext",
     {{"14.9250\r\n14.92", true}, {"60\r\n14.9270\r\n", false}},
     {{"14.9250\r\n"}, {"14.9260\r\n", "14.9270\r\n"}}},
    {"AFullReadCutBetweenCRAndLF", {{"14.9250\r", true}, {"\n14.9260\r\n", false}}, {{"14.9250\r"}, {"14.9260\r\n"}}},
    {"AFullReadWithoutLineEndIsOneReading", {{kLong, true}, {"14.9250\r\n", false}}, {{kLong}, {"14.9250\r\n"}}},
    {"AHeadThenAGapEndedTailIsOneReading", {{"14.9250\r\n14.", true}, {"9260", false}}, {{"14.9250\r\n"}, {"14.9260"}}},
    {"Empty", {{"", false}}, {{}}},
};

class ReadingSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(ReadingSplit, CutsAfterEachLineEnd) {
    const SplitCase &c = GetParam();
    ReadingSplitter splitter;
    for (std::size_t i = 0; i < c.packets.size(); ++i) {
        std::vector<std::string> got;
        for (const AnsiString &reading : splitter.Split(AnsiString(c.packets[i].text), c.packets[i].filled))
            got.push_back(reading.str());
        std::vector<std::string> quoted, expected;
        for (const auto &r : got) quoted.push_back(Quoted(r));
        for (const auto &r : c.readings[i]) expected.push_back(Quoted(r));
        EXPECT_EQ(quoted, expected) << "packet " << i << ": " << Quoted(c.packets[i].text);
    }
}

INSTANTIATE_TEST_SUITE_P(Packets, ReadingSplit, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase> &p) { return std::string(p.param.name); });

}  // namespace
