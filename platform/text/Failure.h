#pragma once

#include <string>
#include <utility>
#include <vector>

// How the program's own parts above the serial layer fail: a code with its
// arguments (a file, a value, the system's reason). Nothing below the Qt
// layer puts a failure into words; FailureWords does, through tr(), so the
// operator reads it in the window's language and files others read keep
// the English sentence.
struct Failure {
    enum class Code {
        None,
        // A reading turned down or lost; the argument is the text shown.
        ReadingNotAnInteger,   // {digits tried}
        ReadingNotANumber,     // {reading}
        ReadingNoPoint,        // {reading}
        ReadingFewerDecimals,  // {reading}
        ReadingOutOfRange,     // {reading}
        ReadingCutOff,         // the line hung up in the middle of a reading
        ReadingIncomplete,     // the rest of a reading did not come within a read's time
        // A tolerance as written.
        ToleranceNotANumber,       // {text}
        ToleranceTooManyDecimals,  // {text}
        ToleranceOutOfRange,       // {text}
        // The records.
        FileFailed,          // {file or folder, the system's words}
        RecordsOtherHeader,  // {file passed over, file rows go to}
        RecordsNotRegular,   // {file passed over, file rows go to}
        RecordsFolderInUse,  // {folder, the holder's process number, its program}, either may be empty
        FileNotRegular,      // {path left alone: a link, a FIFO, a directory, a device}
        // The serial ports present.
        PortsUdevUnreachable,
        PortsUdevCannotList,
        // The settings file.
        SettingsTooLarge,  // {file}
        // A part report or a process report.
        ReportTooManyReadings,  // {most, given}
        ReportNotAReading,      // {reading's number, reading, the component's message}
        ReportCannotDraw,       // {file}
        ReportCannotFinish,     // {file}
        ReportNoStage,          // {stage}
    };

    Failure() = default;
    explicit Failure(Code c, std::vector<std::string> a = {}) : code(c), args(std::move(a)) {}

    explicit operator bool() const { return code != Code::None; }
    bool operator==(const Failure &) const = default;

    Code code = Code::None;
    std::vector<std::string> args;
};
