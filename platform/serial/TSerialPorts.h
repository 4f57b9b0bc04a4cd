#pragma once

#include <functional>
#include <memory>
#include <string>

#include "AnsiString.h"
#include "TSerialPort.h"

// Opens ports by their COMn names. COMn is /dev/ttyS(n-1) unless a device was
// assigned to the name (the command line's --port); tests can put an opener
// of their own in place of the real one.
class TSerialPorts {
public:
    using Opener = std::function<std::unique_ptr<TSerialPort>(const std::string &device)>;

    static std::string DeviceFor(const AnsiString &name);
    static void AssignDevice(const AnsiString &name, const std::string &device);
    static void ClearAssignments();

    // Raises ESerialError when the port cannot be had; a name that is no
    // port fails with ENOENT.
    static std::unique_ptr<TSerialPort> Open(const AnsiString &name);

    // Replaces the real opener while it lives.
    class ScopedOpener {
    public:
        explicit ScopedOpener(Opener opener);
        ~ScopedOpener();
        ScopedOpener(const ScopedOpener &) = delete;
        ScopedOpener &operator=(const ScopedOpener &) = delete;

    private:
        Opener previous_;
    };
};
