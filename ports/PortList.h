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
        std::string serial;       // the adapter's serial number; may be empty
    };

    // Consoles, terminals and on-board ttyS lines without a UART behind them
    // are left out; sorted by stable name. None, and why, when the source
    // cannot list its devices.
    static std::vector<Port> List(const PortSource &source, Failure &why);
    // "stable name<TAB>device<TAB>description", as --list-ports prints it.
    static std::string Line(const Port &port);
    // The gauge on a port as the records name it: the port's stable name,
    // with the adapter's serial number where udev gives one
    // ("/dev/serial/by-id/usb-FTDI_…-port0 (serial A50285BI)"). A port not
    // among ports (a pseudo-terminal, a device udev does not list) is named
    // as it was opened.
    static std::string GaugeName(const std::vector<Port> &ports, const std::string &opened, const std::string &device);
};
