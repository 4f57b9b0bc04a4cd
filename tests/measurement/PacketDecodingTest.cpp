// How a packet's text becomes a reading, and what happens to packets that
// carry none or come after the thirtieth sample.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MeasurementTestSupport.h"

using namespace measurement_test;
using Outcome = TMeasurement::Outcome;

namespace {

struct DecodeCase {
    std::string_view packet;
    Outcome outcome;
    int reading;               // accepted: the decoded reading
    std::string_view radius;   // accepted: the radius label
    std::string_view message;  // rejected: the conversion error
};

void PrintTo(const DecodeCase &c, std::ostream *os) { *os << Quoted(c.packet); }

// Three characters are taken two places after the first decimal point (from
// the second character when there is none) and read as an integer.
const DecodeCase kDecodeCases[] = {
    {"14.9250", Outcome::Accepted, 250, "7.4625", {}},
    {"14.9999", Outcome::Accepted, 999, "7.49995", {}},
    {"14.9000", Outcome::Accepted, 0, "7.45", {}},
    {"+014.9123 mm", Outcome::Accepted, 123, "7.45615", {}},
    {"14.92", Outcome::Accepted, 2, "7.4501", {}},
    {"14.9 25", Outcome::Accepted, 25, "7.45125", {}},
    {"14.9  7", Outcome::Accepted, 7, "7.45035", {}},
    {"14.9250.5", Outcome::Accepted, 250, "7.4625", {}},  // the first point counts
    {"x123", Outcome::Accepted, 123, "7.45615", {}},      // no point: characters 2 to 4
    {"14925", Outcome::Accepted, 492, "7.4746", {}},
    {"1.0$1F", Outcome::Accepted, 0x1F, "7.45155", {}},
    {"1.0x1", Outcome::Accepted, 1, "7.45005", {}},
    {"1.00x1", Outcome::Accepted, 1, "7.45005", {}},
    {"1.0-99", Outcome::Accepted, -99, "7.44505", {}},
    {"1.0+99", Outcome::Accepted, 99, "7.45495", {}},
    {"14.925\r", Outcome::Rejected, 0, {}, "'25\r' is not a valid integer value"},
    {"14.925 ", Outcome::Rejected, 0, {}, "'25 ' is not a valid integer value"},
    {"14.9abc", Outcome::Rejected, 0, {}, "'abc' is not a valid integer value"},
    {"1.2.345", Outcome::Rejected, 0, {}, "'.34' is not a valid integer value"},
    {"14.9+ 1", Outcome::Rejected, 0, {}, "'+ 1' is not a valid integer value"},
    {"14.9", Outcome::Rejected, 0, {}, "'' is not a valid integer value"},
    {"14.", Outcome::Rejected, 0, {}, "'' is not a valid integer value"},
    {"1", Outcome::Rejected, 0, {}, "'' is not a valid integer value"},
    {"", Outcome::Rejected, 0, {}, "'' is not a valid integer value"},
};

class PacketDecoding : public testing::TestWithParam<DecodeCase> {};

// Each packet follows one good sample, so that a rejected one has a state to
// leave alone.
TEST_P(PacketDecoding, AcceptsAReadingOrLeavesEverythingAsItWas) {
    const DecodeCase &c = GetParam();
    TMeasurement m;
    ASSERT_EQ(Feed(m, "14.9300").outcome, Outcome::Accepted);
    const Snapshot before = SnapshotOf(m);

    TRecordingCanvas canvas;
    const TMeasurement::Result result = m.PacketReceived(AnsiString(c.packet), canvas);

    ASSERT_EQ(result.outcome, c.outcome);
    if (c.outcome == Outcome::Accepted) {
        EXPECT_EQ(m.SampleCount, 2);
        EXPECT_EQ(m.RawReading, c.reading);
        EXPECT_EQ(FloatToStr(m.CurrentRadius, '.').str(), c.radius);
        EXPECT_EQ(canvas.Calls.size(), TrendStep(0, 0, 0, 0).size());
    } else {
        EXPECT_EQ(Quoted(result.message.str()), Quoted(c.message));
        EXPECT_EQ(m.SampleCount, 1);
        EXPECT_EQ(SnapshotOf(m), before);
        EXPECT_EQ(m.RawReading, 300);
        EXPECT_EQ(Describe(canvas), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PacketDecoding, testing::ValuesIn(kDecodeCases));

// Where the decimal arithmetic alone would round the other way: the reading
// is scaled and offset in extended precision and only the radius is rounded.
TEST(PacketDecoding, ComputesTheRadiusInExtendedPrecision) {
    struct Case {
        int digits;
        double radius;
    };
    const Case cases[] = {
        {141, 0x1.dd404ea4a8c15p+2},  // 7.4570499999999997, not ...500000000006
        {705, 0x1.df0e560418937p+2},  // 7.4852499999999997, not ...500000000006
        {200, 7.46},
    };
    for (const Case &c : cases) {
        TMeasurement m;
        Feed(m, Packet(c.digits));
        EXPECT_EQ(m.CurrentRadius, c.radius) << "digits " << c.digits;
    }
}

TEST(PacketDecoding, IgnoresEveryPacketAfterTheThirtiethSample) {
    TMeasurement m;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Feed(m, Packet(100 + 10 * i)).outcome, Outcome::Accepted);
    const Snapshot before = SnapshotOf(m);
    const Labels labels = LabelsOf(m);

    // A good reading and a malformed one alike: neither is decoded.
    const std::string_view late[] = {"14.9999", "14.925\r", "14.9000"};
    int count = 30;
    for (const std::string_view packet : late) {
        SCOPED_TRACE(Quoted(packet));
        TRecordingCanvas canvas;
        EXPECT_EQ(m.PacketReceived(AnsiString(packet), canvas).outcome, Outcome::Ignored);
        EXPECT_EQ(m.SampleCount, ++count);
        EXPECT_EQ(m.AcceptedSamples(), 30);
        EXPECT_EQ(Describe(canvas), std::vector<std::string>{});
        EXPECT_EQ(SnapshotOf(m), before);
        Labels expected = labels;
        expected.count = std::to_string(count);
        EXPECT_EQ(LabelsOf(m), expected);
    }
}

// A malformed reading does not take a sample's place: the next good one gets
// its angle and the average keeps its divisor.
TEST(PacketDecoding, RejectedReadingLeavesTheNextSampleItsPlace) {
    TMeasurement m;
    FeedAll(m, {Packet(250), Packet(251), Packet(253), Packet(200), Packet(300)});
    const Snapshot fifth = SnapshotOf(m);
    ASSERT_EQ(LabelsOf(m), (Labels{"5", "7.465", "7.465", "7.46", "7.46254"}));

    TRecordingCanvas rejected;
    const TMeasurement::Result result = m.PacketReceived("14.925\r", rejected);
    EXPECT_EQ(result.outcome, Outcome::Rejected);
    EXPECT_EQ(Quoted(result.message.str()), Quoted("'25\r' is not a valid integer value"));
    EXPECT_EQ(m.SampleCount, 5);
    EXPECT_EQ(SnapshotOf(m), fifth);
    EXPECT_EQ(LabelsOf(m), (Labels{"5", "7.465", "7.465", "7.46", "7.46254"}));
    EXPECT_EQ(Describe(rejected), std::vector<std::string>{});

    TRecordingCanvas sixth;
    EXPECT_EQ(m.PacketReceived(Packet(150), sixth).outcome, Outcome::Accepted);
    EXPECT_EQ(LabelsOf(m), (Labels{"6", "7.4575", "7.465", "7.4575", "7.4617"}));
    EXPECT_EQ(m.SampleAngle, 0x1.41b2f769cf0ep-1);  // 36°
    EXPECT_NE(m.PolarX[5], 0.0);
    EXPECT_EQ(m.PolarX[6], 0.0);
    EXPECT_EQ(Describe(sixth), TrendStep(100, 140, 110, 154));
}

struct VisibleCase {
    std::string_view text;
    std::string_view shown;
};

void PrintTo(const VisibleCase &c, std::ostream *os) { *os << Quoted(c.text); }

const VisibleCase kVisibleCases[] = {
    {"'25\r' is not a valid integer value", "'25\\r' is not a valid integer value"},
    {"'\x01'", "'\\x01'"},
    {"a\x1F"
     "b",
     "a\\x1Fb"},
    {"\x7F", "\\x7F"},
    {std::string_view("a\0b", 3), "a\\x00b"},
    {"\t", "\\t"},
    {"\n", "\\n"},
    {"\x80\xFF", "\\x80\\xFF"},
    {"'+ 1' is not a valid integer value", "'+ 1' is not a valid integer value"},
    {"", ""},
};

class VisibleMessage : public testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleMessage, ShowsControlCharacters) {
    const VisibleCase &c = GetParam();
    EXPECT_EQ(TMeasurement::Visible(AnsiString(c.text)).str(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, VisibleMessage, testing::ValuesIn(kVisibleCases));

}  // namespace
