/*
 * Queues calls from any thread for the thread that waits on the eventfd. Post appends under the
 * lock and adds one to the counter, which makes Fd readable. RunPending, or PumpFor through it,
 * then runs the queue.
 */
#include "TPollDispatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

TPollDispatcher::TPollDispatcher() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) throw std::runtime_error("eventfd failed");
}

TPollDispatcher::~TPollDispatcher() { close(fd_); }

void TPollDispatcher::Post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(call));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = write(fd_, &one, sizeof one);
}

int TPollDispatcher::RunPending() {
    std::uint64_t value = 0;
    // The counter is reset before the queue is taken. A Post that races the swap then either joins
    // this batch or leaves the fd readable again; in the other order, its wake-up could be lost.
    [[maybe_unused]] const auto n = read(fd_, &value, sizeof value);
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Calls run outside the lock, so they may Post; those calls run in the next round.
    for (auto &call : batch) call();
    return static_cast<int>(batch.size());
}

void TPollDispatcher::PumpFor(std::chrono::nanoseconds duration) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + duration;
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) break;
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now);
        const timespec wait{static_cast<time_t>(left.count() / 1000000000),
                            static_cast<long>(left.count() % 1000000000)};
        pollfd p{fd_, POLLIN, 0};
        const int ready = ppoll(&p, 1, &wait, nullptr);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) RunPending();
    }
    // A last round catches calls posted as the deadline passed.
    RunPending();
}
