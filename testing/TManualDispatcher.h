#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "TMainThreadDispatcher.h"

// A main-thread queue that the owning thread pumps by hand: for programs and
// tests without a window.
class TManualDispatcher : public TMainThreadDispatcher {
public:
    void Post(std::function<void()> call) override;

    // Runs every call queued so far; returns how many ran.
    int ProcessPending();
    // Pumps until pred() holds or the timeout passes; returns pred().
    bool PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout);
    // Pumps for the whole duration.
    void PumpFor(std::chrono::milliseconds duration);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};
