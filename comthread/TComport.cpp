#include "TComport.h"

#include "SysUtils.h"

namespace ComThread {

TComport::TComport(TSerialPort *APortHandle, unsigned long APacketSize, TOverlapped *AReadOverlapped,
                   const TPacketEvent &APacketEvent, TErrorEvent AErrorEvent)
    : TThread(true),
      OnPacket(APacketEvent),
      ReceiveBuffer(new char[APacketSize + 1]),
      ReadSize(APacketSize),
      PortHandle(APortHandle),
      ReadOverlapped(AReadOverlapped),
      OnError(std::move(AErrorEvent)) {
    Start();
}

TComport::~TComport() {
    // The thread must be gone before the members it uses.
    if (!Finished()) {
        Terminate();
        ReadOverlapped->hEvent->Set();
    }
    WaitFor();
}

AnsiString TComport::EndError() const {
    if (!Finished()) return AnsiString();
    try {
        if (auto fatal = FatalException()) std::rethrow_exception(fatal);
    } catch (const std::exception &e) {
        return AnsiString(e.what());
    } catch (...) {
        return "Unknown error";
    }
    return AnsiString();
}

void TComport::Execute() {
    AnsiString message;
    try {
        ReadLoop();
        return;
    } catch (const ESyncRefused &) {
        // The owner is closing the port: nobody needs to be told.
        throw;
    } catch (const std::exception &e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    // Let the owner know while the main thread still takes hand-overs.
    if (OnError) {
        try {
            Synchronize([this, &message] { OnError(message); });
        } catch (...) {
        }
    }
    throw Exception(message);
}

void TComport::ReadLoop() {
    while (!Terminated()) {
        TReadResult r;
        try {
            r = PortHandle->Read(ReceiveBuffer.get(), ReadSize, *ReadOverlapped->hEvent);
        } catch (const ESerialError &e) {
            if (Terminated()) break;
            // The bytes of a read cut off by a hang-up are no packet: only
            // the head of a reading the gauge never finished.
            if (e.Received() > 0) FCutOff = AnsiString(ReceiveBuffer.get(), e.Received());
            FErrorCode = e.Code();
            FErrorWords = e.Message();
            throw Exception("Read Error: " + IntToStr(e.Code()));
        }
        if (Terminated()) break;
        // Only a stop signals the event, and it stays signalled: the stop
        // flag set just before it is seen on the next turn.
        if (r.status == TReadResult::Status::Woken) continue;
        if (r.count == 0) continue;
        ReceiveBuffer[r.count] = 0;
        Packet = AnsiString(ReceiveBuffer.get());
        Synchronize([this] { DeliverPacket(); });
        Packet = AnsiString();
    }
}

void TComport::DeliverPacket() {
    if (OnPacket) OnPacket(this, Packet);
}

}  // namespace ComThread
