/*
 * Wraps a non-blocking eventfd as a manual-reset event. Set adds 1 to its counter and Reset reads
 * the counter back to zero. The descriptor is readable exactly while the counter is non-zero,
 * which IsSet and Wait test with poll. Reset on an unset event returns at once.
 */
#include "TWakeEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "Deadline.h"
#include "ESerialError.h"
#include "SysUtils.h"

TWakeEvent::TWakeEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) throw ESerialError(errno, "CreateEvent Failed: " + IntToStr(errno));
}

TWakeEvent::~TWakeEvent() { close(fd_); }

void TWakeEvent::Set() {
    // The counter only needs to be non-zero; a full counter is still set.
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = write(fd_, &one, sizeof one);
}

void TWakeEvent::Reset() {
    std::uint64_t value;
    [[maybe_unused]] auto n = read(fd_, &value, sizeof value);
}

bool TWakeEvent::Wait(unsigned long timeoutMs) const {
    const Deadline end = Deadline::In(std::chrono::milliseconds(timeoutMs));
    for (;;) {
        const int left = end.LeftMs();
        pollfd p{fd_, POLLIN, 0};
        const int ready = poll(&p, 1, left);
        if (ready > 0) return (p.revents & POLLIN) != 0;
        if (ready < 0 && errno != EINTR) return false;
        // A poll timeout that ends before the deadline loops again, and EINTR loops too.
        if (ready == 0 && (left == 0 || end.Passed())) return false;
    }
}

bool TWakeEvent::IsSet() const {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}
