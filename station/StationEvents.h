#pragma once

#include "EventChannel.h"
#include "PartRow.h"

// What the station tells once it has done it, after the reader's hand-over:
// listeners keep a Connection, as with the measurement's events, and never
// call back into the station while they are told.
struct StationEvents {
    // A part's row has gone to the records (on disk, or kept in order for
    // the next chance when the file cannot be written), with its process
    // signals: completed, completed again in a new revision, or left.
    EventChannel<PartRow> partWritten;
};
