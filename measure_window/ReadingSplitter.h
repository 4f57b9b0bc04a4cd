#pragma once

#include <vector>

#include "AnsiString.h"

// Cuts the packets of the reader into single readings. A read returns
// several readings at once when they come less than a packet gap apart or
// queue up while the window is busy; each is cut after its line end (CR LF,
// CR or LF) and keeps it, so it decodes as a packet of its own would. Text
// after the last line end is a reading of its own, as is a packet without
// any line end: the reader hands over no reading's head.
class ReadingSplitter {
public:
    // The readings in the packet, in order; pieces made only of line ends
    // (the CR LF of a reading that came in the packet before) are left out.
    static std::vector<AnsiString> Split(const AnsiString &packet);
};
