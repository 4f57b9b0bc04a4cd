/*
 * Queues calls under a mutex and wakes the creating thread with a registered event type. That
 * thread's event handler runs the queue in order.
 */
#include "TQtDispatcher.h"

#include <QCoreApplication>

TQtDispatcher::TQtDispatcher() : wakeUp_(static_cast<QEvent::Type>(QEvent::registerEventType())) {}

void TQtDispatcher::Post(std::function<void()> call) {
    auto *wake = new QEvent(wakeUp_);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(call));
    }
    QCoreApplication::postEvent(this, wake);  // Qt owns it from here
}

bool TQtDispatcher::event(QEvent *event) {
    // Orders this thread after the worker that made the event.
    { std::lock_guard lock(mutex_); }
    if (event->type() != wakeUp_) return QObject::event(event);
    RunPending();
    return true;
}

void TQtDispatcher::RunPending() {
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex_);
            // An empty queue is normal here, because an earlier wake-up's run may already have
            // taken this call.
            if (queue_.empty()) return;
            call = std::move(queue_.front());
            queue_.pop_front();
        }
        // The call runs outside the lock, so it may post further calls.
        call();
    }
}
