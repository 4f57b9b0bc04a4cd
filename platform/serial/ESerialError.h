#pragma once

#include <string>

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

private:
    int code_;
};
