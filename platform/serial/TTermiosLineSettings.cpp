/*
 * Turns a device control block into termios settings for raw byte I/O. The speed comes from the
 * kSpeeds table, and size, parity and stop bits come from switches. Every check that can refuse
 * the block runs before tio is written, so those refusals leave tio as it came. After that the
 * affected flag bits are cleared and set, and one speed is written for both directions. BaudOf
 * searches the table by code and returns 0 for a code the table lacks.
 */
#include "TTermiosLineSettings.h"

#include <cerrno>
#include <utility>

namespace {
// Each pair is a rate in baud and its termios speed code. Both lookups scan the table in order and
// stop at the first match.
constexpr std::pair<unsigned long, speed_t> kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};
}  // namespace

bool TTermiosLineSettings::SpeedCode(unsigned long baud, speed_t &code) {
    for (const auto &[rate, c] : kSpeeds)
        if (rate == baud) {
            code = c;
            return true;
        }
    return false;
}

unsigned long TTermiosLineSettings::BaudOf(speed_t code) {
    for (const auto &[rate, c] : kSpeeds)
        if (c == code) return rate;
    return 0;
}

int TTermiosLineSettings::Apply(termios &tio, const TDeviceControlBlock &dcb) {
    speed_t speed;
    if (!SpeedCode(dcb.BaudRate, speed)) return EINVAL;

    tcflag_t size;
    switch (dcb.ByteSize) {
        case 5: size = CS5; break;
        case 6: size = CS6; break;
        case 7: size = CS7; break;
        case 8: size = CS8; break;
        default: return EINVAL;
    }

    tcflag_t parity;
    switch (dcb.Parity) {
        case 0: parity = 0; break;
        // Values 3 and 4 add CMSPAR, which fixes the parity bit: it is 1 with PARODD and 0
        // without.
        case 1: parity = PARENB | PARODD; break;
        case 2: parity = PARENB; break;
        case 3: parity = PARENB | CMSPAR | PARODD; break;
        case 4: parity = PARENB | CMSPAR; break;
        default: return EINVAL;
    }

    // A UART sends 1.5 stop bits for CSTOPB with 5-bit characters and 2 with
    // any other size, so each setting has exactly one character size range.
    tcflag_t stop;
    switch (dcb.StopBits) {
        case 0: stop = 0; break;
        case 1:
            // For example, ByteSize 8 with StopBits 1 is refused here, and ByteSize 5 with
            // StopBits 2 is refused below.
            if (dcb.ByteSize != 5) return EINVAL;
            stop = CSTOPB;
            break;
        case 2:
            if (dcb.ByteSize == 5) return EINVAL;
            stop = CSTOPB;
            break;
        default: return EINVAL;
    }

    // Raw mode: bytes pass unchanged, no echo, no signals, no line editing.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a multi-bit field, so the old bits must be cleared before OR-ing in new ones.
    // Otherwise CS7 laid over an earlier CS8 would still read as CS8.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    // Modem lines ignored: a carrier drop must not hang the reader up.
    tio.c_cflag |= size | parity | stop | CREAD | CLOCAL;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return EINVAL;
    return 0;
}
