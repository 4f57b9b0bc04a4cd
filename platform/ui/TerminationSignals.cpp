#include "TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {
// The write end of the pipe the handler writes to: a signal may come on any
// thread, and only async-signal-safe calls may run in its handler.
std::atomic<int> signalPipe{-1};
}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    if (signalPipe.load() >= 0) throw std::logic_error("signals are already taken by another TerminationSignals");
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("cannot watch for signals: ") + std::strerror(errno));
    readFd_ = fds[0];
    writeFd_ = fds[1];
    notifier_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
    signalPipe.store(writeFd_);

    struct sigaction action = {};
    action.sa_handler = &TerminationSignals::Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Handled); ++i) sigaction(Handled[i], &action, &previous_[i]);
    // A signal held since the start is handled now.
    sigset_t handled;
    sigemptyset(&handled);
    for (int signal : Handled) sigaddset(&handled, signal);
    pthread_sigmask(SIG_UNBLOCK, &handled, &previousMask_);
}

void TerminationSignals::HoldUntilWatched() {
    sigset_t handled;
    sigemptyset(&handled);
    for (int signal : Handled) sigaddset(&handled, signal);
    pthread_sigmask(SIG_BLOCK, &handled, nullptr);
}

TerminationSignals::~TerminationSignals() {
    // Held again as before, if they were: a signal after the run waits.
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    for (std::size_t i = 0; i < std::size(Handled); ++i) sigaction(Handled[i], &previous_[i], nullptr);
    signalPipe.store(-1);
    notifier_.reset();
    close(writeFd_);
    close(readFd_);
}

void TerminationSignals::Handler(int signal) {
    const int saved = errno;
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const auto number = static_cast<unsigned char>(signal);
        // A full pipe already holds a signal that will be seen.
        [[maybe_unused]] const ssize_t written = write(fd, &number, 1);
    }
    errno = saved;
}

void TerminationSignals::Drain() {
    unsigned char numbers[16];
    ssize_t n;
    while ((n = read(readFd_, numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < n; ++i) onSignal_(numbers[i]);
}
