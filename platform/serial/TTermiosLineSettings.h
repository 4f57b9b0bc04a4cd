#pragma once

#include <termios.h>

#include "TDeviceControlBlock.h"

// Maps line settings onto termios flags: speed, character size, parity, stop
// bits and raw mode; every other flag stays as the driver reported it.
class TTermiosLineSettings {
public:
    // 0, or EINVAL when the driver interface cannot express the settings.
    static int Apply(termios &tio, const TDeviceControlBlock &dcb);
    // The termios code of a speed in baud; false when there is none.
    static bool SpeedCode(unsigned long baud, speed_t &code);
    static unsigned long BaudOf(speed_t code);
};
