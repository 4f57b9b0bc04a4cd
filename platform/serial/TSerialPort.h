#pragma once

#include <cstddef>
#include <string>

#include "TCommTimeouts.h"
#include "TDeviceControlBlock.h"
#include "TWakeEvent.h"

// Outcome of one read: the bytes that came (possibly none, when the total
// timeout ran out), a wake-up by the event (no bytes collected), or a failure
// with the system error code. A failed read hands nothing over; count then
// says how many bytes came before the failure (they are in the buffer, cut
// off, and are not a packet).
struct TReadResult {
    enum class Status { Completed, Woken, Failed };
    Status status = Status::Completed;
    std::size_t count = 0;
    int error = 0;
};

struct TWriteResult {
    enum class Status { Completed, Pending, TimedOut, Failed };
    Status status = Status::Completed;
    int error = 0;
};

// An open serial port. Configuration calls return 0 or the system error
// code. One thread may read while another writes.
class TSerialPort {
public:
    virtual ~TSerialPort() = default;

    virtual const std::string &Device() const = 0;
    virtual int GetCommState(TDeviceControlBlock &dcb) = 0;
    virtual int SetCommState(const TDeviceControlBlock &dcb) = 0;
    virtual int GetCommTimeouts(TCommTimeouts &timeouts) = 0;
    virtual int SetCommTimeouts(const TCommTimeouts &timeouts) = 0;
    // Input and output queue sizes in bytes.
    virtual int SetupComm(unsigned long inQueue, unsigned long outQueue) = 0;

    // Reads up to size bytes by the timeouts set, or until wake is set.
    virtual TReadResult Read(char *buffer, std::size_t size, const TWakeEvent &wake) = 0;
    // Starts a write: Completed when every byte went at once, Pending when
    // some wait for room, Failed when the system refused it.
    virtual TWriteResult Write(const char *data, std::size_t size) = 0;
    // Waits up to timeoutMs for a pending write: Completed, TimedOut or Failed.
    virtual TWriteResult WaitWrite(unsigned long timeoutMs) = 0;
    // Aborts a pending write and clears the output queue.
    virtual void PurgeOutput() = 0;
};
