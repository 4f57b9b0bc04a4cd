#pragma once

#include "AnsiString.h"

// The window's own words on its status line: the system's reason behind an
// error code of the component, and the texts of the window's own checks.
// They go through Qt's translation (context "StatusWords"); the component's
// messages themselves stay as they are.
class StatusWords {
public:
    // The component's message with the system's reason: "Read Error: 5
    // (Input/output error: gauge unplugged?)", "SetCommState Failed.
    // /dev/ttyS1: Permission denied", "CreateEvent Failed: 24 (Too many open
    // files)". The reason comes from the error code, never from the message.
    static AnsiString PortProblem(const AnsiString &message, int errorCode, const AnsiString &errorWords,
                                  bool whileReading);
    // Control characters as \r, \n, \t or \xNN, so a device name cannot break
    // or fake the line; every other byte (UTF-8 too) stays.
    static AnsiString Escaped(const AnsiString &text);

    static AnsiString Garbled(const AnsiString &lineSettings);

private:
    static AnsiString Tr(const char *source);
};
