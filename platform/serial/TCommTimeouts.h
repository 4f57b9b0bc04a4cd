#pragma once

// Read timeouts in milliseconds. A read of up to N bytes ends when N bytes
// have come; after at least one byte, when no further byte comes within
// ReadIntervalTimeout; or when ReadTotalTimeoutMultiplier * N +
// ReadTotalTimeoutConstant has passed. Zero switches a timeout off.
struct TCommTimeouts {
    unsigned long ReadIntervalTimeout = 0;
    unsigned long ReadTotalTimeoutMultiplier = 0;
    unsigned long ReadTotalTimeoutConstant = 0;
    unsigned long WriteTotalTimeoutMultiplier = 0;
    unsigned long WriteTotalTimeoutConstant = 0;
};
