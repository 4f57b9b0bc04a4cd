#pragma once

#include "AnsiString.h"
#include "StrictReading.h"

// The window's own words on its status line: the system's reason behind an
// error code of the component, and the texts of the window's own checks.
// They go through Qt's translation (context "StatusWords"); the component's
// messages themselves stay as they are.
class StatusWords {
public:
    // "Read Error: 5" -> "Read Error: 5 (Input/output error: gauge unplugged?)",
    // "CreateEvent Failed: 24" -> "CreateEvent Failed: 24 (Too many open files)";
    // a text that does not end in a code comes back unchanged.
    static AnsiString WithReason(const AnsiString &errorText);
    // Control characters as \r, \n, \t or \xNN, so a device name cannot break
    // or fake the line; every other byte (UTF-8 too) stays.
    static AnsiString Escaped(const AnsiString &text);

    static AnsiString Roundness(const AnsiString &decimal);
    static AnsiString Garbled(const AnsiString &lineSettings);
    // Why the strict check turned a reading down; in the user's language, or
    // in English for files others read.
    static AnsiString Rejected(StrictReading::Verdict verdict, const AnsiString &reading, bool translated = true);
    // The head of a reading whose rest never came: the line hung up, or the
    // read's time ran out. Untranslated, the reason alone, for the records.
    static AnsiString CutOff(const AnsiString &piece, bool hungUp, bool translated = true);

private:
    static AnsiString Tr(const char *source);
};
