/*
 * Checks that taking back the last reading leaves a measurement and its drawing exactly as if that
 * reading had never arrived, all the way back to the empty start, and that Reset gives the
 * starting state. Two TMeasurement and TImageCanvas pairs get the same strings through
 * PacketReceived. One pair gets an extra reading, then DiscardLast. ExpectSameState then compares
 * every field of the two measurements.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TImageCanvas.h"
#include "TMeasurement.h"

namespace {

// Sends the strings in order with one canvas, so drawing happens as each reading arrives. Each
// call's result is ignored, so a rejected string like "bad" just passes through.
void Feed(TMeasurement &m, TImageCanvas &canvas, const std::vector<const char *> &readings) {
    for (const char *r : readings) m.PacketReceived(r, canvas);
}

// Doubles are compared by their bytes with memcmp, so 0.0 against -0.0 counts as a difference even
// though == calls them equal.
void ExpectSameState(const TMeasurement &a, const TMeasurement &b) {
    EXPECT_EQ(a.SampleCount, b.SampleCount);
    EXPECT_EQ(a.RawReading, b.RawReading);
    // Bit for bit, not within a tolerance.
    for (auto [x, y] : {std::pair{a.CurrentRadius, b.CurrentRadius},
                        {a.RadiusSum, b.RadiusSum},
                        {a.AverageRadius, b.AverageRadius},
                        {a.MaxRadius, b.MaxRadius},
                        {a.MinRadius, b.MinRadius},
                        {a.SampleAngle, b.SampleAngle},
                        {a.SampleCos, b.SampleCos},
                        {a.SampleSin, b.SampleSin},
                        {a.TrendLastX, b.TrendLastX},
                        {a.TrendLastY, b.TrendLastY}})
        EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << x << " vs " << y;
    EXPECT_EQ(std::memcmp(a.PolarX, b.PolarX, sizeof a.PolarX), 0);
    EXPECT_EQ(std::memcmp(a.PolarY, b.PolarY, sizeof a.PolarY), 0);
    EXPECT_EQ(a.AcceptedDigits(), b.AcceptedDigits());
}

}  // namespace

TEST(DiscardTest, StateAndDrawingEqualAPartThatNeverHadTheReading) {
    const std::vector<const char *> kept = {"14.9250", "14.9360", "bad", "14.9112", "14.9999"};
    TImageCanvas canvas(730, 465), fresh(730, 465);
    TMeasurement m, never;
    Feed(m, canvas, kept);
    Feed(m, canvas, {"14.9000"});
    // The canvas is cleared first, so whatever it shows after DiscardLast comes only from the
    // discard's redraw, not from what the removed reading left.
    canvas.Clear();
    ASSERT_TRUE(m.DiscardLast(canvas));
    Feed(never, fresh, kept);
    ExpectSameState(m, never);
    EXPECT_TRUE(canvas.Image() == fresh.Image());

    // Down to nothing: the state at start, and nothing more to take back.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(m.DiscardLast(canvas));
    // Five discards succeeded in all: the extra reading and the four numbers kept before it. "bad"
    // left nothing to take back.
    ExpectSameState(m, TMeasurement());
    EXPECT_FALSE(m.DiscardLast(canvas));
}

// Reset after many identical readings must give a default-constructed TMeasurement, compared field
// by field.
TEST(DiscardTest, ResetGivesTheStateAtStart) {
    TImageCanvas canvas(730, 465);
    TMeasurement m;
    std::vector<const char *> many(31, "14.9300");
    Feed(m, canvas, many);
    m.Reset();
    ExpectSameState(m, TMeasurement());
}
