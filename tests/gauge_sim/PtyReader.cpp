/*
 * Wraps one non-blocking descriptor on a device path for tests. It offers a read bounded by a
 * deadline, a drain of whatever is ready, a readiness probe, and a write that retries until every
 * byte is taken. The calls share only the descriptor, which the constructor opens and the
 * destructor closes.
 */
#include "PtyReader.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <unistd.h>

// O_NONBLOCK makes an empty read fail with EAGAIN instead of blocking, O_NOCTTY keeps the device
// from becoming the controlling terminal, and O_CLOEXEC keeps it out of spawned children.
PtyReader::PtyReader(const std::string &path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "open " + path);
}

PtyReader::~PtyReader() { close(fd_); }

std::string PtyReader::ReadExactly(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string data;
    while (data.size() < count) {
        // Rounding up keeps a remaining 0.4 ms as 1 ms; truncating would give 0 and end the loop
        // with time still left.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{fd_, POLLIN, 0};
        // A timeout or an interrupted poll just loops again; the deadline check above ends the
        // loop.
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        // Asks only for the bytes still missing, so nothing past count is consumed: with count 10
        // and 4 held, at most 6 are read.
        const ssize_t n = read(fd_, buffer, std::min(sizeof buffer, count - data.size()));
        if (n > 0) data.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR)) break;  // hung up
    }
    return data;
}

std::string PtyReader::ReadAvailable(std::chrono::milliseconds wait) {
    std::string data;
    if (!(WaitReadable(wait) & POLLIN)) return data;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd_, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<std::size_t>(n));
    return data;
}

short PtyReader::WaitReadable(std::chrono::milliseconds timeout) {
    pollfd pfd{fd_, POLLIN, 0};
    return poll(&pfd, 1, static_cast<int>(timeout.count())) > 0 ? pfd.revents : 0;
}

void PtyReader::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (errno == EAGAIN) {
            pollfd pfd{fd_, POLLOUT, 0};
            poll(&pfd, 1, 100);
        } else if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "write");
        }
    }
}
