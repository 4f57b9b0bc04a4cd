#pragma once

#include <memory>

#include "TComponent.h"
#include "TComport.h"
#include "TComportTypes.h"
#include "TOverlapped.h"
#include "TSerialPort.h"

namespace ComThread {

// A serial port as a non-visual component. The line settings are published
// properties; ComInit opens the port and starts a reader that hands every
// completed read to OnPacketReceived on the main thread; ComClose stops the
// reader and releases the port; ComSend writes with a bounded wait.
class TComThread : public TComponent {
public:
    explicit TComThread(TComponent *AOwner);
    ~TComThread() override;

    void ComInit();
    // Stops the reader and releases the port. What had arrived and was not
    // handed over yet (the readings of a read under way, a delivery the stop
    // withdrew) goes to the handlers once the reader has ended and before the
    // port closes; none is called after ComClose returns.
    void ComClose();
    void ComSend(const AnsiString &text);

    bool Connected() const { return FConnected; }
    const AnsiString &ErrorText() const { return FErrorText; }
    // The system's reason for the last recorded failure, with the device
    // ("/dev/ttyS1: No such file or directory"); empty when there is none.
    const AnsiString &ErrorDetail() const { return FErrorDetail; }
    // The system's error code behind ErrorText; 0 when it has none.
    int ErrorCode() const { return FErrorCode; }
    // The bytes a failed read had collected when it ended the reader (a
    // reading cut off by a hang-up); they were handed to nobody. Empty when
    // there were none; set before OnReaderError fires, cleared by ComInit.
    const AnsiString &CutOff() const { return FCutOff; }
    // The device the port name resolved to when it was last opened.
    const AnsiString &Device() const { return FDevice; }
    // A reader was started and is still reading.
    bool Reading() const { return Reader && !Reader->Finished(); }
    TComport *ReaderThread() const { return Reader.get(); }

    unsigned long BufSize() const { return FBufSize; }
    unsigned long Baud() const { return FBaud; }
    unsigned int DataBits() const { return FDataBits; }
    TParity Parity() const { return FParity; }
    TStopBits StopBits() const { return FStopBits; }
    unsigned int Port() const { return FPort; }
    unsigned long PacketSize() const { return FPacketSize; }
    unsigned long Timeout() const { return FTimeout; }

    virtual void SetBufSize(unsigned long value);
    virtual void SetBaud(unsigned long value);
    virtual void SetDataBits(unsigned int value);
    virtual void SetParity(TParity value);
    virtual void SetStopBits(TStopBits value);
    virtual void SetPort(unsigned int value);
    virtual void SetPacketSize(unsigned long value);
    virtual void SetTimeout(unsigned long value);

    TPacketEvent OnPacketReceived;
    // Fired on the main thread with the head of a reading whose rest did not
    // come within the read's total timeout, or that a close found.
    TPacketEvent OnIncompletePacket;
    // Fired on the main thread once ErrorText holds the error that ended the
    // reader.
    TNotifyEvent OnReaderError;

    void WriteProperty(const AnsiString &name, const TStoredValue &value) override;
    void WriteEvent(const AnsiString &name, const std::any &method) override;

private:
    void OpenPort();
    // handOver: the readings that had arrived go to the handlers first.
    void Close(bool handOver);
    void ReaderFailed(const AnsiString &message);
    void CheckNotInitialised(const char *message) const;

    bool FConnected = false;
    AnsiString FErrorText;
    AnsiString FErrorDetail;
    int FErrorCode = 0;
    AnsiString FDevice;
    AnsiString FCutOff;
    std::unique_ptr<TComport> Reader;
    std::unique_ptr<TSerialPort> PortHandle;
    std::unique_ptr<TOverlapped> ReadOverlapped;
    // No write record: ComSend waits on the port itself (TSerialPort::WaitWrite).
    unsigned long FBufSize = 0;
    unsigned long FBaud = 0;
    unsigned int FDataBits = 0;
    TParity FParity = none;
    TStopBits FStopBits = s1;
    unsigned int FPort = 0;
    unsigned long FPacketSize = 0;
    unsigned long FTimeout = 0;
};

// Offers TComThread on the "Extras" palette page of a form designer.
void Register();

}  // namespace ComThread
