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
        RecordsRowMended,    // {file, line}: a row torn by a crash, closed at the start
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
        // A row of the records that cannot be read: left out, the rest read on.
        RowTorn,        // {file, line}
        RowFieldCount,  // {file, line, fields found, fields that belong}
        RowBadValue,    // {file, line, column, value (its start)}
        RowNotFigure,   // {file, line}: a figure that is not a decimal of the records
        RowNotReview,   // {file, line}: not an exclusion or acceptance of a stage
        // The database link; the server's and libpq's own words come as they are.
        DatabaseServer,        // {the server's or libpq's words}
        DatabaseNoAnswer,      // {seconds}
        DatabaseNotAnswering,  // {seconds}: the server went silent on a connection
        DatabaseRowTooLong,    // {file, line, the outbox's limit in MB}
        DatabaseSchemaEmpty,   // roundness_schema holds no version
        DatabaseSchemaOther,   // {the server's words}: roundness_schema is not this program's
        DatabasePassfileOpen,  // {file}: libpq ignores a password file others may read
        DatabaseNotice,        // {the server's or libpq's words}
        DatabaseStopped,       //
        DatabaseWaitFailed,    // {the system's words}
        DatabaseNotConnected,  //
        DatabaseNoCopy,        // the server did not start taking rows
        DatabaseCannotWake,    // {the system's words}
        DatabaseNoRandom,      // {the system's words}
        DatabaseNotUuid,       // {file, its start}
        DatabaseFileReplaced,  // {file}
        DatabaseRowRefused,    // {file, line, the server's words}
        DatabaseFileChanged,   // {file, the last line confirmed}
        DatabaseRowConflict,   // {file, line, the server's words}
        DatabaseRowsHeld,      // {file, rows the server held already, rows sent}
        DatabaseUuidTaken,     // {station UUID, this station's role}: another role holds the UUID
        DatabaseOtherHost,     // {station UUID, the other host (and its address), when}
        DatabaseUuidDiffers,   // {folder's file, its UUID, settings file, its UUID}
    };

    Failure() = default;
    explicit Failure(Code c, std::vector<std::string> a = {}) : code(c), args(std::move(a)) {}
    // A row's failure, found without its place, with its file and line put first.
    Failure At(const std::string &file, long line) const {
        Failure placed = *this;
        placed.args.insert(placed.args.begin(), {file, std::to_string(line)});
        return placed;
    }

    explicit operator bool() const { return code != Code::None; }
    bool operator==(const Failure &) const = default;

    Code code = Code::None;
    std::vector<std::string> args;
};
