#include "TFakeSerialPort.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

void TFakeSerialPort::Script::QueueRead(std::string data) {
    {
        std::lock_guard lock(mutex);
        reads.push_back({TReadResult::Status::Completed, data.size(), 0});
        readData.push_back(std::move(data));
    }
    readQueued.notify_all();
}

void TFakeSerialPort::Script::QueueReadError(int error) {
    {
        std::lock_guard lock(mutex);
        reads.push_back({TReadResult::Status::Failed, 0, error});
        readData.emplace_back();
    }
    readQueued.notify_all();
}

TFakeSerialPort::~TFakeSerialPort() {
    std::lock_guard lock(script_->mutex);
    script_->closed = true;
    script_->calls.push_back("Close");
}

int TFakeSerialPort::GetCommState(TDeviceControlBlock &dcb) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("GetCommState");
    dcb = script_->dcb;
    return script_->getStateError;
}

int TFakeSerialPort::SetCommState(const TDeviceControlBlock &dcb) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("SetCommState");
    if (script_->setStateError) return script_->setStateError;
    script_->dcb = dcb;
    return 0;
}

int TFakeSerialPort::GetCommTimeouts(TCommTimeouts &timeouts) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("GetCommTimeouts");
    timeouts = script_->timeouts;
    return script_->getTimeoutsError;
}

int TFakeSerialPort::SetCommTimeouts(const TCommTimeouts &timeouts) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("SetCommTimeouts");
    if (script_->setTimeoutsError) return script_->setTimeoutsError;
    script_->timeouts = timeouts;
    return 0;
}

int TFakeSerialPort::SetupComm(unsigned long inQueue, unsigned long outQueue) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("SetupComm");
    if (script_->setupError) return script_->setupError;
    script_->inQueue = inQueue;
    script_->outQueue = outQueue;
    return 0;
}

TReadResult TFakeSerialPort::Read(char *buffer, std::size_t size, const TWakeEvent &wake) {
    std::unique_lock lock(script_->mutex);
    for (;;) {
        if (wake.IsSet()) return {TReadResult::Status::Woken, 0, 0};
        if (!script_->reads.empty()) {
            TReadResult r = script_->reads.front();
            std::string data = std::move(script_->readData.front());
            script_->reads.pop_front();
            script_->readData.pop_front();
            if (r.status == TReadResult::Status::Completed) {
                r.count = std::min(size, data.size());
                std::memcpy(buffer, data.data(), r.count);
            }
            return r;
        }
        // The wake-up event is an fd, not a condition: look at it often.
        script_->readQueued.wait_for(lock, std::chrono::milliseconds(1));
    }
}

TWriteResult TFakeSerialPort::Write(const char *data, std::size_t size) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("Write");
    if (script_->writeStart == TWriteResult::Status::Completed) script_->written.append(data, size);
    return {script_->writeStart, script_->writeStart == TWriteResult::Status::Failed ? script_->writeError : 0};
}

TWriteResult TFakeSerialPort::WaitWrite(unsigned long timeoutMs) {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("WaitWrite");
    script_->waitTimeouts.push_back(timeoutMs);
    return {script_->waitResult, script_->waitResult == TWriteResult::Status::Failed ? script_->writeError : 0};
}

void TFakeSerialPort::PurgeOutput() {
    std::lock_guard lock(script_->mutex);
    script_->calls.push_back("PurgeOutput");
    ++script_->purges;
}
