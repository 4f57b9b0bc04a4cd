#include "TComport.h"

#include <cerrno>

#include "ReadingHead.h"
#include "SysUtils.h"

namespace ComThread {

namespace {
// Without a total read timeout a reading's head still waits no longer than this.
constexpr std::chrono::milliseconds kHoldWithoutTotal{2000};
}  // namespace

TComport::TComport(TSerialPort *APortHandle, unsigned long APacketSize, TOverlapped *AReadOverlapped,
                   const TPacketEvent &APacketEvent, TErrorEvent AErrorEvent, TPacketEvent AIncompleteEvent)
    : TThread(true),
      OnPacket(APacketEvent),
      ReceiveBuffer(new char[APacketSize + 1]),
      ReadSize(APacketSize),
      PortHandle(APortHandle),
      ReadOverlapped(AReadOverlapped),
      OnError(std::move(AErrorEvent)),
      OnIncomplete(std::move(AIncompleteEvent)) {
    // How long a read may take is how long a reading's head waits for its rest.
    try {
        PortHandle->GetCommTimeouts(timeouts_);
    } catch (const ESerialError &) {
    }
    total_ =
        std::chrono::milliseconds(timeouts_.ReadTotalTimeoutMultiplier * ReadSize + timeouts_.ReadTotalTimeoutConstant);
    if (total_ == Deadline::Clock::duration::zero()) total_ = kHoldWithoutTotal;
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
        const auto now = Deadline::Clock::now();
        if (!held_.empty() && heldUntil_.Passed(now)) {
            GiveUpHeld();
            continue;
        }
        // A kept head waits for its rest no longer than one read would.
        const bool holding = !held_.empty();
        if (holding) {
            TCommTimeouts t = timeouts_;
            t.ReadTotalTimeoutMultiplier = 0;
            t.ReadTotalTimeoutConstant = static_cast<unsigned long>(heldUntil_.LeftMs(now));
            PortHandle->SetCommTimeouts(t);
        }
        TReadResult r;
        try {
            r = PortHandle->Read(ReceiveBuffer.get(), ReadSize, *ReadOverlapped->hEvent);
        } catch (const ESerialError &e) {
            if (holding) PortHandle->SetCommTimeouts(timeouts_);
            const std::string received(ReceiveBuffer.get(), e.Received());
            if (e.Code() == EAGAIN && !Terminated()) {
                // A driver with nothing to give after all: wait as after a
                // read to which nothing came, not at once again.
                if (!received.empty()) Join(received, false);
                const Deadline wait = held_.empty() ? Deadline::In(total_) : heldUntil_;
                if (!wait.Passed()) ReadOverlapped->hEvent->Wait(static_cast<unsigned long>(wait.LeftMs()));
                continue;
            }
            std::string text = held_ + received;
            if (ReadingHead::StartsAnother(held_, received)) {
                // The head is no part of what came: incomplete on its own.
                if (Terminated()) {
                    remainderHead_ = held_;
                } else {
                    std::string head;
                    head.swap(held_);
                    Deliver(head, true, received);
                }
                text = received;
            }
            held_.clear();
            if (Terminated()) {
                FRemainder = AnsiString(std::move(text));
                break;
            }
            // The line hung up: the readings that had come whole are handed
            // over; what follows their last line end is cut off.
            const std::size_t cut = ReadingHead::AfterLastLineEnd(text);
            held_ = text.substr(cut);
            if (cut > 0) Deliver(text.substr(0, cut));
            FCutOff = AnsiString(std::move(held_));
            held_.clear();
            FErrorCode = e.Code();
            FErrorWords = e.Message();
            throw Exception("Read Error: " + IntToStr(e.Code()));
        }
        if (holding) PortHandle->SetCommTimeouts(timeouts_);
        // Every byte counts, a zero byte too.
        const std::string received(ReceiveBuffer.get(), r.count);
        // Only a stop signals the event, and it stays signalled: what had
        // arrived is left for the owner to hand over.
        if (Terminated() || r.status == TReadResult::Status::Woken) {
            if (ReadingHead::StartsAnother(held_, received)) {
                remainderHead_ = held_;
                held_.clear();
            }
            FRemainder = AnsiString(held_ + received);
            held_.clear();
            break;
        }
        if (received.empty()) continue;
        Join(received, r.count == ReadSize);
    }
    if (!held_.empty()) {
        FRemainder = AnsiString(std::move(held_));
        held_.clear();
    }
}

void TComport::Join(const std::string &received, bool filled) {
    if (ReadingHead::StartsAnother(held_, received)) {
        // A new reading came where the head's rest was awaited: the head is
        // an incomplete reading, and what came is taken as it is.
        std::string head;
        head.swap(held_);
        Deliver(head, true, received);
        Take(received, 0, filled);
        return;
    }
    Take(held_ + received, held_.size(), filled);
}

void TComport::Take(std::string text, std::size_t heldSize, bool filled) {
    const auto now = Deadline::Clock::now();
    const std::size_t cut = ReadingHead::AfterLastLineEnd(text);
    const std::string_view tail = std::string_view(text).substr(cut);
    // A read that filled its buffer stopped in mid-stream: its tail goes on
    // in the next read even when it is no reading's head.
    const bool kept = !tail.empty() && (ReadingHead::Is(tail) || (filled && tail.size() < ReadSize));
    const bool continued = cut == 0 && heldSize > 0;
    held_.clear();
    if (kept) {
        if (!continued) heldUntil_ = Deadline::After(now, total_);
        held_ = std::string(tail);
        text.resize(cut);
    }
    if (!text.empty()) Deliver(text);
}

void TComport::GiveUpHeld() {
    std::string text;
    text.swap(held_);
    Deliver(text, ReadingHead::Is(text));
}

void TComport::Deliver(const std::string &text, bool incomplete, const std::string &following) {
    Packet = AnsiString(text);
    PacketIncomplete = incomplete;
    try {
        Synchronize([this] { DeliverPacket(); });
    } catch (const ESyncRefused &) {
        if (incomplete) {
            remainderHead_ = text;
            FRemainder = AnsiString(following + held_);
        } else {
            FRemainder = AnsiString(text + held_);
        }
        held_.clear();
        Packet = AnsiString();
        throw;
    } catch (...) {
        Packet = AnsiString();
        throw;
    }
    Packet = AnsiString();
}

void TComport::DeliverPacket() {
    if (PacketIncomplete) {
        if (OnIncomplete) OnIncomplete(this, Packet);
    } else if (OnPacket) {
        OnPacket(this, Packet);
    }
}

void TComport::HandOverRemainder() {
    const std::string text = FRemainder.str();
    FRemainder = AnsiString();
    if (!remainderHead_.empty()) {
        Packet = AnsiString(std::move(remainderHead_));
        remainderHead_.clear();
        PacketIncomplete = true;
        DeliverPacket();
        Packet = AnsiString();
    }
    if (text.empty()) return;
    std::size_t cut = ReadingHead::AfterLastLineEnd(text);
    const bool incomplete = ReadingHead::Is(std::string_view(text).substr(cut));
    if (!incomplete) cut = text.size();
    if (cut > 0) {
        Packet = AnsiString(text.substr(0, cut));
        PacketIncomplete = false;
        DeliverPacket();
    }
    if (incomplete) {
        Packet = AnsiString(text.substr(cut));
        PacketIncomplete = true;
        DeliverPacket();
    }
    Packet = AnsiString();
}

}  // namespace ComThread
