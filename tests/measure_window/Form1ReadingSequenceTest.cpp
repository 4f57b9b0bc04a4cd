// Raw byte sequences from a gauge through the reader and the real window,
// in the default mode and with strict readings: the window takes exactly the
// readings sent, never a piece of one as a diameter, and says what became
// of a reading's head whose rest never came.

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "FailureWords.h"
#include "Form1Fixture.h"
#include "GaugeLine.h"
#include "GaugeSimulator.h"
#include "TMeasurement.h"

namespace {

using gauge_sim::GaugeSimulator;

// One scripted action; bytes is used only by Send and pauseMs only by Pause.
struct Step {
    // Drain waits until the gauge's output has been read off the line, HangUp drops the line, and
    // Close destroys the window, after which the end checks are skipped.
    enum Kind { Send, Pause, Drain, HangUp, Close } kind;
    std::string bytes{};
    int pauseMs = 0;
};

// What the window made of one reading: its text without the line end and
// "accepted 14.9250", "rejected" or the reason it was cut off.
struct Taken {
    std::string text;
    std::string outcome;
    // Defaulted equality lets EXPECT_EQ compare whole lists of text and outcome pairs.
    bool operator==(const Taken &) const = default;
};
// The text goes through TMeasurement::Visible so that the zero-byte cases print readably in
// failures.
void PrintTo(const Taken &t, std::ostream *os) { *os << TMeasurement::Visible(t.text).str() << " " << t.outcome; }

// Steps run in order; taken is the exact list of reading events expected, and status, when not
// empty, must appear in the status line.
struct SequenceCase {
    const char *name;
    bool strict;
    std::vector<Step> steps;
    std::vector<Taken> taken;
    std::string status{};  // a part of the status line at the end
};
void PrintTo(const SequenceCase &c, std::ostream *os) { *os << c.name; }

// Built with a length of one, because a string literal holding only a zero byte would end at it
// and be empty.
const std::string kNul(1, '\0');
const Step kDrain{Step::Drain};
Step SendBytes(std::string bytes) { return {Step::Send, std::move(bytes)}; }
Step Pause(int ms) { return {Step::Pause, {}, ms}; }

// Each scenario is built twice, default and strict; strict names get the suffix, and only readings
// led by a zero byte change outcome, accepted by default and rejected when strict.
std::vector<SequenceCase> Cases() {
    std::vector<SequenceCase> cases;
    for (bool strict : {false, true}) {
        const std::string mode = strict ? "Strict" : "";
        // Static so the names outlive Cases, since each case keeps only a const char*; a deque
        // never moves its elements on emplace_back, so earlier c_str pointers stay valid.
        static std::deque<std::string> names;
        auto name = [&](const char *n) { return names.emplace_back(n + mode).c_str(); };
        // The second reading arrives as "14" then ".925" and is taken as one text, rejected in
        // both modes for its three decimals.
        cases.push_back({name("APauseInsideAReading"),
                         strict,
                         {SendBytes("14.92"), kDrain, Pause(50), SendBytes("50\r\n"), kDrain, Pause(50),
                          SendBytes("14"), kDrain, Pause(50), SendBytes(".925\r\n")},
                         {{"14.9250", "accepted 14.9250"}, {"14.925", "rejected"}}});
        cases.push_back({name("AHangUpAfterAPause"),
                         strict,
                         {SendBytes("14.9250\r\n"), kDrain, SendBytes("14.92"), kDrain, Pause(30), {Step::HangUp}},
                         {{"14.9250", "accepted 14.9250"}, {"14.92", "cut off: the line hung up"}},
                         "'14.92' cut off: the line hung up"});
        cases.push_back({name("AZeroByteInsideAndBetweenReadings"),
                         strict,
                         {SendBytes("14.9250\r\n" + kNul + "14.9260\r\n14.9270\r\n" + kNul), kDrain, Pause(50),
                          SendBytes("14.9280\r\n")},
                         {{"14.9250", "accepted 14.9250"},
                          {kNul + "14.9260", strict ? "rejected" : "accepted 14.9260"},
                          {"14.9270", "accepted 14.9270"},
                          {kNul + "14.9280", strict ? "rejected" : "accepted 14.9280"}}});
        // Both readings must be taken even though the window closes right after the second one is
        // drained.
        cases.push_back({name("ALineEndJustBeforeTheWindowCloses"),
                         strict,
                         {SendBytes("14.9250\r\n"), kDrain, Pause(50), SendBytes("14.9299\r\n"), kDrain, {Step::Close}},
                         {{"14.9250", "accepted 14.9250"}, {"14.9299", "accepted 14.9299"}}});
        cases.push_back({name("ACompleteReadingWithoutLineEnd"),
                         strict,
                         {SendBytes("14.9250"), kDrain, Pause(50), SendBytes("\r\n14.9260\r\n")},
                         {{"14.9250", "accepted 14.9250"}, {"14.9260", "accepted 14.9260"}}});
        // The gauge sent 14.9250, then a head, then after its silence a whole
        // reading: the head is incomplete, never joined into 14.9214.
        cases.push_back(
            {name("AReadingAfterAHead"),
             strict,
             {SendBytes("14.9250\r\n14.92"), kDrain, Pause(300), SendBytes("14.9260\r\n")},
             {{"14.9250", "accepted 14.9250"}, {"14.92", "incomplete reading"}, {"14.9260", "accepted 14.9260"}}});
        // Here the pause before "70" is only 50 ms, so "14.92" and "70" are joined into 14.9270,
        // while the first head, followed by 300 ms of silence, stands alone.
        cases.push_back(
            {name("AHeadThenAReadingThenItsRest"),
             strict,
             {SendBytes("14."), kDrain, Pause(300), SendBytes("14.92"), kDrain, Pause(50), SendBytes("70\r\n")},
             {{"14.", "incomplete reading"}, {"14.9270", "accepted 14.9270"}}});
        // No step follows, so the head is reported only while the final wait pumps the event loop.
        cases.push_back({name("AHeadWhoseRestNeverComes"),
                         strict,
                         {SendBytes("14.9250\r\n14.9")},
                         {{"14.9250", "accepted 14.9250"}, {"14.9", "incomplete reading"}},
                         "'14.9' incomplete reading"});
    }
    return cases;
}

class Form1ReadingSequence : public Form1Fixture, public testing::WithParamInterface<SequenceCase> {
protected:
    // Configured is static and outlives each test, so strict is reset after every case.
    void TearDown() override {
        Form1Fixture::TearDown();
        TForm1::Configured.strict = false;
    }
};

TEST_P(Form1ReadingSequence, TakesExactlyTheReadingsSent) {
    const SequenceCase &c = GetParam();
    // Set before OpenWindow creates the window.
    TForm1::Configured.strict = c.strict;
    GaugeSimulator gauge;
    OpenWindow(gauge.DevicePath());
    ASSERT_TRUE(Form1->ComThread1->Reading());
    std::vector<Taken> taken;
    auto withoutLineEnd = [](const AnsiString &reading) {
        std::string text = reading.str();
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        return text;
    };
    using Outcome = MeasurementEvents::Reading::Outcome;
    Connection listening = Form1->Events.readings.Connect([&](const MeasurementEvents::Reading &r) {
        std::string outcome = "ignored";
        if (r.outcome == Outcome::Accepted) {
            char diameter[16];
            // digits holds the decimals after 14.9: 250 prints as 14.9250; a missing value prints
            // -1 as 14.9-01, which no expected entry matches.
            std::snprintf(diameter, sizeof diameter, "14.9%03d", r.digits.value_or(-1));
            outcome = std::string("accepted ") + diameter;
        } else if (r.outcome == Outcome::Rejected) {
            outcome = "rejected";
        } else if (r.outcome == Outcome::CutOff) {
            outcome = FailureWords::English(r.reason).toStdString();
        }
        taken.push_back({withoutLineEnd(r.text), outcome});
    });
    bool closed = false;
    for (const Step &step : c.steps) {
        switch (step.kind) {
            case Step::Send: gauge.Send(step.bytes); break;
            case Step::Pause: PumpFor(step.pauseMs); break;
            // Handed-over readings are taken meanwhile: a reader waiting for the
            // window would otherwise never empty the line.
            case Step::Drain:
                // PumpUntil keeps the event loop running while DrainOutput(0) polls without
                // waiting.
                ASSERT_TRUE(PumpUntil([&] { return gauge.DrainOutput(std::chrono::milliseconds(0)); }));
                break;
            case Step::HangUp: gauge.HangUp(); break;
            case Step::Close:
                Form1->Close();
                Application->DestroyForms();
                closed = true;
                break;
        }
    }
    if (!closed) {
        // Waits for at least as many readings as expected; the extra 50 ms then lets any surplus
        // reading arrive, so the final comparison catches it.
        ASSERT_TRUE(PumpUntil([&] { return taken.size() >= c.taken.size(); })) << taken.size() << " readings";
        PumpFor(50);  // nothing more may come
        if (!c.status.empty()) {
            EXPECT_NE(Status().find(c.status), std::string::npos) << Status();
        }
    }
    EXPECT_EQ(taken, c.taken);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Form1ReadingSequence, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SequenceCase> &p) { return std::string(p.param.name); });

}  // namespace
