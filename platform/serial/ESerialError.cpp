/*
 * Builds serial errors whose message pairs the device name with the system's text for the error
 * code.
 */
#include "ESerialError.h"

#include <cerrno>
#include <cstring>

ESerialError ESerialError::For(int code, const std::string &device) {
    return ESerialError(code, AnsiString(device + ": " + std::strerror(code)));
}

ESerialError ESerialError::FromErrno(const std::string &device) { return For(errno, device); }
