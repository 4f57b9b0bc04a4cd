/*
 * Lists the non-virtual serial devices that have a UART, each named by its first by-id link where
 * one exists, and sorts them by that name. GaugeName looks up an opened path in such a list.
 */
#include "PortList.h"

#include <algorithm>
#include <filesystem>

std::vector<PortList::Port> PortList::List(const PortSource &source, Failure &why) {
    std::vector<Port> ports;
    for (const PortSource::Device &d : source.Devices(why)) {
        if (d.isVirtual || d.uartType == "0") continue;
        Port port;
        port.device = d.node;
        port.stableName = d.node;
        for (const std::string &link : d.links) {
            // A prefix test: rfind from position 0 only matches at the start.
            if (link.rfind("/dev/serial/by-id/", 0) == 0) {
                port.stableName = link;
                break;
            }
        }
        for (const std::string *part : {&d.vendor, &d.model, &d.serial}) {
            if (part->empty()) continue;
            if (!port.description.empty()) port.description += ' ';
            port.description += *part;
        }
        port.serial = d.serial;
        ports.push_back(std::move(port));
    }
    std::sort(ports.begin(), ports.end(), [](const Port &a, const Port &b) { return a.stableName < b.stableName; });
    return ports;
}

std::string PortList::Line(const Port &port) {
    std::string line = port.stableName + '\t' + port.device;
    if (!port.description.empty()) line += '\t' + port.description;
    return line;
}

std::string PortList::GaugeName(const std::vector<Port> &ports, const std::string &opened, const std::string &device) {
    // Links and devices compared by what they resolve to.
    const auto resolved = [](const std::string &path) {
        std::error_code error;
        const std::filesystem::path real = std::filesystem::canonical(path, error);
        // A path that cannot be resolved, such as one that does not exist, is compared as written.
        return error ? path : real.string();
    };
    const std::string target = resolved(device.empty() ? opened : device);
    for (const Port &port : ports) {
        // A port matches by its stable name or device as written, or by its device resolving to
        // the same file.
        if (port.stableName != opened && port.device != opened && resolved(port.device) != target) continue;
        return port.serial.empty() ? port.stableName : port.stableName + " (serial " + port.serial + ")";
    }
    return opened;
}
