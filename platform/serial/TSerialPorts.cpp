/*
 * Resolves COMn port names to device paths and opens them through a replaceable opener. The
 * name-to-device assignments and the opener are globals guarded by one mutex. Open copies the
 * opener under that mutex and calls the copy without it. ScopedOpener saves the current opener and
 * restores it when destroyed, so nested scopes unwind back to the outer one.
 */
#include "TSerialPorts.h"

#include <cerrno>
#include <map>
#include <mutex>

#include "TPosixSerialPort.h"

namespace {
std::mutex mutex;
std::map<std::string, std::string> assigned;
TSerialPorts::Opener opener;

bool ParseComNumber(const std::string &name, unsigned long &n) {
    if (name.size() <= 3 || name.compare(0, 3, "COM") != 0) return false;
    n = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        // Checking the bound before each digit keeps n at most 1000000009, so it cannot wrap.
        // "COM" and "COM0" fail, and "COM007" gives 7.
        if (name[i] < '0' || name[i] > '9' || n > 100000000UL) return false;
        n = n * 10 + static_cast<unsigned long>(name[i] - '0');
    }
    return n >= 1;
}
}  // namespace

std::string TSerialPorts::DeviceFor(const AnsiString &name) {
    {
        std::lock_guard lock(mutex);
        if (auto it = assigned.find(name.str()); it != assigned.end()) return it->second;
    }
    unsigned long n;
    if (!ParseComNumber(name.str(), n)) return {};
    // "COM1" maps to /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(n - 1);
}

void TSerialPorts::AssignDevice(const AnsiString &name, const std::string &device) {
    std::lock_guard lock(mutex);
    assigned[name.str()] = device;
}

void TSerialPorts::ClearAssignments() {
    std::lock_guard lock(mutex);
    assigned.clear();
}

std::unique_ptr<TSerialPort> TSerialPorts::Open(const AnsiString &name) {
    const std::string device = DeviceFor(name);
    if (device.empty()) throw ESerialError(ENOENT, name + ": no such port");
    Opener custom;
    {
        std::lock_guard lock(mutex);
        custom = opener;
    }
    if (custom) return custom(device);
    return TPosixSerialPort::Open(device);
}

TSerialPorts::ScopedOpener::ScopedOpener(Opener replacement) {
    std::lock_guard lock(mutex);
    previous_ = std::move(opener);
    opener = std::move(replacement);
}

TSerialPorts::ScopedOpener::~ScopedOpener() {
    std::lock_guard lock(mutex);
    opener = std::move(previous_);
}
