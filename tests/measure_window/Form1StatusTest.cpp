// What the status line says for each failure, in words, on the real window
// reading a scripted port.

#include <sys/resource.h>
#include <unistd.h>

#include <QFontMetrics>
#include <QLabel>
#include <cerrno>
#include <functional>
#include <memory>

#include "Form1Fixture.h"
#include "SysUtils.h"
#include "TFakeSerialPort.h"

namespace {

// One status scenario: how the port opens, what it reads, strictness, whether Button4 is clicked,
// and the one text that the status line and tooltips must both show.
struct StatusCase {
    const char *name;
    std::string device;
    int openError;  // the opener fails with this; 0 opens the scripted port
    // Optional; left empty, the script keeps its defaults.
    std::function<void(TFakeSerialPort::Script &)> script;
    std::vector<std::string> packets;
    bool strict;
    bool button4;
    std::string expected;
};

void PrintTo(const StatusCase &c, std::ostream *os) { *os << c.name; }

const std::string kUsb = "/dev/ttyUSB0";

// Returns first followed by count copies of each; Readings(Readings({}, 29, "14.9000\r\n"), 1,
// "14.9001\r\n") gives 30 packets whose last differs.
std::vector<std::string> Readings(const std::vector<std::string> &first, int count, const std::string &each) {
    std::vector<std::string> out = first;
    for (int i = 0; i < count; ++i) out.push_back(each);
    return out;
}

const StatusCase kStatusCases[] = {
    {"Connected", kUsb, 0, {}, {}, false, false, kUsb + " 9600 7E2 connected"},
    {"PermissionDenied",
     kUsb,
     EACCES,
     {},
     {},
     false,
     false,
     kUsb + " 9600 7E2 Comport Unavailable. /dev/ttyUSB0: Permission denied"},
    {"HeldByAnotherProgram",
     kUsb,
     EBUSY,
     {},
     {},
     false,
     false,
     kUsb + " 9600 7E2 Comport Unavailable. /dev/ttyUSB0: Device or resource busy"},
    {"ControlCharactersInThePath",
     "/dev/tty\nUSB\x1b"
     "0",
     ENOENT,
     {},
     {},
     false,
     false,
     "/dev/tty\\nUSB\\x1B0 9600 7E2 Comport Unavailable. /dev/tty\\nUSB\\x1B0: No such file or directory"},
    {"SettingsRefused",
     kUsb,
     0,
     [](TFakeSerialPort::Script &s) { s.setStateError = EINVAL; },
     {},
     false,
     false,
     kUsb + " 9600 7E2 SetCommState Failed. /dev/ttyUSB0: Invalid argument"},
    {"Unplugged",
     kUsb,
     0,
     [](TFakeSerialPort::Script &s) { s.QueueReadError(EIO); },
     {},
     false,
     false,
     kUsb + " 9600 7E2 Read Error: 5 (Input/output error: gauge unplugged?)"},
    {"ReadFailsOtherwise",
     kUsb,
     0,
     [](TFakeSerialPort::Script &s) { s.QueueReadError(ENXIO); },
     {},
     false,
     false,
     kUsb + " 9600 7E2 Read Error: 6 (No such device or address)"},
    {"RejectedReading",
     kUsb,
     0,
     {},
     {"14.9x\r\n"},
     false,
     false,
     "'x\\r\\n' is not a valid integer value | " + kUsb + " 9600 7E2 connected"},
    {"FourRejectedInARow",
     kUsb,
     0,
     {},
     Readings({}, 4, "\x85\x3f\r\n"),
     false,
     false,
     "'?\\r\\n' is not a valid integer value | " + kUsb + " 9600 7E2 connected"},
    {"GarbledLine",
     kUsb,
     0,
     {},
     Readings({}, 5, "\x85\x3f\r\n"),
     false,
     false,
     "The line looks garbled: check the gauge's speed and framing (9600 7E2) | " + kUsb + " 9600 7E2 connected"},
    {"GarbledLineRecovers",
     kUsb,
     0,
     {},
     Readings(Readings({}, 5, "\x85\x3f\r\n"), 11, "14.9250\r\n"),
     false,
     false,
     kUsb + " 9600 7E2 connected"},
    {"StrictOutOfRange",
     kUsb,
     0,
     {},
     {"-14.9250\r\n"},
     true,
     false,
     "'-14.9250' is outside 14.9000\u202614.9999 | " + kUsb + " 9600 7E2 connected"},
    {"StrictFewerDecimals",
     kUsb,
     0,
     {},
     {"14.925\r\n"},
     true,
     false,
     "'14.925' has fewer than four decimals | " + kUsb + " 9600 7E2 connected"},
    {"StrictNotANumber",
     kUsb,
     0,
     {},
     {"+014.9123 mm\r\n"},
     true,
     false,
     "'+014.9123 mm' is not a number | " + kUsb + " 9600 7E2 connected"},
    {"StrictNoPoint",
     kUsb,
     0,
     {},
     {"149250\r\n"},
     true,
     false,
     "'149250' has no decimal point | " + kUsb + " 9600 7E2 connected"},
    {"RoundnessOfOneStep",
     kUsb,
     0,
     {},
     Readings(Readings({}, 29, "14.9000\r\n"), 1, "14.9001\r\n"),
     false,
     true,
     "Roundness 0.00005 mm | " + kUsb + " 9600 7E2 connected"},
    {"RoundnessOfAFlatPart",
     kUsb,
     0,
     {},
     Readings({}, 29, "14.9000\r\n"),
     false,
     true,
     "Roundness 0.00000 mm | " + kUsb + " 9600 7E2 connected"},
    {"MeasurementComplete",
     kUsb,
     0,
     {},
     Readings({}, 30, "14.9000\r\n"),
     false,
     false,
     "Measurement complete: 30 samples | " + kUsb + " 9600 7E2 connected"},
};

// The base teardown runs first, then the static strict flag is reset for the next case.
class Form1StatusTest : public Form1Fixture, public testing::WithParamInterface<StatusCase> {
protected:
    void TearDown() override {
        Form1Fixture::TearDown();
        TForm1::Configured.strict = false;
    }

    // The window on the case's device, through a scripted port.
    void OpenScripted(const std::string &device, int openError) {
        // Read from GetParam, because the strictness must be set before the window is created.
        TForm1::Configured.strict = GetParam().strict;
        // The opener is installed before OpenWindow, so the window's port is opened through it.
        opener = std::make_unique<TSerialPorts::ScopedOpener>(
            [this, openError](const std::string &path) -> std::unique_ptr<TSerialPort> {
                // A nonzero openError fails the open with that errno and path; otherwise a fake
                // port shares this test's script.
                if (openError) throw ESerialError::For(openError, path);
                return std::make_unique<TFakeSerialPort>(script, path);
            });
        OpenWindow(device);
    }

    // Shared with every fake port the opener makes, so reads queued before opening are what the
    // port returns.
    std::shared_ptr<TFakeSerialPort::Script> script = std::make_shared<TFakeSerialPort::Script>();
    std::unique_ptr<TSerialPorts::ScopedOpener> opener;
};

TEST_P(Form1StatusTest, SaysWhatHappenedInWords) {
    const StatusCase &c = GetParam();
    // The script is changed and packets queued before opening, so they are there from the first
    // read.
    if (c.script) c.script(*script);
    for (const std::string &packet : c.packets) script->QueueRead(packet);
    OpenScripted(c.device, c.openError);
    // Every packet handed over, and the reader's end if it ends.
    PumpUntil([&] {
        // The lock guards reads against the port taking packets from it while the loop runs.
        std::lock_guard lock(script->mutex);
        return script->reads.empty();
    });
    // The reader's end, if it ends, is told after its last packet: waited
    // for (the button's figure comes later, so that case lets the loop run).
    if (c.button4) PumpFor(100);
    else PumpUntil([&] { return Status() == c.expected; });
    if (c.button4) {
        // Button4 puts max minus min radius, taken in long double, into Edit1; the test repeats
        // that formula.
        Form1->Button4->Click();
        const TMeasurement &m = Form1->Measurement;
        EXPECT_EQ(Form1->Edit1->Text(),
                  FloatToStr(static_cast<double>(static_cast<long double>(m.MaxRadius) - m.MinRadius)))
            << "Edit1 keeps its own text";
    }
    EXPECT_EQ(Status(), c.expected);
    // Tooltips must carry the same full text as the status line.
    EXPECT_EQ(Tooltips(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Failures, Form1StatusTest, testing::ValuesIn(kStatusCases),
                         [](const testing::TestParamInfo<StatusCase> &p) { return std::string(p.param.name); });

using Form1StatusWords = Form1Fixture;

// A long device path is shortened in the middle, each time it appears, so
// that the state and the reason stay in view; the tooltip has it all.
TEST_F(Form1StatusWords, ALongPathIsShortenedInTheMiddle) {
    // Forty x's make the path far too long for the 730-pixel status line.
    const std::string device = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0" + std::string(40, 'x') +
                               "/the-end-of-a-long-device-path";
    // Every open fails with EACCES, so the status shows the path twice.
    TSerialPorts::ScopedOpener opener(
        [](const std::string &path) -> std::unique_ptr<TSerialPort> { throw ESerialError::For(EACCES, path); });
    OpenWindow(device);
    Form1->Show();
    const std::string full = device + " 9600 7E2 Comport Unavailable. " + device + ": Permission denied";
    EXPECT_EQ(Status(), full);
    QLabel *label = Form1->StatusLine->Label(StatusPlaces::PortPlace);
    EXPECT_EQ(label->toolTip().toStdString(), full);
    const QString shown = label->text();
    EXPECT_NE(shown.toStdString(), full);
    // One ellipsis for each of the path's two appearances.
    EXPECT_EQ(shown.count(QChar(0x2026)), 2) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("/dev/serial/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("device-path: Permission denied")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(" 9600 7E2 Comport Unavailable. ")) << shown.toStdString();
    // The shortened text must fit the label's content width.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(shown), label->contentsRect().width());

    // A wider window shows more of it again.
    Form1->SetClientWidth(3000);
    // Widening is applied through the event loop, so the test waits until the full text shows
    // again.
    PumpUntil([&] { return label->text().toStdString() == full; });
    EXPECT_EQ(label->text().toStdString(), full);
}

// The system's reason behind the code of a resource the port could not get.
TEST_F(Form1StatusWords, RunningOutOfFileHandlesIsSaidInWords) {
#ifdef ROUNDNESS_SANITIZED
    // The sanitizers' runtime opens descriptors of its own for its checks.
    GTEST_SKIP() << "needs the last file descriptor to itself, which a sanitizer build cannot give";
#endif
    // A scripted port needs no file descriptor of its own.
    auto script = std::make_shared<TFakeSerialPort::Script>();
    TSerialPorts::ScopedOpener opener([script](const std::string &path) -> std::unique_ptr<TSerialPort> {
        return std::make_unique<TFakeSerialPort>(script, path);
    });
    // The next descriptor is the last one allowed: the scripted port needs
    // none, the port's first wake-up event can no longer have one.
    const int next = dup(0);
    ASSERT_GE(next, 0);
    close(next);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = static_cast<rlim_t>(next);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    // The form is made directly rather than through OpenWindow, so the low limit applies only
    // while it is created.
    TSerialPorts::ClearAssignments();
    TForm1::Configured.portDevice = kUsb;
    Application->CreateForm(Form1);
    // Restored before any assertion, so a failed one cannot leave the process unable to open
    // files.
    setrlimit(RLIMIT_NOFILE, &before);
    ASSERT_NE(Form1, nullptr);
    // Error 24 is too many open files, the code a descriptor request gets at the limit.
    EXPECT_EQ(Status(), kUsb + " 9600 7E2 CreateEvent Failed: 24 (Too many open files)");
}

}  // namespace
