/*
 * Tests that an EventChannel keeps delivering correctly while its listeners connect, disconnect or
 * drop connections in the middle of an Emit, and that a channel and its connections may be
 * destroyed in either order. The parameterised test connects three listeners and lets the first
 * one act on event 1 only, then compares who heard event 1 and who heard event 2. Dropping or
 * overwriting a Connection is expected to disconnect its listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventChannel.h"

namespace {

// What listeners do to the channel while it tells them, and who hears the
// event then.
struct Case {
    // Also serves as the generated test name.
    const char *name;
    // Listener 0 acts on the others' connections while it is told.
    void (*act)(std::vector<Connection> &connections, EventChannel<int> &channel, std::vector<std::string> &heard);
    std::vector<std::string> firstEvent;
    std::vector<std::string> secondEvent;
};

class EventChannelTest : public testing::TestWithParam<Case> {};

TEST_P(EventChannelTest, ListenersMayChangeTheChannelWhileTheyAreTold) {
    EventChannel<int> channel;
    std::vector<std::string> heard;
    // Sized before the connects, so each listener can be stored by index and reached from act.
    std::vector<Connection> connections(3);
    const Case &c = GetParam();
    connections[0] = channel.Connect([&](int n) {
        heard.push_back("a" + std::to_string(n));
        // Acting only on event 1 lets event 2 show whether the change lasted.
        if (n == 1) c.act(connections, channel, heard);
    });
    connections[1] = channel.Connect([&](int n) { heard.push_back("b" + std::to_string(n)); });
    connections[2] = channel.Connect([&](int n) { heard.push_back("c" + std::to_string(n)); });

    channel.Emit(1);
    EXPECT_EQ(heard, c.firstEvent);
    heard.clear();
    channel.Emit(2);
    EXPECT_EQ(heard, c.secondEvent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventChannelTest,
    testing::Values(
        Case{"Nothing", [](auto &, auto &, auto &) {}, {"a1", "b1", "c1"}, {"a2", "b2", "c2"}},
        Case{"DisconnectsItself",
             [](auto &cs, auto &, auto &) { cs[0].Disconnect(); },
             {"a1", "b1", "c1"},
             {"b2", "c2"}},
        Case{"DisconnectsTheNext", [](auto &cs, auto &, auto &) { cs[1].Disconnect(); }, {"a1", "c1"}, {"a2", "c2"}},
        Case{"DropsEveryConnection", [](auto &cs, auto &, auto &) { cs.clear(); }, {"a1"}, {}},
        Case{"ConnectsAnother",
             [](auto &cs, auto &channel, auto &heard) {
                 // A listener connected during Emit is not told the event in progress, only the
                 // next one.
                 cs.push_back(channel.Connect([&heard](int n) { heard.push_back("d" + std::to_string(n)); }));
             },
             {"a1", "b1", "c1"},
             {"a2", "b2", "c2", "d2"}},
        Case{"ReplacesTheLast",
             [](auto &cs, auto &channel, auto &heard) {
                 // Overwriting slot 2 drops c's connection before c's turn comes, so c misses
                 // event 1; e is told from event 2 on.
                 cs[2] = channel.Connect([&heard](int n) { heard.push_back("e" + std::to_string(n)); });
             },
             {"a1", "b1"},
             {"a2", "b2", "e2"}}),
    [](const testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

TEST(EventChannelLifetime, EitherSideMayGoFirst) {
    int heard = 0;
    Connection outlives;
    {
        EventChannel<int> channel;
        outlives = channel.Connect([&](int) { ++heard; });
        {
            // brief hears only the first Emit. That Emit adds 1 + 10, and the second adds 1 more
            // after brief is gone, which gives 12 below.
            const Connection brief = channel.Connect([&](int) { heard += 10; });
            channel.Emit(0);
        }
        channel.Emit(0);
        EXPECT_EQ(channel.Listeners(), 1u);
    }
    EXPECT_EQ(heard, 12);
    EXPECT_TRUE(outlives.Connected());
    outlives.Disconnect();  // the channel is gone: nothing to do, nothing touched
    EXPECT_FALSE(outlives.Connected());
}

TEST(EventChannelLifetime, AListenerDestroyedWhileItIsToldFinishesItsCall) {
    EventChannel<int> channel;
    // Held in a unique_ptr so the listener can destroy its own Connection in the middle of its
    // call.
    auto owner = std::make_unique<Connection>();
    std::string said;
    auto text = std::make_shared<std::string>("kept");
    *owner = channel.Connect([&, text](int) {
        owner.reset();  // the listener's own connection, and with it the listener, let go
        said = *text;   // its captures live until the call ends
    });
    channel.Emit(0);
    EXPECT_EQ(said, "kept");
    EXPECT_EQ(channel.Listeners(), 0u);
}

}  // namespace
