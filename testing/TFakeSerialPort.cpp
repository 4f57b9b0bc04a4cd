/*
 * Replays and records through the shared Script, each call under the script's mutex. Configuration
 * calls log their name first. Get calls copy state out before the scripted failure, while Set
 * calls fail before storing anything. Read takes queued entries in order, or else waits in 1 ms
 * steps for a new entry or the wake event. The test feeds it through QueueRead and QueueReadError.
 */
#include "TFakeSerialPort.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

// Notifies after the lock is released so the waiting reader can take the mutex at once.
void TFakeSerialPort::Script::QueueRead(std::string data) {
    {
        std::lock_guard lock(mutex);
        reads.push_back({std::move(data), 0});
    }
    readQueued.notify_all();
}

void TFakeSerialPort::Script::QueueReadError(int error) {
    {
        std::lock_guard lock(mutex);
        reads.push_back({std::string(), error});
    }
    readQueued.notify_all();
}

// Recorded in the Script, which the shared pointer keeps alive for the test after the port is
// gone.
TFakeSerialPort::~TFakeSerialPort() {
    std::lock_guard lock(script_->mutex);
    script_->closed = true;
    script_->calls.push_back("Close");
}

void TFakeSerialPort::GetCommState(TDeviceControlBlock &dcb) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("GetCommState");
    dcb = script_->dcb;
    FailWith(script_->getStateError);
}

void TFakeSerialPort::SetCommState(const TDeviceControlBlock &dcb) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("SetCommState");
    FailWith(script_->setStateError);
    script_->dcb = dcb;
}

void TFakeSerialPort::GetCommTimeouts(TCommTimeouts &timeouts) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("GetCommTimeouts");
    timeouts = script_->timeouts;
    FailWith(script_->getTimeoutsError);
}

void TFakeSerialPort::SetCommTimeouts(const TCommTimeouts &timeouts) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("SetCommTimeouts");
    FailWith(script_->setTimeoutsError);
    script_->timeouts = timeouts;
}

void TFakeSerialPort::SetupComm(unsigned long inQueue, unsigned long outQueue) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("SetupComm");
    FailWith(script_->setupError);
    script_->inQueue = inQueue;
    script_->outQueue = outQueue;
}

// Counts each call in readCalls, not in calls. A set wake event wins over queued data. An error
// entry throws after being removed, so the next read moves on. Data longer than size is cut and
// the rest dropped; for example, 10 queued bytes into a 4-byte buffer give 4. With
// readErrorForever nonzero, an empty queue throws at once.
TReadResult TFakeSerialPort::Read(char *buffer, std::size_t size, const TWakeEvent &wake) {
    std::unique_lock lock(script_->mutex);
    ++script_->readCalls;
    for (;;) {
        if (wake.IsSet()) return {TReadResult::Status::Woken, 0};
        if (script_->reads.empty()) FailWith(script_->readErrorForever);
        if (!script_->reads.empty()) {
            Script::Read next = std::move(script_->reads.front());
            script_->reads.pop_front();
            FailWith(next.error);
            const std::size_t count = std::min(size, next.data.size());
            std::memcpy(buffer, next.data.data(), count);
            return {TReadResult::Status::Completed, count};
        }
        // The wake-up event is an fd, not a condition: look at it often.
        script_->readQueued.wait_for(lock, std::chrono::milliseconds(1));
    }
}

TWriteResult TFakeSerialPort::Write(const char *data, std::size_t size) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("Write");
    FailWith(script_->writeError);
    // Only a write that completes at once lands in written; a pending one is not appended.
    if (script_->writeStart == TWriteResult::Status::Completed) script_->written.append(data, size);
    return {script_->writeStart};
}

TWriteResult TFakeSerialPort::WaitWrite(unsigned long timeoutMs) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("WaitWrite");
    // Logged before the scripted failure, so tests see the timeout even when the wait throws.
    script_->waitTimeouts.push_back(timeoutMs);
    FailWith(script_->waitError);
    return {script_->waitResult};
}

void TFakeSerialPort::PurgeOutput() {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("PurgeOutput");
    ++script_->purges;
}
