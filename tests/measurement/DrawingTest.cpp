// What the buttons draw and show: the level lines on the trend chart, the
// roundness text and the polar plot.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MeasurementTestSupport.h"

using namespace measurement_test;

namespace {

using Draw = void (TMeasurement::*)(TCanvas &) const;

// One row of the level-line table: a draw member of TMeasurement, the pen colour it must set, and
// the chart row it must use before and after two samples.
struct LevelCase {
    const char *name;
    Draw draw;
    TColor color;
    int rowBeforeAnySample;  // from 7.0, 8.0 and an average of 0
    int rowAfterSamples;     // after 7.4625 and 7.465
};

// Once samples arrive, max sits above min (row 140 against 144), so rows fall as the value rises.
// The starting values put all three lines far outside the 50..150 frame, and they are drawn there
// all the same.
const LevelCase kLevels[] = {
    {"max", &TMeasurement::DrawMaxLine, clAqua, 1069, 140},
    {"min", &TMeasurement::DrawMinLine, clLime, -930, 144},
    {"average", &TMeasurement::DrawAverageLine, clFuchsia, 15069, 142},
};

// Each level line is one move and one line on the same row, from x 50 to x 350, with width 1 and
// the case's colour.
std::vector<std::string> LevelLine(TColor color, int row) {
    return {Move(50, row, color, 1), Line(350, row, color, 1)};
}

TEST(LevelLines, SpanTheChartAtTheRowOfTheirValue) {
    for (const LevelCase &c : kLevels) {
        SCOPED_TRACE(c.name);
        TMeasurement m;
        TRecordingCanvas before;
        // The pen is smudged first, so the colour and width compared below can only have been set
        // by the draw call.
        SmudgePen(before);
        (m.*c.draw)(before);
        EXPECT_EQ(Describe(before), LevelLine(c.color, c.rowBeforeAnySample));

        // By the support header's radius rule, Packet(250) and Packet(300) are 7.4625 and 7.465,
        // so max, min and average all move.
        FeedAll(m, {Packet(250), Packet(300)});
        TRecordingCanvas after;
        SmudgePen(after);
        (m.*c.draw)(after);
        EXPECT_EQ(Describe(after), LevelLine(c.color, c.rowAfterSamples));
    }
}

// Drawing twice on one canvas must record the line twice: a repeated click neither skips the line
// nor erases the earlier one.
TEST(LevelLines, AreDrawnAgainOnEveryClick) {
    for (const LevelCase &c : kLevels) {
        SCOPED_TRACE(c.name);
        TMeasurement m;
        FeedAll(m, {Packet(250), Packet(300)});
        TRecordingCanvas canvas;
        (m.*c.draw)(canvas);
        (m.*c.draw)(canvas);
        const std::vector<std::string> once = LevelLine(c.color, c.rowAfterSamples);
        std::vector<std::string> twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        EXPECT_EQ(Describe(canvas), twice);
    }
}

// The expected text with the decimal separator the program runs with.
std::string Localised(std::string text) {
    // Only the dot is swapped, so a text such as 4.99999999998835E-5 keeps its exponent.
    std::replace(text.begin(), text.end(), '.', DecimalSeparator());
    return text;
}

// The text for Edit1 and the exact decimal for the status line.
TEST(Roundness, IsMaximumMinusMinimumOnceThereIsASample) {
    // The text is what Roundness shows and carries the noise of subtracting doubles, as in
    // 0.0024999999999995; the decimal from RoundnessDecimal is exact.
    struct Case {
        const char *name;
        std::vector<AnsiString> packets;
        std::optional<std::string> text;     // none: nothing to show
        std::optional<std::string> decimal;  // in mm, exact
    };
    // Thirty packets: twenty-nine at 14.9000 and the last one step higher, so the whole range
    // comes from a single 0.0001 mm step.
    std::vector<AnsiString> flatWithOneStep(29, Packet(0));
    flatWithOneStep.push_back(Packet(1));
    const Case cases[] = {
        {"no sample", {}, std::nullopt, std::nullopt},
        {"only a malformed reading", {"14.925\r"}, std::nullopt, std::nullopt},
        {"one sample", {Packet(250)}, "0", "0"},
        {"7.465 and 7.4625", {Packet(250), Packet(300)}, "0.0024999999999995", "0.0025"},
        {"7.46255 and 7.4625", {Packet(250), Packet(251)}, "4.99999999998835E-5", "0.00005"},
        {"29 x 14.9000 and 1 x 14.9001", flatWithOneStep, "4.99999999998835E-5", "0.00005"},
        {"7.4625 between 7.49995 and 7.45", {Packet(999), Packet(250), Packet(0)}, "0.0499499999999999", "0.04995"},
        {"the widest: 7.44505 to 7.49995", {Packet(-99), Packet(999)}, "0.0548999999999999", "0.0549"},
        {"20 steps", {Packet(100), Packet(120)}, "0.00100000000000033", "0.001"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMeasurement m;
        FeedAll(m, c.packets);
        // The sentinel shows that a call with nothing to show leaves its out parameter alone.
        AnsiString text = "unchanged";
        const bool shown = m.Roundness(text);
        EXPECT_EQ(shown, c.text.has_value());
        EXPECT_EQ(text.str(), c.text ? Localised(*c.text) : "unchanged");
        // RoundnessDecimal takes its separator as an argument, so both separators are checked
        // whatever the program's own setting is.
        for (const char separator : {'.', ','}) {
            AnsiString decimal = "unchanged";
            EXPECT_EQ(m.RoundnessDecimal(decimal, separator), c.decimal.has_value());
            std::string expected = c.decimal.value_or("unchanged");
            if (c.decimal) std::replace(expected.begin(), expected.end(), '.', separator);
            EXPECT_EQ(decimal.str(), expected);
        }
    }
}

// The polar plot as drawn: the first half through P(0)..P(29), then the
// second half through the points turned by 180°, Q(0)..Q(29). Slots without
// a sample sit at the centre.
std::vector<std::string> PolarPlot(const std::vector<std::pair<int, int>> &p,
                                   const std::vector<std::pair<int, int>> &q) {
    // A slot beyond the given points sits at the centre, 550,150, which covers the unfilled rest
    // of the thirty slots.
    auto point = [](const std::vector<std::pair<int, int>> &points, std::size_t i) {
        return i < points.size() ? points[i] : std::pair{550, 150};
    };
    std::vector<std::string> out;
    // The P half starts with a move to P(0) and then draws a line to every slot, P(0) included, so
    // its first segment has zero length.
    out.push_back(Move(point(p, 0).first, point(p, 0).second, clBlue, 1));
    for (std::size_t i = 0; i < 30; ++i) out.push_back(Line(point(p, i).first, point(p, i).second, clBlue, 1));
    // A line bridges from the last P slot to Q(0). A move to the same point then restarts the path
    // before the Q half, which ends with a line back to P(0) that closes the figure.
    out.push_back(Line(point(q, 0).first, point(q, 0).second, clBlue, 1));
    out.push_back(Move(point(q, 0).first, point(q, 0).second, clBlue, 1));
    for (std::size_t i = 0; i < 30; ++i) out.push_back(Line(point(q, i).first, point(q, i).second, clBlue, 1));
    out.push_back(Line(point(p, 0).first, point(p, 0).second, clBlue, 1));
    return out;
}

TEST(PolarPlot, DrawsAllThirtySlotsAndTheirMirrorImages) {
    struct Case {
        const char *name;
        int samples;  // each at 7.4625: 7.5 pixels out from the centre
        std::vector<std::pair<int, int>> p, q;
    };
    // One sample 7.5 pixels right of 550 is at 557.5, which truncates to 557; its turned point at
    // 542.5 truncates to 542.
    const Case cases[] = {
        {"no sample", 0, {}, {}},
        {"one sample", 1, {{557, 150}}, {{542, 149}}},
        {"ten samples",
         10,
         {{557, 150},
          {557, 151},
          {557, 152},
          {556, 153},
          {556, 153},
          {556, 154},
          {555, 155},
          {555, 155},
          {554, 156},
          {553, 156}},
         {{542, 149},
          {542, 148},
          {542, 147},
          {543, 146},
          {543, 146},
          {543, 145},
          {544, 144},
          {544, 144},
          {545, 143},
          {546, 143}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMeasurement m;
        for (int i = 0; i < c.samples; ++i) Feed(m, Packet(250));
        TRecordingCanvas canvas;
        SmudgePen(canvas);
        m.DrawPolarPlot(canvas);
        EXPECT_EQ(Describe(canvas), PolarPlot(c.p, c.q));
    }
}

// At 90° the cosine of the stored angle is 6.1e-17, not 0: a radius below
// the reference lands a hair left of the centre column and is truncated to
// 549, one above it a hair right, which truncates to 550.
TEST(PolarPlot, SampleAtNinetyDegreesKeepsTheCosineOfTheStoredAngle) {
    struct Case {
        int digits;
        std::pair<int, int> p, q;
    };
    const Case cases[] = {
        {150, {549, 142}, {550, 157}},  // 7.4575
        {200, {550, 150}, {550, 150}},  // 7.46
        {250, {550, 157}, {549, 142}},  // 7.4625
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("digits " + std::to_string(c.digits));
        TMeasurement m;
        // Fourteen samples at 7.46 plot exactly at the centre, as the digits-200 case shows, so
        // only the fifteenth slot can leave it.
        for (int i = 0; i < 14; ++i) Feed(m, Packet(200));
        ASSERT_EQ(Feed(m, Packet(c.digits)).outcome, TMeasurement::Outcome::Accepted);
        ASSERT_EQ(m.SampleCount, 15);
        TRecordingCanvas canvas;
        m.DrawPolarPlot(canvas);
        // The expected plot keeps the first fourteen slots of each half at the centre and puts the
        // case's points in slot fifteen.
        std::vector<std::pair<int, int>> p(14, {550, 150}), q(14, {550, 150});
        p.push_back(c.p);
        q.push_back(c.q);
        EXPECT_EQ(Describe(canvas), PolarPlot(p, q));
    }
}

}  // namespace
