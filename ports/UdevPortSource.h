#pragma once

#include "PortSource.h"

// The tty devices udev knows, with the names and descriptions udev gave them.
class UdevPortSource : public PortSource {
public:
    std::vector<Device> Devices(Failure &why) const override;
};
