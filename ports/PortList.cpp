#include "PortList.h"

#include <algorithm>

std::vector<PortList::Port> PortList::List(const PortSource &source, Failure &why) {
    std::vector<Port> ports;
    for (const PortSource::Device &d : source.Devices(why)) {
        if (d.isVirtual || d.uartType == "0") continue;
        Port port;
        port.device = d.node;
        port.stableName = d.node;
        for (const std::string &link : d.links) {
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
