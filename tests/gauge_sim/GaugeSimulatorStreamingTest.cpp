/*
 * Checks GaugeSimulator's background stream, which sends a list of chunks on its own thread, one
 * per period tick, once or in a loop. The tests read the line through a PtyReader while watching
 * Streaming, ChunksSent and StreamingError. They check that a stream ends promptly however it is
 * stopped: by StopStreaming, by HangUp, by destruction, or by a new StartStreaming that replaces
 * it. This holds even within a ten-minute period or when the reader has stopped reading. Stops
 * land on chunk boundaries, so ChunksSent matches the whole chunks that arrived.
 */
#include "GaugeSimulator.h"
#include "PtyReader.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using gauge_sim::GaugeSimulator;
using namespace std::chrono_literals;

namespace {

// Stopping must not wait for a period (10 minutes below) or for room that
// never comes; the bound is generous for a busy machine.
constexpr auto kPrompt = 30s;

// Polls the condition every 2 ms. Returns true as soon as it holds, and false once the deadline
// has passed with it still false.
bool WaitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace

TEST(GaugeSimulatorStreaming, SendsOneChunkPerPeriodTick) {
    const std::vector<std::string> chunks = {"14.9250\r\n", "14.9123\r\n", "14.9001\r\n"};
    constexpr auto kPeriod = 80ms;
    GaugeSimulator simulator;
    simulator.SetCharTime(GaugeSimulator::CharTimeFor(9600));
    PtyReader reader(simulator.DevicePath());

    const auto start = std::chrono::steady_clock::now();
    simulator.StartStreaming(chunks, kPeriod, false);
    EXPECT_TRUE(simulator.Streaming());
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(reader.ReadExactly(chunks[k].size(), kPatience), chunks[k]);
        // Chunk k may not arrive before k periods have passed: 0, 80 and 160 ms for the three
        // chunks.
        EXPECT_GE(std::chrono::steady_clock::now() - start, static_cast<long>(k) * kPeriod);
    }
    // Without loop, the stream ends by itself after the last chunk, with no error.
    EXPECT_TRUE(WaitFor([&] { return !simulator.Streaming(); }));
    EXPECT_EQ(simulator.ChunksSent(), chunks.size());
    EXPECT_EQ(simulator.StreamingError(), "");
    // Three periods of silence show the list was not sent again.
    EXPECT_EQ(reader.ReadAvailable(3 * kPeriod), "") << "sent more than once without loop";
}

// Stopping lets the chunk on the line finish, so the reader never gets half a
// reading and ChunksSent() counts exactly what arrived.
TEST(GaugeSimulatorStreaming, LoopsUntilStoppedOnAChunkBoundary) {
    // Back to back, so the stop always lands inside a chunk.
    const std::vector<std::string> chunks = {"14.9250\r\n", "14.9123\r\n"};
    GaugeSimulator simulator;
    simulator.SetCharTime(2ms);
    PtyReader reader(simulator.DevicePath());
    simulator.StartStreaming(chunks, 0ms, true);
    // Three or more chunks means the loop has wrapped at least once.
    ASSERT_TRUE(WaitFor([&] { return simulator.ChunksSent() >= 3; }));

    const auto stopping = std::chrono::steady_clock::now();
    simulator.StopStreaming();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, kPrompt);
    EXPECT_FALSE(simulator.Streaming());

    const std::size_t sent = simulator.ChunksSent();
    std::string expected;
    // The expected text cycles through the list: with sent = 5 it is chunks 0, 1, 0, 1, 0.
    for (std::size_t k = 0; k < sent; ++k) expected += chunks[k % chunks.size()];
    EXPECT_EQ(reader.ReadExactly(expected.size(), kPatience), expected);
    EXPECT_EQ(reader.ReadAvailable(100ms), "");
    // The count did not grow after the stop.
    EXPECT_EQ(simulator.ChunksSent(), sent);
}

TEST(GaugeSimulatorStreaming, StopsPromptlyInTheMiddleOfALongPeriod) {
    enum class Stop { StopStreaming, HangUp, Destroy };
    for (Stop how : {Stop::StopStreaming, Stop::HangUp, Stop::Destroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        auto simulator = std::make_unique<GaugeSimulator>();
        PtyReader reader(simulator->DevicePath());
        // After the first chunk, the stream waits ten minutes for the next tick, so any stop must
        // cut that wait short.
        simulator->StartStreaming({"14.9250\r\n"}, 10min, true);
        ASSERT_EQ(reader.ReadExactly(9, kPatience), "14.9250\r\n");

        const auto stopping = std::chrono::steady_clock::now();
        switch (how) {
            case Stop::StopStreaming:
                simulator->StopStreaming();
                EXPECT_FALSE(simulator->Streaming());
                break;
            case Stop::HangUp:
                simulator->HangUp();
                EXPECT_FALSE(simulator->Streaming());
                break;
            // Destroying the simulator must stop the stream too.
            case Stop::Destroy: simulator.reset(); break;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - stopping, kPrompt);
    }
}

// A program that stops reading fills the line; the stream then waits for room
// but must still stop when asked.
TEST(GaugeSimulatorStreaming, StopsPromptlyWhenTheReaderStopsReading) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    // 4096-byte chunks sent back to back, while the reader never reads, fill the line.
    simulator.StartStreaming({std::string(4096, 'x')}, 0ms, true);

    // Full once the count stays put.
    std::size_t last = 0;
    ASSERT_TRUE(WaitFor([&] {
        const std::size_t now = simulator.ChunksSent();
        // Stuck means a nonzero count unchanged since the previous sample, about 50 ms earlier.
        const bool stuck = now > 0 && now == last;
        last = now;
        if (!stuck) std::this_thread::sleep_for(50ms);
        return stuck;
    }));
    EXPECT_TRUE(simulator.Streaming());

    const auto stopping = std::chrono::steady_clock::now();
    simulator.StopStreaming();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, kPrompt);
    EXPECT_FALSE(simulator.Streaming());
    // A stop while blocked on a full line is not a streaming error.
    EXPECT_EQ(simulator.StreamingError(), "");
}

TEST(GaugeSimulatorStreaming, EmptyListStartsNothing) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    // An empty list starts no stream and sends nothing.
    simulator.StartStreaming({}, 1ms, true);
    EXPECT_FALSE(simulator.Streaming());
    EXPECT_EQ(simulator.ChunksSent(), 0u);
    EXPECT_EQ(reader.ReadAvailable(50ms), "");
}

TEST(GaugeSimulatorStreaming, StartingAgainReplacesTheStream) {
    GaugeSimulator simulator;
    PtyReader reader(simulator.DevicePath());
    // The second chunk would only go ten minutes later, so it must never appear.
    simulator.StartStreaming({"A\r\n", "never\r\n"}, 10min, true);
    ASSERT_EQ(reader.ReadExactly(3, kPatience), "A\r\n");

    simulator.StartStreaming({"B\r\n"}, 1ms, false);
    EXPECT_EQ(reader.ReadExactly(3, kPatience), "B\r\n");
    EXPECT_TRUE(WaitFor([&] { return !simulator.Streaming(); }));
    // ChunksSent counts the new stream only.
    EXPECT_EQ(simulator.ChunksSent(), 1u);
    EXPECT_EQ(reader.ReadAvailable(50ms), "");
}

// The test thread talks to the line while the stream thread sends.
TEST(GaugeSimulatorStreaming, ReceiveWorksWhileStreaming) {
    GaugeSimulator simulator;
    simulator.SetCharTime(GaugeSimulator::CharTimeFor(9600));
    PtyReader reader(simulator.DevicePath());
    simulator.StartStreaming({"14.9250\r\n"}, 10ms, true);

    reader.Write("PING\r\n");
    EXPECT_EQ(simulator.Receive(kPatience), "PING\r\n");
    const std::size_t before = simulator.ChunksSent();
    // The stream keeps sending after the Receive: more than two further chunks.
    EXPECT_TRUE(WaitFor([&] { return simulator.ChunksSent() > before + 2; }));
    simulator.DrainOutput(10ms);  // only to run it beside the stream thread; the answer depends on timing
    simulator.StopStreaming();
    // After the stop, the reader still gets a whole reading from the start of what was queued.
    EXPECT_EQ(reader.ReadExactly(9, kPatience), "14.9250\r\n");
}
