#include "Deadline.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace std::chrono_literals;
using Clock = Deadline::Clock;

// What a wait is told at a moment: whether to stop, and how long poll may
// sleep. A remainder under a millisecond must still be slept (rounded up),
// or the wait would spin with a zero timeout until the clock catches up.
TEST(DeadlineTest, TellsAWaitHowLongIsLeftAtEachMoment) {
    const Clock::time_point start{10s};
    const Deadline deadline = Deadline::After(start, 250ms);
    struct Case {
        Clock::duration at;
        bool passed;
        int leftMs;
    };
    for (const Case &c : {Case{0ns, false, 250}, Case{249ms + 1ns, false, 1}, Case{249ms + 999999ns, false, 1},
                          Case{250ms, true, 0}, Case{1h, true, 0}}) {
        SCOPED_TRACE(testing::Message() << (c.at / 1ns) << " ns after the start");
        EXPECT_EQ(deadline.Passed(start + c.at), c.passed);
        EXPECT_EQ(deadline.LeftMs(start + c.at), c.leftMs);
        EXPECT_GE(deadline.Left(start + c.at), Clock::duration::zero());
    }
}

TEST(DeadlineTest, NeverPassesAndIsNoLimitToPoll) {
    const Deadline never = Deadline::Never();
    EXPECT_FALSE(never.Passed(Clock::time_point::max() - 1ns));
    EXPECT_EQ(never.LeftMs(), -1);
    EXPECT_EQ(never.Left(), Clock::duration::max());
    // A far deadline is still a limit, capped to what poll takes.
    EXPECT_EQ(Deadline::After(Clock::time_point{}, Clock::duration::max() / 2).LeftMs(Clock::time_point{}), INT_MAX);
}

TEST(DeadlineTest, TheEarlierOfTwoWinsWhicheverIsAsked) {
    const Clock::time_point start{5s};
    const Deadline total = Deadline::After(start, 100ms);
    const Deadline gap = Deadline::After(start, 30ms);
    EXPECT_EQ(total.Earlier(gap).When(), gap.When());
    EXPECT_EQ(gap.Earlier(total).When(), gap.When());
    EXPECT_EQ(Deadline::Never().Earlier(total).When(), total.When());
    EXPECT_EQ(total.Earlier(Deadline::Never()).When(), total.When());
    EXPECT_TRUE(Deadline::Never().Earlier(Deadline::Never()).IsNever());
}

}  // namespace
