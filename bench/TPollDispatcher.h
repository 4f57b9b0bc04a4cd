#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>

#include "TMainThreadDispatcher.h"

// A main-thread queue for a program that waits in poll(): Post wakes it
// through an eventfd, as the window's event loop is woken, so the main thread
// sleeps until a hand-over or another descriptor needs it - no polling slices.
class TPollDispatcher : public TMainThreadDispatcher {
public:
    TPollDispatcher();
    ~TPollDispatcher() override;
    TPollDispatcher(const TPollDispatcher &) = delete;
    TPollDispatcher &operator=(const TPollDispatcher &) = delete;

    void Post(std::function<void()> call) override;

    // Readable while calls are queued.
    int Fd() const { return fd_; }
    // Runs every call queued so far; returns how many ran.
    int RunPending();
    // Runs calls as they come until the duration has passed.
    void PumpFor(std::chrono::nanoseconds duration);

private:
    int fd_;
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};
