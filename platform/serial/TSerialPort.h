#pragma once

#include <cstddef>
#include <string>

#include "ESerialError.h"
#include "TCommTimeouts.h"
#include "TDeviceControlBlock.h"
#include "TWakeEvent.h"

// Outcome of one read: the bytes that came (possibly none, when the total
// timeout ran out), or a wake-up by the event, with the bytes that had come
// by then (those already in the driver's queue included). A read that fails
// hands nothing over; the error's Received() says how many bytes came before
// the failure (they are in the buffer). A driver that answers EAGAIN while it
// reports input does not make a read return early: it waits out its
// timeouts as a read to which nothing came.
struct TReadResult {
    enum class Status { Completed, Woken };
    Status status = Status::Completed;
    std::size_t count = 0;
};

struct TWriteResult {
    enum class Status { Completed, Pending, TimedOut };
    Status status = Status::Completed;
};

// An open serial port. Every call that fails raises ESerialError with the
// system's error code. One thread may read while another writes.
class TSerialPort {
public:
    virtual ~TSerialPort() = default;

    virtual const std::string &Device() const = 0;
    virtual void GetCommState(TDeviceControlBlock &dcb) = 0;
    virtual void SetCommState(const TDeviceControlBlock &dcb) = 0;
    virtual void GetCommTimeouts(TCommTimeouts &timeouts) = 0;
    virtual void SetCommTimeouts(const TCommTimeouts &timeouts) = 0;
    // Input and output queue sizes in bytes.
    virtual void SetupComm(unsigned long inQueue, unsigned long outQueue) = 0;

    // Reads up to size bytes by the timeouts set, or until wake is set.
    virtual TReadResult Read(char *buffer, std::size_t size, const TWakeEvent &wake) = 0;
    // Starts a write: Completed when every byte went at once, Pending when
    // some wait for room.
    virtual TWriteResult Write(const char *data, std::size_t size) = 0;
    // Waits up to timeoutMs for a pending write: Completed or TimedOut.
    virtual TWriteResult WaitWrite(unsigned long timeoutMs) = 0;
    // Aborts a pending write and clears the output queue.
    virtual void PurgeOutput() = 0;
};
