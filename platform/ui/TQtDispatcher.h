#pragma once

#include <QObject>

#include "TMainThreadDispatcher.h"

// Runs the calls a worker hands over on the Qt event loop of the thread that
// created the dispatcher (the main thread), in the order they were posted.
class TQtDispatcher : public TMainThreadDispatcher {
public:
    TQtDispatcher() = default;
    void Post(std::function<void()> call) override;

private:
    // Lives in the creating thread; queued calls run where it lives.
    QObject receiver_;
};
