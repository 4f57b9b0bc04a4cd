#pragma once

#include <cstdint>

// The line settings the component asks for. The port keeps every setting it
// does not name as the driver reported it.
struct TDeviceControlBlock {
    unsigned long BaudRate = 0;
    std::uint8_t ByteSize = 8;
    std::uint8_t Parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::uint8_t StopBits = 0;  // 0 one, 1 one and a half, 2 two
};
