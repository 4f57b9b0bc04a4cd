#pragma once

#include <chrono>

#include "GaugeSimulator.h"
#include "TComThread.h"

// The gauge's line as the window stores it: COM2 at 9600 baud, 7 data bits,
// even parity, 2 stop bits, a 200 ms timeout.
struct GaugeLine {
    static constexpr unsigned long Baud = 9600;
    static constexpr unsigned int DataBits = 7;
    static constexpr ComThread::TParity Parity = ComThread::even;
    static constexpr ComThread::TStopBits StopBits = ComThread::s2;
    static constexpr unsigned int Port = 2;
    static constexpr unsigned long Timeout = 200;
    // Start bit, 7 data bits, parity, 2 stop bits.
    static constexpr unsigned int BitsPerCharacter = 11;

    // How long one character takes on the line.
    static std::chrono::nanoseconds CharTime() {
        return gauge_sim::GaugeSimulator::CharTimeFor(Baud, BitsPerCharacter);
    }
    // Sets the component's line settings, port and timeout to the gauge's.
    static void Configure(ComThread::TComThread &com) {
        com.SetBaud(Baud);
        com.SetDataBits(DataBits);
        com.SetParity(Parity);
        com.SetStopBits(StopBits);
        com.SetPort(Port);
        com.SetTimeout(Timeout);
    }
};
