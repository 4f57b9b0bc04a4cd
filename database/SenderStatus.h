#pragma once

#include <string>

#include "Failure.h"

// What the sender is doing, for the status line, the About box and the log.
struct SenderStatus {
    enum class Link { Off, Connecting, Sending, UpToDate, Failing };
    enum class Problem {
        None,
        Server,       // detail: why the link failed (the server's words among others)
        NewerSchema,  // schemaVersion: the database's version
        OlderSchema,  // schemaVersion: the database's version, which this station's role may not upgrade;
                      // detail: the server's refusal
        Progress,     // detail: why the progress could not be kept
    };

    Link link = Link::Off;
    Problem problem = Problem::None;
    Failure detail;
    int schemaVersion = 0;

    long partsWaiting = 0, readingsWaiting = 0, stagesWaiting = 0;
    long skipped = 0;        // rows that could not be parsed, or the server refused, this run
    Failure lastSkipped;     // the last of them
    long conflicts = 0;      // rows of a key the server holds with other contents, this run
    Failure lastConflict;    // the last of them (DatabaseRowConflict)
    long long heldRows = 0;  // rows sent that the server held already, this run
    // The last thing the sender found worth saying that stops nothing: a
    // file that no longer fits its mark, rows the server held already, what
    // the server or libpq said beside the results.
    Failure notice;
    // Another host sent under this station's UUID within the last hour
    // (DatabaseOtherHost); none when no other did.
    Failure otherHost;
    long long sentRows = 0;     // rows confirmed this run
    std::string lastConfirmed;  // when the server last confirmed rows (LocalTime::Iso)
    long long checks = 0;       // looks at the records that found everything confirmed

    std::string server;  // ConnectionInfo::Server
    std::string stationName, stationUuid;
    bool encrypted = false;

    bool operator==(const SenderStatus &) const = default;
};
