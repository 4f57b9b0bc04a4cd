#include "TQtDispatcher.h"

#include <QMetaObject>

void TQtDispatcher::Post(std::function<void()> call) {
    QMetaObject::invokeMethod(&receiver_, std::move(call), Qt::QueuedConnection);
}
