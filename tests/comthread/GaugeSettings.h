#pragma once

#include "TComThread.h"

// The gauge window's stored line: COM2 at 9600 baud 7E2, timeout 200 ms.
inline void ConfigureForGauge(ComThread::TComThread &c) {
    c.SetBaud(9600);
    c.SetDataBits(7);
    c.SetParity(ComThread::even);
    c.SetStopBits(ComThread::s2);
    c.SetPort(2);
    c.SetTimeout(200);
}
