/*
 * Wraps a serial port and the TComport reader that delivers its packets. Settings come through
 * setters or, by name, from stored properties, and are refused while a reader exists. ComInit
 * closes any earlier reader, opens and configures the port, then creates the reader. Failures from
 * opening are kept in FErrorText, FErrorDetail and FErrorCode, not thrown. Close stops and joins
 * the reader, can hand its remaining readings over on the calling thread, and then releases the
 * port.
 */
#include "TComThread.h"

#include "SysUtils.h"
#include "TComponentPalette.h"
#include "TSerialPorts.h"

namespace ComThread {

namespace {
// Both SetDataBits and SetStopBits check this pairing, so it is refused whichever of the two is
// set second.
constexpr const char *kStopBitsCombination = "1.5 Stop Bits with 6,7, or 8 Data Bits is an invalid combination";
}  // namespace

// Reader is still empty here, so none of these setters throws the "before ComInit()" error.
TComThread::TComThread(TComponent *AOwner) : TComponent(AOwner) {
    SetBufSize(128);
    SetBaud(19200);
    SetDataBits(8);
    SetParity(none);
    SetStopBits(s1);
    SetPort(1);
    SetPacketSize(80);
    SetTimeout(100);
}

// The owner may be half gone: nothing is handed over to it.
TComThread::~TComThread() { Close(false); }

// Reader exists only from a successful ComInit until Close, so settings cannot change under a
// running reader.
void TComThread::CheckNotInitialised(const char *message) const {
    if (Reader) throw Exception(message);
}

void TComThread::SetBufSize(unsigned long value) {
    CheckNotInitialised("Buffer can only be resized before ComInit()!");
    FBufSize = value;
}

void TComThread::SetBaud(unsigned long value) {
    CheckNotInitialised("Baud rate can only be set before ComInit()!");
    FBaud = value;
}

void TComThread::SetDataBits(unsigned int value) {
    // This check comes before the initialised check: with 1.5 stop bits set, SetDataBits(6) throws
    // this message even after ComInit.
    if (value > 5 && FStopBits == s1_5) throw Exception(kStopBitsCombination);
    CheckNotInitialised("Data bits can only be set before ComInit()!");
    FDataBits = value;
}

void TComThread::SetParity(TParity value) {
    CheckNotInitialised("Parity can only be set before ComInit()!");
    FParity = value;
}

void TComThread::SetStopBits(TStopBits value) {
    if (value == s1_5 && FDataBits > 5) throw Exception(kStopBitsCombination);
    CheckNotInitialised("Stop bits can only be set before ComInit()!");
    FStopBits = value;
}

void TComThread::SetPort(unsigned int value) {
    CheckNotInitialised("Port can only be set before ComInit()!");
    FPort = value;
}

void TComThread::SetPacketSize(unsigned long value) {
    CheckNotInitialised("Packet Size can only be set before ComInit()!");
    FPacketSize = value;
}

void TComThread::SetTimeout(unsigned long value) {
    CheckNotInitialised("Timeout can only be set before ComInit()!");
    FTimeout = value;
}

void TComThread::ComInit() {
    // Closing first lets a second ComInit replace a running reader, and clearing FCutOff drops an
    // earlier reader's cut-off text.
    ComClose();
    FCutOff = AnsiString();
    OpenPort();
    if (!PortHandle) return;  // nothing to wait on: no records are kept
    try {
        ReadOverlapped = std::make_unique<TOverlapped>();
        ReadOverlapped->hEvent = std::make_unique<TWakeEvent>();
    } catch (const Exception &e) {
        // If the wait objects cannot be made, the port is released too, leaving no reader and the
        // object not connected.
        ReadOverlapped.reset();
        PortHandle.reset();
        FErrorText = e.Message();
        FErrorDetail = AnsiString();
        const auto *serial = dynamic_cast<const ESerialError *>(&e);
        FErrorCode = serial ? serial->Code() : 0;
        FConnected = false;
        return;
    }
    // The reader gets raw pointers to the port handle and overlapped owned here, and Close
    // releases them only after the reader has ended.
    Reader = std::make_unique<TComport>(
        PortHandle.get(), FPacketSize, ReadOverlapped.get(), OnPacketReceived,
        [this](const AnsiString &message) { ReaderFailed(message); }, OnIncompletePacket);
}

void TComThread::OpenPort() {
    // The step under way names a failure of the port; the port says why.
    const char *step = "Comport Unavailable.";
    // Before each call, step is set so that a serial failure reports the call that failed.
    try {
        // Port 1 becomes the name "COM1", which TSerialPorts maps to a device.
        const AnsiString name = "COM" + IntToStr(FPort);
        FDevice = AnsiString(TSerialPorts::DeviceFor(name));
        PortHandle = TSerialPorts::Open(name);

        TDeviceControlBlock dcb;
        step = "GetCommState Failed.";
        PortHandle->GetCommState(dcb);
        dcb.BaudRate = FBaud;
        dcb.ByteSize = static_cast<std::uint8_t>(FDataBits & 0xFF);
        dcb.Parity = static_cast<std::uint8_t>(FParity);
        dcb.StopBits = static_cast<std::uint8_t>(FStopBits);
        step = "SetCommState Failed.";
        PortHandle->SetCommState(dcb);

        TCommTimeouts timeouts;
        step = "GetCommTimeouts Failed.";
        PortHandle->GetCommTimeouts(timeouts);
        // With the default timeout of 100, the interval and per-byte multiplier are each 11 and
        // the constant is 100.
        timeouts.ReadIntervalTimeout = FTimeout / 10 + 1;
        timeouts.ReadTotalTimeoutMultiplier = FTimeout / 10 + 1;
        timeouts.ReadTotalTimeoutConstant = FTimeout;
        step = "SetCommTimeouts Failed.";
        PortHandle->SetCommTimeouts(timeouts);

        step = "SetupComm Failed - try reducing buffer size.";
        // The input and output buffers both get FBufSize.
        PortHandle->SetupComm(FBufSize, FBufSize);
        FConnected = true;
    } catch (const ESerialError &e) {
        PortHandle.reset();
        FErrorText = step;
        FErrorDetail = e.Message();
        FErrorCode = e.Code();
        FConnected = false;
    } catch (const Exception &e) {
        PortHandle.reset();
        FErrorText = e.Message();
        FErrorDetail = AnsiString();
        FErrorCode = 0;
        FConnected = false;
    }
}

// Unlike the destructor, this hands the last readings over.
void TComThread::ComClose() { Close(true); }

void TComThread::Close(bool handOver) {
    if (!Reader) return;
    Reader->Terminate();
    // Setting the event wakes the reader's wait, so it sees Terminate without waiting for bytes,
    // and WaitFor then joins it.
    ReadOverlapped->hEvent->Set();
    Reader->WaitFor();
    // The reader has ended: the main thread hands its last readings over
    // itself, before the port goes.
    if (handOver) {
        try {
            Reader->HandOverRemainder();
        } catch (const std::exception &e) {
            FErrorText = e.what();
            FErrorDetail = AnsiString();
        }
    }
    // Reader is empty before the port goes, so setters work again, and the ended reader object is
    // destroyed last.
    std::unique_ptr<TComport> ended = std::move(Reader);
    PortHandle.reset();
    ReadOverlapped.reset();
    ended.reset();
}

void TComThread::ComSend(const AnsiString &text) {
    // Without a reader, the failure is recorded and the call returns without throwing.
    if (!Reader) {
        FConnected = false;
        FErrorText = "Com not initialized.";
        FErrorCode = 0;
        return;
    }
    const auto length = static_cast<unsigned long>(text.Length());
    TWriteResult result;
    try {
        result = PortHandle->Write(text.c_str(), length);
    } catch (const ESerialError &e) {
        // Refused at once: nothing is pending, nothing to purge.
        throw Exception("Send Error: " + IntToStr(e.Code()));
    }
    if (result.status == TWriteResult::Status::Completed) return;
    try {
        // A write still pending gets a limit of three times its length, for example 30 for 10
        // characters. On error or timeout, output is purged so nothing stays queued.
        result = PortHandle->WaitWrite(3 * length);
    } catch (const ESerialError &e) {
        PortHandle->PurgeOutput();
        throw Exception("Send Error: " + IntToStr(e.Code()));
    }
    if (result.status == TWriteResult::Status::Completed) return;
    PortHandle->PurgeOutput();
    throw Exception("Send Timeout");
}

// The reader's error callback copies the reader's error words, code and cut-off text before
// notifying OnReaderError.
void TComThread::ReaderFailed(const AnsiString &message) {
    FErrorText = message;
    FErrorDetail = Reader ? Reader->ErrorWords() : AnsiString();
    FErrorCode = Reader ? Reader->ErrorCode() : 0;
    if (Reader) FCutOff = Reader->CutOff();
    if (OnReaderError) OnReaderError(this);
}

void TComThread::WriteProperty(const AnsiString &name, const TStoredValue &value) {
    // Going through the setters keeps their rules, so stored values cannot bypass the initialised
    // or stop-bit checks, and unknown names fall to TComponent.
    auto number = [&] { return value.AsInteger(name); };
    const std::string &n = name.str();
    if (n == "BufSize") SetBufSize(static_cast<unsigned long>(number()));
    else if (n == "Baud") SetBaud(static_cast<unsigned long>(number()));
    else if (n == "DataBits") SetDataBits(static_cast<unsigned int>(number()));
    else if (n == "Port") SetPort(static_cast<unsigned int>(number()));
    else if (n == "PacketSize") SetPacketSize(static_cast<unsigned long>(number()));
    else if (n == "Timeout") SetTimeout(static_cast<unsigned long>(number()));
    else if (n == "Parity") {
        static const char *const names[] = {"none", "odd", "even", "mark", "space"};
        const AnsiString &id = value.AsIdentifier(name);
        // Identifiers map by position, so "even" becomes TParity 2 and any other name throws.
        for (int i = 0; i < 5; ++i)
            if (id == names[i]) return SetParity(static_cast<TParity>(i));
        throw Exception("Invalid property value " + id + " for Parity");
    } else if (n == "StopBits") {
        static const char *const names[] = {"s1", "s1_5", "s2"};
        const AnsiString &id = value.AsIdentifier(name);
        for (int i = 0; i < 3; ++i)
            if (id == names[i]) return SetStopBits(static_cast<TStopBits>(i));
        throw Exception("Invalid property value " + id + " for StopBits");
    } else TComponent::WriteProperty(name, value);
}

void TComThread::WriteEvent(const AnsiString &name, const std::any &method) {
    // Only OnPacketReceived is bound here, and other events go to TComponent.
    if (name == "OnPacketReceived") OnPacketReceived = EventFromMethod<TPacketEvent>(name, method);
    else TComponent::WriteEvent(name, method);
}

void Register() { TComponentPalette::RegisterComponents("Extras", {"TComThread"}); }

}  // namespace ComThread
