#pragma once

#include <termios.h>

#include "TDeviceControlBlock.h"

// Maps line settings onto termios flags: speed, character size, parity, stop
// bits and raw mode, and sets CLOCAL; every other flag stays as the driver
// reported it.
//
// CLOCAL makes the line ignore the modem status lines, as a Windows serial
// port does: without it a gauge cable that wires DCD turns a carrier drop
// (the gauge switched off) into a hang-up, after which every read returns
// end-of-file and the reader stops, and a later open may wait for carrier.
// HUPCL is kept as it was: it only decides whether DTR and RTS drop when the
// last process closes the port, which is the driver's (and the system
// administrator's, through stty) choice, not the gauge's. Flow control
// (CRTSCTS, IXOFF) is kept for the same reason; only IXON is cleared, since
// raw bytes must pass unchanged. A gauge on a cable without RTS/CTS needs
// CRTSCTS off in the driver's settings (stty -F DEVICE -crtscts).
class TTermiosLineSettings {
public:
    // 0, or EINVAL when the driver interface cannot express the settings.
    static int Apply(termios &tio, const TDeviceControlBlock &dcb);
    // The termios code of a speed in baud; false when there is none.
    static bool SpeedCode(unsigned long baud, speed_t &code);
    static unsigned long BaudOf(speed_t code);
};
