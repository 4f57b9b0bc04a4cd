#include "TPosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "Deadline.h"
#include "TTermiosLineSettings.h"

namespace {
using Clock = Deadline::Clock;

// ppoll's limit for a deadline: null for never.
const timespec *Timeout(const Deadline &deadline, Clock::time_point now, timespec &wait) {
    if (deadline.IsNever()) return nullptr;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.Left(now)).count();
    wait = timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    return &wait;
}
}  // namespace

std::unique_ptr<TPosixSerialPort> TPosixSerialPort::Open(const std::string &device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw ESerialError::FromErrno(device);
    auto refuse = [&](int code) {
        ::close(fd);
        throw ESerialError::For(code, device);
    };
    if (!isatty(fd)) refuse(ENOTTY);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) refuse(errno == EWOULDBLOCK ? EBUSY : errno);
    if (ioctl(fd, TIOCEXCL) != 0) refuse(errno);
    return std::unique_ptr<TPosixSerialPort>(new TPosixSerialPort(fd, device));
}

TPosixSerialPort::~TPosixSerialPort() {
    // Leave the line open to others again: exclusive mode outlives our fd
    // while anybody else holds the device.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

void TPosixSerialPort::GetCommState(TDeviceControlBlock &dcb) {
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) Fail(errno);
    dcb.BaudRate = TTermiosLineSettings::BaudOf(cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
        case CS5: dcb.ByteSize = 5; break;
        case CS6: dcb.ByteSize = 6; break;
        case CS7: dcb.ByteSize = 7; break;
        default: dcb.ByteSize = 8; break;
    }
    if (!(tio.c_cflag & PARENB)) dcb.Parity = 0;
    else if (tio.c_cflag & CMSPAR) dcb.Parity = (tio.c_cflag & PARODD) ? 3 : 4;
    else dcb.Parity = (tio.c_cflag & PARODD) ? 1 : 2;
    dcb.StopBits = (tio.c_cflag & CSTOPB) ? (dcb.ByteSize == 5 ? 1 : 2) : 0;
}

void TPosixSerialPort::SetCommState(const TDeviceControlBlock &dcb) {
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) Fail(errno);
    if (const int err = TTermiosLineSettings::Apply(tio, dcb)) Fail(err);
    const int setError = tcsetattr(fd_, TCSANOW, &tio) == 0 ? 0 : errno;
    if (setError != 0 && setError != EINVAL) Fail(setError);
    // Drivers take what they can: tcsetattr succeeds when any one change
    // took, and fails with EINVAL when none did (a pseudo-terminal, which
    // always keeps 8 bits without parity, asked for the same again). The
    // speed decides: a driver that did not take ours has refused the line.
    termios now{};
    if (tcgetattr(fd_, &now) != 0) Fail(errno);
    if (cfgetospeed(&now) != cfgetospeed(&tio) || cfgetispeed(&now) != cfgetispeed(&tio)) Fail(EINVAL);
}

void TPosixSerialPort::GetCommTimeouts(TCommTimeouts &timeouts) { timeouts = timeouts_; }

void TPosixSerialPort::SetCommTimeouts(const TCommTimeouts &timeouts) { timeouts_ = timeouts; }

void TPosixSerialPort::SetupComm(unsigned long inQueue, unsigned long outQueue) {
    if (inQueue == 0 || outQueue == 0 || inQueue > kMaxQueue || outQueue > kMaxQueue) Fail(EINVAL);
}

TReadResult TPosixSerialPort::Read(char *buffer, std::size_t size, const TWakeEvent &wake) {
    const TCommTimeouts t = timeouts_;
    const auto start = Clock::now();
    Deadline total;
    if (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0)
        total = Deadline::After(
            start, std::chrono::milliseconds(t.ReadTotalTimeoutMultiplier * size + t.ReadTotalTimeoutConstant));

    std::size_t count = 0;
    Clock::time_point lastByte{};
    // A driver that reports input and then has none to give (EAGAIN) would
    // wake us at once again: the rest of this read waits as if nothing came.
    bool refused = false;
    for (;;) {
        Deadline deadline = total;
        if (count > 0 && t.ReadIntervalTimeout != 0)
            deadline = deadline.Earlier(Deadline::After(lastByte, std::chrono::milliseconds(t.ReadIntervalTimeout)));
        const auto now = Clock::now();
        if (refused && deadline.IsNever()) deadline = Deadline::After(now, std::chrono::seconds(1));
        if (deadline.Passed(now)) return {TReadResult::Status::Completed, count};

        pollfd fds[2] = {{wake.Fd(), POLLIN, 0}, {fd_, POLLIN, 0}};
        timespec wait{};
        const int ready = ppoll(fds, refused ? 1 : 2, Timeout(deadline, now, wait), nullptr);
        if (ready < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        if (fds[0].revents & POLLIN) {
            // Stopped: what has arrived by now is kept, so the last reading
            // before a close is not lost.
            if (!refused) {
                const ssize_t n = ::read(fd_, buffer + count, size - count);
                if (n > 0) count += static_cast<std::size_t>(n);
            }
            return {TReadResult::Status::Woken, count};
        }
        if (ready == 0 || refused) continue;

        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(fd_, buffer + count, size - count);
            if (n > 0) {
                count += static_cast<std::size_t>(n);
                lastByte = Clock::now();
                if (count == size) return {TReadResult::Status::Completed, count};
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                refused = true;
                continue;
            }
            if (n < 0 && errno != EIO) Fail(errno);
            // End of file or EIO: the line hung up.
        } else if (!(fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            continue;
        }
        // The line hung up: the read fails; what came before it is in the
        // buffer and Received() says how much.
        throw ESerialError::For((fds[1].revents & POLLNVAL) ? EBADF : EIO, device_).WithReceived(count);
    }
}

TWriteResult TPosixSerialPort::Write(const char *data, std::size_t size) {
    std::lock_guard lock(writeMutex_);
    unwritten_.clear();
    if (size == 0) return {TWriteResult::Status::Completed};
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
        if (errno != EAGAIN) Fail(errno);
        unwritten_.assign(data, size);
        return {TWriteResult::Status::Pending};
    }
    if (static_cast<std::size_t>(n) == size) return {TWriteResult::Status::Completed};
    unwritten_.assign(data + n, size - static_cast<std::size_t>(n));
    return {TWriteResult::Status::Pending};
}

TWriteResult TPosixSerialPort::WaitWrite(unsigned long timeoutMs) {
    std::lock_guard lock(writeMutex_);
    const Deadline deadline = Deadline::In(std::chrono::milliseconds(timeoutMs));
    while (!unwritten_.empty()) {
        const auto now = Clock::now();
        if (deadline.Passed(now)) return {TWriteResult::Status::TimedOut};
        pollfd p{fd_, POLLOUT, 0};
        timespec wait{};
        const int ready = ppoll(&p, 1, Timeout(deadline, now, wait), nullptr);
        if (ready < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        if (ready == 0) continue;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) Fail(EIO);
        const ssize_t n = ::write(fd_, unwritten_.data(), unwritten_.size());
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            Fail(errno);
        }
        unwritten_.erase(0, static_cast<std::size_t>(n));
    }
    return {TWriteResult::Status::Completed};
}

void TPosixSerialPort::PurgeOutput() {
    std::lock_guard lock(writeMutex_);
    unwritten_.clear();
    tcflush(fd_, TCOFLUSH);
}
