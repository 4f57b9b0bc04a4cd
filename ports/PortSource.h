#pragma once

#include <string>
#include <vector>

#include "Failure.h"

// Where the list of serial ports comes from: udev on the machine, a table in
// the tests.
class PortSource {
public:
    // One tty device as udev knows it.
    struct Device {
        std::string node;                // /dev/ttyUSB0
        std::vector<std::string> links;  // /dev/serial/by-id/..., /dev/serial/by-path/...
        bool isVirtual = false;          // a console or terminal, no hardware behind it
        std::string uartType;            // serial core's port type; "0": no UART there; empty: not serial core
        std::string vendor;              // from udev's hardware database or the device
        std::string model;
        std::string serial;
    };

    virtual ~PortSource() = default;
    // The devices; none, and why, when it cannot list them.
    virtual std::vector<Device> Devices(Failure &why) const = 0;
};
