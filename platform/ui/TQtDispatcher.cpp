#include "TQtDispatcher.h"

#include <QMetaObject>

void TQtDispatcher::Post(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(call));
    }
    QMetaObject::invokeMethod(&receiver_, [this] { RunPending(); }, Qt::QueuedConnection);
}

void TQtDispatcher::RunPending() {
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return;
            call = std::move(queue_.front());
            queue_.pop_front();
        }
        call();
    }
}
