#pragma once

#include <functional>

// How a worker reaches the main thread: Post queues a call that the main
// thread's event loop runs later, in order. The window supplies one on its
// event loop; tests pump a TManualDispatcher.
class TMainThreadDispatcher {
public:
    virtual ~TMainThreadDispatcher() = default;
    virtual void Post(std::function<void()> call) = 0;

    // The dispatcher TThread::Synchronize posts to; none until one is set.
    static TMainThreadDispatcher *Current();
    static void SetCurrent(TMainThreadDispatcher *dispatcher);
};
