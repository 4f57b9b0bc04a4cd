#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TSerialPort.h"

// A scriptable port for what a real line cannot be made to do: a driver that
// refuses a configuration step, a write that stays pending, a read error.
// The script and the record of what the port saw live in a Script shared
// with the test, so they can be read after the port is gone.
class TFakeSerialPort : public TSerialPort {
public:
    struct Script {
        // Error code each configuration step fails with; 0 succeeds.
        int getStateError = 0, setStateError = 0, getTimeoutsError = 0, setTimeoutsError = 0, setupError = 0;

        // How writes behave: a write fails at once with writeError, or
        // starts as writeStart (Completed or Pending); the wait for a pending
        // one fails with waitError, or ends as waitResult.
        TWriteResult::Status writeStart = TWriteResult::Status::Completed;
        TWriteResult::Status waitResult = TWriteResult::Status::Completed;
        int writeError = 0, waitError = 0;

        // Reads hand out these in order, data or a failure with the error
        // code; once empty a read waits for the wake-up event.
        struct Read {
            std::string data;
            int error = 0;
        };
        std::deque<Read> reads;
        // Once the reads are used up, every read fails with this code at
        // once (a driver that answers EAGAIN for ever); 0: reads wait.
        int readErrorForever = 0;
        // Reads started, so a test can count the reader's wake-ups.
        int readCalls = 0;

        // What the port saw.
        bool closed = false;
        TDeviceControlBlock dcb;
        TCommTimeouts timeouts;
        unsigned long inQueue = 0, outQueue = 0;
        std::string written;
        std::vector<unsigned long> waitTimeouts;
        int purges = 0;
        std::vector<std::string> calls;

        std::mutex mutex;
        std::condition_variable readQueued;
        void QueueRead(std::string data);
        void QueueReadError(int error);
    };

    explicit TFakeSerialPort(std::shared_ptr<Script> script, std::string device = "fake")
        : script_(std::move(script)), device_(std::move(device)) {}
    ~TFakeSerialPort() override;

    const std::string &Device() const override { return device_; }
    void GetCommState(TDeviceControlBlock &dcb) override;
    void SetCommState(const TDeviceControlBlock &dcb) override;
    void GetCommTimeouts(TCommTimeouts &timeouts) override;
    void SetCommTimeouts(const TCommTimeouts &timeouts) override;
    void SetupComm(unsigned long inQueue, unsigned long outQueue) override;
    TReadResult Read(char *buffer, std::size_t size, const TWakeEvent &wake) override;
    TWriteResult Write(const char *data, std::size_t size) override;
    TWriteResult WaitWrite(unsigned long timeoutMs) override;
    void PurgeOutput() override;

private:
    // Fails as the system would with the code, unless it is 0.
    void FailWith(int code) const {
        if (code) throw ESerialError::For(code, device_);
    }

    std::shared_ptr<Script> script_;
    std::string device_;
};
