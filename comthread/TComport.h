#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "Deadline.h"
#include "TComportTypes.h"
#include "TOverlapped.h"
#include "TSerialPort.h"
#include "TThread.h"

namespace ComThread {

// The reader thread of an open port: one read after another, each read that
// returns bytes handed to OnPacket on the main thread as one packet. Ends when
// asked to stop, or on the first error (a read error, an error raised by the
// handler, a delivery refused because the owner is closing).
//
// A reading is never cut: when a read ends inside a reading (the gauge or an
// adapter paused, or the read filled its buffer), the reading's head is kept
// and joined with the next read, for up to the read's total timeout. A head
// whose rest did not come by then goes to OnIncomplete, and so does a head
// followed by the start of another reading (ReadingHead::StartsAnother),
// which is then taken as it came. Every byte a read
// returns is part of the packet, a zero byte included.
class TComport : public TThread {
public:
    // Called on the main thread with the message of the error that ended the
    // reader, while a delivery is still possible.
    using TErrorEvent = std::function<void(const AnsiString &message)>;

    // Starts the thread at once. The port and the record stay the owner's.
    TComport(TSerialPort *APortHandle, unsigned long APacketSize, TOverlapped *AReadOverlapped,
             const TPacketEvent &APacketEvent, TErrorEvent AErrorEvent = {}, TPacketEvent AIncompleteEvent = {});
    ~TComport() override;

    // The message of the error that ended the reader; empty while it runs or
    // when it was stopped.
    AnsiString EndError() const;
    // The bytes of the read that ended the reader by failing after the last
    // line end, which were handed to nobody; empty when there were none. Safe
    // to read once the reader has ended, or on the main thread while it
    // reports its error.
    const AnsiString &CutOff() const { return FCutOff; }
    // The bytes that had arrived but were handed to nobody when the reader was
    // stopped (a read under way, a head kept, a delivery withdrawn). Safe to
    // read once the reader has ended.
    const AnsiString &Remainder() const { return FRemainder; }
    // Called on the main thread once the reader has ended: hands the
    // remainder's readings to OnPacket and a head among them to OnIncomplete,
    // as the reader would have, and forgets it.
    void HandOverRemainder();
    // The system's error code and words of the read that ended the loop; 0
    // and empty when something else ended it.
    int ErrorCode() const { return FErrorCode; }
    const AnsiString &ErrorWords() const { return FErrorWords; }

protected:
    void Execute() override;

private:
    void ReadLoop();
    void DeliverPacket();
    // Hands text to OnPacket (or to OnIncomplete); a delivery refused by the
    // closing owner leaves it, what follows it and what is kept as the
    // remainder.
    void Deliver(const std::string &text, bool incomplete = false, const std::string &following = {});
    // Joins what a read brought to the kept head, unless it begins a reading
    // of its own: then the head goes to OnIncomplete first.
    void Join(const std::string &received, bool filled);
    // Hands the text up to its last line end over, and keeps the rest when it
    // is still on the way; text begins with the heldSize bytes kept before.
    void Take(std::string text, std::size_t heldSize, bool filled);
    // The kept head whose time is up: incomplete, or a packet when it is not
    // the head of a reading.
    void GiveUpHeld();

    AnsiString Packet;
    AnsiString FCutOff;
    AnsiString FRemainder;
    int FErrorCode = 0;
    AnsiString FErrorWords;
    TPacketEvent OnPacket;
    std::unique_ptr<char[]> ReceiveBuffer;
    unsigned long ReadSize;
    TSerialPort *PortHandle;
    TOverlapped *ReadOverlapped;
    TErrorEvent OnError;
    TPacketEvent OnIncomplete;
    bool PacketIncomplete = false;

    std::string held_;
    // When the kept head's rest is given up: a read's total timeout after it came.
    Deadline heldUntil_;
    // A head that a reading after it showed incomplete, when the reader was
    // stopped before it could be handed over: it goes before the remainder.
    std::string remainderHead_;
    TCommTimeouts timeouts_;
    Deadline::Clock::duration total_{};
};

}  // namespace ComThread
