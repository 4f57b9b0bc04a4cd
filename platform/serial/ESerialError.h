#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "Exception.h"

// How every call of the serial layer fails: with the system's error code,
// and as the message what the code means for the device
// ("/dev/ttyS1: Permission denied"). errno is read and put into words here
// only; the component turns the code into its own fixed messages.
class ESerialError : public Exception {
public:
    ESerialError(int code, AnsiString message) : Exception(std::move(message)), code_(code) {}
    // The failure code stands for on device.
    static ESerialError For(int code, const std::string &device);
    // The failure errno holds now.
    static ESerialError FromErrno(const std::string &device);

    int Code() const { return code_; }
    // A read that failed after some bytes had come: how many are in the
    // caller's buffer.
    ESerialError &&WithReceived(std::size_t count) && {
        received_ = count;
        return std::move(*this);
    }
    std::size_t Received() const { return received_; }

private:
    int code_;
    std::size_t received_ = 0;
};
