#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "TSerialPort.h"

// The real port with clocks on it, put in place through
// TSerialPorts::ScopedOpener: notes when each read returns and how long
// releasing the port takes, so the benchmark can say where a delivery's or a
// stop's time goes. Adds one clock read per read; changes nothing else.
class TTimedSerialPort : public TSerialPort {
public:
    struct TClocks {
        std::atomic<std::int64_t> readReturnedNs{0};  // the last read's return
        std::atomic<std::int64_t> wokenNs{0};         // the last read that a stop ended
        std::atomic<std::int64_t> releaseStartNs{0};
        std::atomic<std::int64_t> releaseEndNs{0};
    };

    TTimedSerialPort(std::unique_ptr<TSerialPort> inner, TClocks &clocks) : inner_(std::move(inner)), clocks_(clocks) {}
    ~TTimedSerialPort() override;

    const std::string &Device() const override { return inner_->Device(); }
    void GetCommState(TDeviceControlBlock &dcb) override { inner_->GetCommState(dcb); }
    void SetCommState(const TDeviceControlBlock &dcb) override { inner_->SetCommState(dcb); }
    void GetCommTimeouts(TCommTimeouts &timeouts) override { inner_->GetCommTimeouts(timeouts); }
    void SetCommTimeouts(const TCommTimeouts &timeouts) override { inner_->SetCommTimeouts(timeouts); }
    void SetupComm(unsigned long inQueue, unsigned long outQueue) override { inner_->SetupComm(inQueue, outQueue); }
    TReadResult Read(char *buffer, std::size_t size, const TWakeEvent &wake) override;
    TWriteResult Write(const char *data, std::size_t size) override { return inner_->Write(data, size); }
    TWriteResult WaitWrite(unsigned long timeoutMs) override { return inner_->WaitWrite(timeoutMs); }
    void PurgeOutput() override { inner_->PurgeOutput(); }

private:
    std::unique_ptr<TSerialPort> inner_;
    TClocks &clocks_;
};
