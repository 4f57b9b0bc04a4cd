#include "NonBlockingOutput.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>

NonBlockingOutput::NonBlockingOutput(int fd, std::size_t limit) : fd_(fd), limit_(limit) {
    struct stat st {};
    if (fstat(fd_, &st) != 0) return;
    if (S_ISSOCK(st.st_mode)) {
        socket_ = true;  // send() takes MSG_DONTWAIT
    } else if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        // A description of our own, so O_NONBLOCK never reaches the shell or
        // the other programs that share the pipe or terminal.
        const std::string path = "/proc/self/fd/" + std::to_string(fd_);
        own_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }
    // A regular file never keeps a write waiting for a reader.
}

NonBlockingOutput::~NonBlockingOutput() {
    onBroken_ = nullptr;  // nobody is left to tell
    Flush(2000);
    notifier_.reset();
    if (own_ >= 0) close(own_);
}

long NonBlockingOutput::WriteSome(const char *data, std::size_t size) {
    for (;;) {
        ssize_t n;
        if (socket_) n = send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        else if (own_ >= 0) n = write(own_, data, size);
        else {
            // Without a description of our own: only what poll says fits.
            pollfd p{fd_, POLLOUT, 0};
            if (poll(&p, 1, 0) == 0) return 0;
            n = write(fd_, data, size);
        }
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

void NonBlockingOutput::Write(const std::string &text) {
    if (broken_) {
        ++dropped_;
        return;
    }
    if (queue_.size() + text.size() > limit_) {
        ++dropped_;
        ++droppedUnsaid_;
        Watch();
        return;
    }
    queue_ += text;
    Drain();
}

void NonBlockingOutput::Drain() {
    for (;;) {
        while (!queue_.empty()) {
            const long n = WriteSome(queue_.data(), queue_.size());
            if (n < 0) {
                Broke();
                return;
            }
            if (n == 0) {
                Watch();
                return;
            }
            queue_.erase(0, static_cast<std::size_t>(n));
        }
        // Everything waiting went out: now the count of what was dropped.
        if (droppedUnsaid_ == 0 || !droppedWords_) break;
        queue_ = droppedWords_(droppedUnsaid_);
        droppedUnsaid_ = 0;
    }
    if (notifier_) notifier_->setEnabled(false);
}

void NonBlockingOutput::Watch() {
    if (broken_) return;
    if (!notifier_) {
        notifier_ = std::make_unique<QSocketNotifier>(own_ >= 0 ? own_ : fd_, QSocketNotifier::Write);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
    }
    notifier_->setEnabled(true);
}

void NonBlockingOutput::Broke() {
    broken_ = true;
    queue_.clear();
    if (notifier_) notifier_->setEnabled(false);
    if (!onBroken_) return;
    // Told from the loop, never from inside the writer's caller.
    QTimer::singleShot(0, [broken = onBroken_] { broken(); });
}

void NonBlockingOutput::Flush(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!broken_ && (!queue_.empty() || (droppedUnsaid_ > 0 && droppedWords_))) {
        const long left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return;
        pollfd p{own_ >= 0 ? own_ : fd_, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return;
        const bool hadQueue = !queue_.empty();
        Drain();
        if (!hadQueue && queue_.empty()) return;
    }
}
