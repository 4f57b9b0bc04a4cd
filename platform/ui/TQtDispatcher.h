#pragma once

#include <QObject>
#include <deque>
#include <mutex>

#include "TMainThreadDispatcher.h"

// Runs the calls a worker hands over on the Qt event loop of the thread that
// created the dispatcher (the main thread), in the order they were posted.
//
// The calls wait in a queue of our own under a standard mutex; Qt only
// carries the wake-up. That keeps the hand-over visible to the thread
// sanitizer, which cannot see Qt's own locking, and keeps the order even if
// Qt were to merge wake-ups.
class TQtDispatcher : public TMainThreadDispatcher {
public:
    TQtDispatcher() = default;
    void Post(std::function<void()> call) override;

private:
    void RunPending();

    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    // Lives in the creating thread; queued wake-ups run where it lives.
    QObject receiver_;
};
