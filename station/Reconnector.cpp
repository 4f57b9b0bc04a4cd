#include "Reconnector.h"

#include <QTimer>

#include "SysUtils.h"
#include "TSerialPorts.h"

Reconnector::Reconnector(TForm1 *form)
    : form_(form),
      readerError_(form->ComThread1->OnReaderError),
      destroy_(form->OnDestroy),
      waiter_([this] { return TSerialPorts::DeviceFor("COM" + IntToStr(form_->ComThread1->Port())); },
              [this] { return TryOpen(); }, this) {
    form_->ComThread1->OnReaderError = [this](TObject *sender) {
        if (readerError_) readerError_(sender);
        // Told from inside the reader's hand-over: the port is opened again
        // only once the reader has ended.
        QTimer::singleShot(0, this, [this] { StartWaiting(); });
    };
    // Closing the window while waiting ends the wait at once.
    form_->OnDestroy = [this](TObject *sender) {
        waiter_.Stop();
        TForm1 *closing = form_;
        form_ = nullptr;
        closing->ComThread1->OnReaderError = readerError_;
        if (destroy_) destroy_(sender);
    };
    if (!form_->ComThread1->Connected()) StartWaiting();
}

Reconnector::~Reconnector() {
    if (!form_) return;
    form_->ComThread1->OnReaderError = readerError_;
    form_->OnDestroy = destroy_;
}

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
