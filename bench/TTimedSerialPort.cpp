/*
 * Times the wrapped port: each read stamps its return, a woken read also stamps its wake, and the
 * destructor stamps either side of releasing the inner port.
 */
#include "TTimedSerialPort.h"

#include "MonotonicNs.h"

TTimedSerialPort::~TTimedSerialPort() {
    clocks_.releaseStartNs = MonotonicNs();
    inner_.reset();
    clocks_.releaseEndNs = MonotonicNs();
}

TReadResult TTimedSerialPort::Read(char *buffer, std::size_t size, const TWakeEvent &wake) {
    const TReadResult r = inner_->Read(buffer, size, wake);
    const std::int64_t now = MonotonicNs();
    clocks_.readReturnedNs = now;
    if (r.status == TReadResult::Status::Woken) clocks_.wokenNs = now;
    return r;
}
