#pragma once

#include <QEvent>
#include <QObject>
#include <deque>
#include <mutex>

#include "TMainThreadDispatcher.h"

// Runs the calls a worker hands over on the Qt event loop of the thread that
// created the dispatcher (the main thread), in the order they were posted.
//
// The calls wait in a queue of our own under a standard mutex; Qt only
// carries a bare wake-up event. The thread sanitizer cannot see Qt's own
// locking, so nothing the worker writes may reach the main thread through
// Qt alone: the wake-up is made before the queue's mutex is released, and
// the main thread takes that mutex before it looks at the wake-up.
class TQtDispatcher : public TMainThreadDispatcher, private QObject {
public:
    // Call on the main thread.
    TQtDispatcher();
    void Post(std::function<void()> call) override;

private:
    bool event(QEvent *event) override;
    void RunPending();

    const QEvent::Type wakeUp_;
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};
