/*
 * Queues posted calls and runs them only when the test pumps, on the pumping thread.
 */
#include "TManualDispatcher.h"

void TManualDispatcher::Post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(call));
    }
    posted_.notify_all();
}

// Swaps the queue out under the lock and runs the batch unlocked, so calls may post more work,
// which waits for the next round. Returns how many ran.
int TManualDispatcher::ProcessPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    for (auto &call : batch) call();
    return static_cast<int>(batch.size());
}

// Runs pending calls and checks pred, waiting at most 5 ms between rounds, or less when something
// is posted. At the deadline it drains once more and returns pred's last answer.
bool TManualDispatcher::PumpUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        ProcessPending();
        if (pred()) return true;
        std::unique_lock lock(mutex_);
        if (!posted_.wait_until(lock,
                                std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)),
                                [&] { return !queue_.empty(); }) &&
            std::chrono::steady_clock::now() >= deadline) {
            lock.unlock();
            ProcessPending();
            return pred();
        }
    }
}

void TManualDispatcher::PumpFor(std::chrono::milliseconds duration) {
    // A predicate that never holds keeps it pumping for the whole duration.
    PumpUntil([] { return false; }, duration);
}
