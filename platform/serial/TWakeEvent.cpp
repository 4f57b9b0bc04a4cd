#include "TWakeEvent.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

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

bool TWakeEvent::IsSet() const {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}
