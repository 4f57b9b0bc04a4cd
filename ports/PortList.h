#pragma once

#include <string>
#include <vector>

#include "PortSource.h"

// The serial ports present, as the operator chooses among them.
class PortList {
public:
    struct Port {
        std::string stableName;   // /dev/serial/by-id/... where udev made one, else the device
        std::string device;       // /dev/ttyUSB0
        std::string description;  // vendor, model, serial number; may be empty
    };

    // Consoles, terminals and on-board ttyS lines without a UART behind them
    // are left out; sorted by stable name. None, and why, when the source
    // cannot list its devices.
    static std::vector<Port> List(const PortSource &source, Failure &why);
    // "stable name<TAB>device<TAB>description", as --list-ports prints it.
    static std::string Line(const Port &port);
};
