#pragma once

#include <functional>
#include <memory>

#include "TComportTypes.h"
#include "TOverlapped.h"
#include "TSerialPort.h"
#include "TThread.h"

namespace ComThread {

// The reader thread of an open port: one read after another, each read that
// returns bytes handed to OnPacket on the main thread as one packet. Ends when
// asked to stop, or on the first error (a read error, an error raised by the
// handler, a delivery refused because the owner is closing).
class TComport : public TThread {
public:
    // Called on the main thread with the message of the error that ended the
    // reader, while a delivery is still possible.
    using TErrorEvent = std::function<void(const AnsiString &message)>;

    // Starts the thread at once. The port and the record stay the owner's.
    TComport(TSerialPort *APortHandle, unsigned long APacketSize, TOverlapped *AReadOverlapped,
             const TPacketEvent &APacketEvent, TErrorEvent AErrorEvent = {});
    ~TComport() override;

    // The message of the error that ended the reader; empty while it runs or
    // when it was stopped.
    AnsiString EndError() const;
    // The bytes of the read that ended the reader by failing, which were
    // handed to nobody; empty when there were none. Safe to read once the
    // reader has ended, or on the main thread while it reports its error.
    const AnsiString &CutOff() const { return FCutOff; }
    // The system's error code and words of the read that ended the loop; 0
    // and empty when something else ended it.
    int ErrorCode() const { return FErrorCode; }
    const AnsiString &ErrorWords() const { return FErrorWords; }

protected:
    void Execute() override;

private:
    void ReadLoop();
    void DeliverPacket();

    AnsiString Packet;
    AnsiString FCutOff;
    int FErrorCode = 0;
    AnsiString FErrorWords;
    TPacketEvent OnPacket;
    std::unique_ptr<char[]> ReceiveBuffer;
    unsigned long ReadSize;
    TSerialPort *PortHandle;
    TOverlapped *ReadOverlapped;
    TErrorEvent OnError;
};

}  // namespace ComThread
