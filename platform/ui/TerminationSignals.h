#pragma once

#include <csignal>
#include <functional>
#include <iterator>
#include <memory>

class QSocketNotifier;

// While it lives, SIGTERM, SIGINT and SIGHUP no longer end the process at
// once: each is passed to the main thread's event loop, which calls
// onSignal with the signal's number, so the program can close as its user
// would and release what it holds (the serial port's exclusive mode outlives
// a killed process while another process keeps the line open). The previous
// handlers come back when it goes. One at a time per process.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void(int)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    static constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

    // Blocks the signals on the calling thread (and the threads it starts):
    // one that comes before a TerminationSignals watches stays pending and
    // is handled once one does. When it goes, the signals are blocked again.
    static void HoldUntilWatched();

private:
    static void Handler(int signal);
    void Drain();

    std::function<void(int)> onSignal_;
    int readFd_ = -1;
    int writeFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_[std::size(Handled)] = {};
    sigset_t previousMask_ = {};
};
