#pragma once

#include <termios.h>

#include <memory>
#include <mutex>
#include <string>

#include "TSerialPort.h"

// A serial device on termios. Opened non-blocking and exclusively: TIOCEXCL
// keeps other users out, and a non-blocking flock keeps out root and a second
// open in this process, which TIOCEXCL lets through.
class TPosixSerialPort : public TSerialPort {
public:
    // Raises ESerialError when the device cannot be had.
    static std::unique_ptr<TPosixSerialPort> Open(const std::string &device);
    ~TPosixSerialPort() override;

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

    // The n_tty line discipline buffers this much input; larger queues cannot
    // be honoured.
    static constexpr unsigned long kMaxQueue = 4096;

    int Fd() const { return fd_; }

private:
    TPosixSerialPort(int fd, std::string device) : fd_(fd), device_(std::move(device)) {}
    [[noreturn]] void Fail(int code) const { throw ESerialError::For(code, device_); }

    int fd_;
    std::string device_;
    TCommTimeouts timeouts_;

    std::mutex writeMutex_;
    std::string unwritten_;
};
