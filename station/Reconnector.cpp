#include "Reconnector.h"

#include <QTimer>

Reconnector::Reconnector(TForm1 *form)
    : form_(form),
      name_(form->Events.PortNow().name.str()),
      waiter_([this] { return name_; }, [this] { return TryOpen(); }, this) {
    using Port = MeasurementEvents::Port;
    connections_.push_back(form_->Events.port.Connect([this](const Port &port) {
        name_ = port.name.str();
        // Told from inside the reader's hand-over: the port is opened again
        // only once the reader has ended.
        if (port.state == Port::State::Failed) QTimer::singleShot(0, this, [this] { StartWaiting(); });
    }));
    // Closing the window while waiting ends the wait at once.
    connections_.push_back(form_->Events.closed.Connect([this](const MeasurementEvents::Closed &) {
        waiter_.Stop();
        form_ = nullptr;
        connections_.clear();
    }));
    if (form_->Events.PortNow().state != Port::State::Connected) StartWaiting();
}

Reconnector::~Reconnector() = default;

void Reconnector::StartWaiting() {
    if (!form_ || waiter_.Waiting()) return;
    form_->SetWaiting(true);
    waiter_.Start();
}

bool Reconnector::TryOpen() {
    if (!form_) return true;
    if (!form_->ReopenPort()) return false;
    form_->SetWaiting(false);
    return true;
}

void Reconnector::Reopen() {
    if (!form_) return;
    waiter_.Stop();
    if (TryOpen()) return;
    StartWaiting();
}
