// Raw byte sequences from a gauge on a pseudo-terminal through the reader:
// whatever pauses, zero bytes, hang-ups and closes come in between, the
// handlers get exactly the readings sent, never a piece of one as a reading.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GaugeLine.h"
#include "GaugeSimulator.h"
#include "ReadingHead.h"
#include "TFakeSerialPort.h"
#include "TManualDispatcher.h"
#include "TSerialPorts.h"
#include "comthread.h"

using namespace ComThread;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Makes line ends and zero bytes visible, so failure messages show where readings differ only in
// control bytes.
std::string Shown(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\0') out += "\\0";
        else out += c;
    }
    return out;
}

// The readings in the packets: cut after each line end, line ends dropped.
std::vector<std::string> Readings(const std::vector<std::string> &packets) {
    // CR and LF both end a reading, so CR LF makes one cut and the empty piece between them is
    // dropped; text after a packet's last line end still counts, so 14.9250\r\n14. yields 14.9250
    // and 14.
    std::vector<std::string> readings;
    for (const std::string &packet : packets) {
        std::string current;
        for (char c : packet) {
            if (c == '\r' || c == '\n') {
                if (!current.empty()) readings.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        if (!current.empty()) readings.push_back(current);
    }
    return readings;
}

struct Step {
    // Send writes on the gauge side, Pause pumps the dispatcher, Drain waits for the reader to
    // take the bytes, HangUp closes the gauge side and Close calls ComClose.
    enum Kind { Send, Pause, Drain, HangUp, Close } kind;
    std::string bytes;
    std::chrono::milliseconds pause{0};
};
Step SendBytes(std::string bytes) { return {Step::Send, std::move(bytes)}; }
Step PauseFor(std::chrono::milliseconds ms) { return {Step::Pause, {}, ms}; }
// Waits until the reader has taken everything sent so far off the line.
Step Drained() { return {Step::Drain, {}}; }
Step HangUp() { return {Step::HangUp, {}}; }
Step Close() { return {Step::Close, {}}; }

struct ReadingCase {
    const char *name;
    std::vector<Step> steps;
    std::vector<std::string> readings;      // handed to OnPacketReceived, without line ends
    std::vector<std::string> incomplete{};  // handed to OnIncompletePacket
    std::string cutOff{};                   // kept by a hang-up
};

// Lets gtest print a case by its name when it shows a parameter.
void PrintTo(const ReadingCase &c, std::ostream *os) { *os << c.name; }

// A one-character string holding a zero byte; a string literal would end at the zero.
const std::string kNul(1, '\0');
// A silence of the gauge that ends a read even on a busy machine.
constexpr auto kSilence = 300ms;

// Each case runs its steps in order and lists the readings, incomplete heads and cut-off that must
// come out.
const ReadingCase kCases[] = {
    {"APauseInsideAReadingIsJoined", {SendBytes("14.92"), Drained(), PauseFor(50ms), SendBytes("50\r\n")}, {"14.9250"}},
    {"APauseBeforeThePointIsJoined", {SendBytes("14"), Drained(), PauseFor(50ms), SendBytes(".9004\r\n")}, {"14.9004"}},
    {"APauseAfterAReadingLeavesTheNextWhole",
     {SendBytes("14.9250\r\n14.9"), Drained(), PauseFor(50ms), SendBytes("260\r\n")},
     {"14.9250", "14.9260"}},
    {"AHangUpAfterAPauseCutsTheReadingOff",
     {SendBytes("14.9250\r\n"), Drained(), SendBytes("14.92"), Drained(), PauseFor(30ms), HangUp()},
     {"14.9250"},
     {},
     "14.92"},
    {"AHangUpInsideAReadKeepsTheWholeReadings",
     {SendBytes("14.9250\r\n14.92"), Drained(), HangUp()},
     {"14.9250"},
     {},
     "14.92"},
    {"AZeroByteInsideAReadingIsOneOfItsCharacters",
     {SendBytes("14.9250\r\n" + kNul + "14.9260\r\n14.9270\r\n")},
     {"14.9250", kNul + "14.9260", "14.9270"}},
    {"AZeroByteBetweenReadingsAfterAPause",
     {SendBytes("14.9250\r\n" + kNul), Drained(), PauseFor(50ms), SendBytes("14.9260\r\n")},
     {"14.9250", kNul + "14.9260"}},
    {"ALineEndJustBeforeACloseIsHandedOver", {SendBytes("14.9299\r\n"), Drained(), Close()}, {"14.9299"}},
    {"AReadingWithoutLineEndIsHandledAtOnce", {SendBytes("14.9250"), Drained(), PauseFor(50ms), Close()}, {"14.9250"}},
    {"AHeadAtACloseIsIncomplete", {SendBytes("14.9250\r\n14.92"), Drained(), Close()}, {"14.9250"}, {"14.92"}},
    {"AHeadWhoseRestNeverComesIsIncomplete", {SendBytes("14.92"), PauseFor(2500ms)}, {}, {"14.92"}},
    // A head is joined only with its own rest: a reading that begins where
    // the rest was awaited leaves the head incomplete and comes whole. The
    // gauge's silence must outlast the read's interval on a busy machine too.
    {"AReadingAfterAHeadIsNotJoinedToIt",
     {SendBytes("14.9250\r\n14.92"), Drained(), PauseFor(kSilence), SendBytes("14.9260\r\n")},
     {"14.9250", "14.9260"},
     {"14.92"}},
    {"AReadingWithoutLineEndAfterAHead",
     {SendBytes("14.9"), Drained(), PauseFor(kSilence), SendBytes("14.9260")},
     {"14.9260"},
     {"14.9"}},
    {"AHeadHeldOverTwoReadsThenAReading",
     {SendBytes("14."), Drained(), PauseFor(kSilence), SendBytes("92"), Drained(), PauseFor(kSilence),
      SendBytes("14.9260\r\n14.9270\r\n")},
     {"14.9260", "14.9270"},
     {"14.92"}},
    {"TheRestAndTheNextReadingInOneRead",
     {SendBytes("14.92"), Drained(), PauseFor(kSilence), SendBytes("50\r\n14.9260\r\n")},
     {"14.9250", "14.9260"}},
    {"AHeadThenAReadingThenAHangUp",
     {SendBytes("14.92"), Drained(), PauseFor(kSilence), SendBytes("14.9260\r\n"), Drained(), HangUp()},
     {"14.9260"},
     {"14.92"}},
    {"AHundredBytesWithoutLineEndAreEightyAndTwenty",
     {SendBytes(std::string(100, '7'))},
     {std::string(80, '7'), std::string(20, '7')}},
};

class TComportReading : public testing::TestWithParam<ReadingCase> {
protected:
    void SetUp() override {
        TMainThreadDispatcher::SetCurrent(&dispatcher);
        TSerialPorts::AssignDevice("COM2", gauge.DevicePath());
        GaugeLine::Configure(com);
        com.OnPacketReceived = [this](TObject *sender, AnsiString &buffer) {
            EXPECT_EQ(sender, com.ReaderThread());
            // Set right after a Close step's ComClose returns, so any later call fails here.
            EXPECT_FALSE(closed.load()) << "no handler call once ComClose returned";
            packets.push_back(buffer.str());
        };
        // Receives heads whose rest never came, such as the tail at a close or a head followed by
        // a new reading.
        com.OnIncompletePacket = [this](TObject *, AnsiString &buffer) {
            EXPECT_FALSE(closed.load());
            incomplete.push_back(buffer.str());
        };
    }
    void TearDown() override {
        com.ComClose();
        TSerialPorts::ClearAssignments();
        TMainThreadDispatcher::SetCurrent(nullptr);
    }

    gauge_sim::GaugeSimulator gauge;
    TManualDispatcher dispatcher;
    TComThread com{nullptr};
    std::vector<std::string> packets;
    std::vector<std::string> incomplete;
    std::atomic<bool> closed{false};
};

TEST_P(TComportReading, HandsOverExactlyTheReadingsSent) {
    const ReadingCase &c = GetParam();
    com.ComInit();
    ASSERT_TRUE(com.Connected()) << com.ErrorText() << " " << com.ErrorDetail();
    // A hang-up and a close each end the reading their own way, so the checks after the steps
    // depend on which one occurred.
    bool hungUp = false, closedByStep = false;
    for (const Step &step : c.steps) {
        switch (step.kind) {
            case Step::Send: gauge.Send(step.bytes); break;
            // Pausing pumps the dispatcher, so packets may be handed over during the pause.
            case Step::Pause: dispatcher.PumpFor(step.pause); break;
            // Draining first means the pause starts only once the reader holds the bytes, so the
            // pause falls between reads.
            case Step::Drain: ASSERT_TRUE(gauge.DrainOutput(10s)); break;
            case Step::HangUp:
                gauge.HangUp();
                hungUp = true;
                break;
            case Step::Close:
                com.ComClose();
                closed = true;
                closedByStep = true;
                break;
        }
    }
    const std::size_t expected = c.readings.size();
    if (hungUp) {
        // After a hang-up the reader ends by itself with EIO; its queued deliveries and error are
        // run before the checks.
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return !com.Reading(); }, 10s));
        dispatcher.ProcessPending();
        EXPECT_EQ(com.ErrorText().str(), "Read Error: 5");
    } else if (!closedByStep) {
        // Waits for both the whole readings and the incomplete heads the case expects, counting
        // readings after splitting at line ends.
        ASSERT_TRUE(dispatcher.PumpUntil(
            [&] { return Readings(packets).size() >= expected && incomplete.size() >= c.incomplete.size(); }, 10s))
            << "got " << Readings(packets).size() << " readings";
        // Whatever else was coming has come by now.
        dispatcher.PumpFor(50ms);
    }
    std::vector<std::string> got, want;
    // Both sides are compared in visible form, so a zero byte or line end that differs shows in
    // the failure.
    for (const auto &r : Readings(packets)) got.push_back(Shown(r));
    for (const auto &r : c.readings) want.push_back(Shown(r));
    EXPECT_EQ(got, want);
    EXPECT_EQ(incomplete, c.incomplete);
    // Cases without a hang-up expect an empty cut-off.
    EXPECT_EQ(Shown(com.CutOff().str()), Shown(c.cutOff));
}

// Names each instance after its case, so a failure shows which sequence broke.
INSTANTIATE_TEST_SUITE_P(Sequences, TComportReading, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReadingCase> &p) { return std::string(p.param.name); });

TEST(ReadingHead, IsTheBeginningOfAReadingOnly) {
    struct Case {
        std::string_view text;
        bool head;
    } cases[] = {
        {"", false},
        {"1", true},
        {"14", true},
        {"14.", true},
        {"14.9", true},
        {"14.925", true},
        {"14.9250", false},
        {"14.92501", false},
        {"abc", true},
        {std::string_view("\0", 1), true},
        {"0123456789012345", true},
        {"01234567890123456", false},
        {"1.2.3", true},
        {"1.2345", false},
    };
    // By the rows, 14.925 is still a head but 14.9250 is not, and a point-free 16-character text
    // is a head while 17 characters are not.
    for (const Case &c : cases) EXPECT_EQ(ReadingHead::Is(c.text), c.head) << Shown(std::string(c.text));
    // Gives the offset just past the last line end: 14.9250\r\n is nine bytes, so the head 14.9
    // starts at 9; with no line end it is 0.
    EXPECT_EQ(ReadingHead::AfterLastLineEnd("14.9250\r\n14.9"), 9u);
    EXPECT_EQ(ReadingHead::AfterLastLineEnd("14.9"), 0u);
}

TEST(ReadingHead, AnotherReadingStartsWhereTheJoinedLineWouldHoldASecondPoint) {
    struct Case {
        std::string_view head, next;
        bool another;
    } cases[] = {
        {"14.92", "14.9260\r\n", true},
        {"14.92", "14.9260", true},
        {"14.", "14.9260\r\n", true},
        {"14.92", "50\r\n14.9260\r\n", false},  // the rest first, the next reading after its line end
        {"14", ".9004\r\n", false},
        {"14", "14.9260\r\n", false},  // one point: nothing tells the two apart
        {"1", "4.92.60\r\n", true},
        {"14.92", "\r\n", false},
        {"14.9250", "14.9260\r\n", false},  // no head: nothing is joined to it
        {"", "14.9260\r\n", false},
    };
    // Joining 14.92 with 14.9260 would hold a second point, so next is another reading; 14 with
    // 14.9260 holds one point and counts as the rest, and only next up to its line end is joined.
    for (const Case &c : cases)
        EXPECT_EQ(ReadingHead::StartsAnother(c.head, c.next), c.another)
            << Shown(std::string(c.head)) << " + " << Shown(std::string(c.next));
}

// A pty cannot be made to answer EAGAIN for ever: a fake port does.
TEST(TComportEagain, ADriverAnsweringEagainForEverCostsAtMostTwoWakeUpsASecond) {
    TManualDispatcher dispatcher;
    TMainThreadDispatcher::SetCurrent(&dispatcher);
    auto script = std::make_shared<TFakeSerialPort::Script>();
    // Every read answers EAGAIN, which the reader must treat as no data, not as a read error.
    script->readErrorForever = EAGAIN;
    TSerialPorts::ScopedOpener fake([&](const std::string &device) -> std::unique_ptr<TSerialPort> {
        return std::make_unique<TFakeSerialPort>(script, device);
    });
    TComThread com(nullptr);
    int errors = 0;
    com.OnReaderError = [&](TObject *) { ++errors; };
    com.ComInit();
    ASSERT_TRUE(com.Connected());
    // readCalls is written by the reader thread, so it is read under the script's lock.
    auto reads = [&] {
        std::lock_guard lock(script->mutex);
        return script->readCalls;
    };
    // Starts timing only once the reader is in its read loop.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return reads() >= 1; }, 10s));
    const auto first = Clock::now();
    const int before = reads();
    // Three more reads at no more than two a second take at least 1.5 s; the 30 s bound only stops
    // a reader that no longer reads.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return reads() >= before + 3; }, 30s));
    const auto took = Clock::now() - first;
    const int wakeUps = reads() - before;
    // At most two reads a second: more means a busy loop.
    EXPECT_GE(took, wakeUps * 500ms) << wakeUps << " reads";
    EXPECT_TRUE(com.Reading()) << "EAGAIN is no read error";
    EXPECT_EQ(errors, 0);
    const auto start = Clock::now();
    com.ComClose();
    // The close must wake the wait between EAGAIN reads rather than sleep it out.
    EXPECT_LT(Clock::now() - start, 1500ms) << "a stop still wakes the wait";
    // Unset before the local dispatcher is destroyed at the end of the test.
    TMainThreadDispatcher::SetCurrent(nullptr);
}

}  // namespace
