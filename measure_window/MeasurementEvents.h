#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "AnsiString.h"
#include "EventChannel.h"
#include "Failure.h"

// What happens in a measurement, told once by the window to whoever listens:
// the records, the status line, the form window, the report, the headless
// printer, the reconnector, the snapshot. Each event carries all a listener
// needs, so no listener reads the window.
//
//     Connection c = Form1->Events.readings.Connect([](const MeasurementEvents::Reading &r) { ... });
//
// keep c for as long as the listener lives; either side may go first.
class MeasurementEvents {
public:
    using Clock = std::chrono::system_clock;

    // One reading the window handled, in the order they came.
    struct Reading {
        enum class Outcome {
            Accepted,  // a sample of the part: index, angle and digits are set
            Rejected,  // not a reading: reason says why
            Ignored,   // beyond the last sample of a complete part
            CutOff,    // the head of a reading the line's hang-up cut off, or whose rest never came
        };
        Clock::time_point time;
        Outcome outcome = Outcome::Accepted;
        int index = 0;              // the sample it became, 1 ... 30; 0 when none
        int angleDeg = 0;           // where on the part it was taken; 0 when none
        AnsiString text;            // as received, line end included
        std::optional<int> digits;  // the gauge's digits when decoded
        Failure reason;             // with Rejected and CutOff
    };

    // A part's life. The window begins with a part; each later one begins
    // with Started.
    struct Part {
        enum class Change {
            Started,    // the window was set back for the next part (New part, auto next)
            Completed,  // the last sample came
            Left,       // set aside unfinished with samples (New part, the window closing)
            Reopened,   // its last sample was taken back (Discard)
        };
        Clock::time_point time;
        Change change = Change::Started;
        std::vector<int> digits;  // the part's accepted digits, in order, after the change
    };

    // The port's state, each time it changes.
    struct Port {
        enum class State {
            Connected,
            Waiting,  // gone or not opened, and waited for
            Failed,   // not opened, or the reader ended on an error
        };
        State state = State::Failed;
        AnsiString name;            // what it is opened by: a stored port's device or a link
        AnsiString device;          // the device a link pointed to; empty when name is the device
        AnsiString lineSettings;    // "9600 7E2"
        AnsiString message;         // the component's own message ("Read Error: 5", "SetCommState Failed.")
        int errorCode = 0;          // the system's error code behind it; 0 when none
        AnsiString errorWords;      // the system's words for the device ("/dev/ttyS1: Permission denied")
        bool whileReading = false;  // the reader ended on the error (else the port was not opened)
    };

    // The window is closing: its port is closed, its part told. The last event.
    struct Closed {};

    EventChannel<Reading> readings;
    EventChannel<Part> parts;
    EventChannel<Port> port;
    EventChannel<Closed> closed;

    // The port as it was last told, for a listener that comes later.
    const Port &PortNow() const { return portNow_; }
    void Tell(const Port &event) {
        portNow_ = event;
        port.Emit(event);
    }

private:
    Port portNow_;
};
