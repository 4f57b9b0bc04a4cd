/*
 * Ties the measurement window to the serial component and reports what happens through Events. The
 * constructor loads the layout from the resource, binds the named components, hooks the
 * reader-error and incomplete-packet callbacks, and docks the status line. Packets from ComThread1
 * are split into readings; each reading may be strict-checked, is then decoded by Measurement and
 * is told as a Reading event. Part and port changes are told as Part and Port events. The flags
 * partComplete_, readerFailed_ and waiting_, together with the link name and target, are shared
 * between the handlers and decide what is told.
 */
#include "TForm1.h"

#include <QCoreApplication>
#include <filesystem>
#include <mutex>

#include "StrictReading.h"
#include "SysUtils.h"
#include "TQtText.h"
#include "TSerialPorts.h"

TForm1 *Form1 = nullptr;
// Each window copies this into its const options_ when it is made, so a later change affects only
// windows made afterwards.
TForm1::Options TForm1::Configured;

namespace {
void RegisterClasses() {
    static std::once_flag once;
    // Registers the "TComThread" factory only once, however many windows are made; it has to exist
    // before ReadResource builds components by class name.
    std::call_once(once, [] {
        TComponentClasses::Register("TComThread", [](TComponent *owner) { return new ComThread::TComThread(owner); });
    });
}

const char *ParityLetter(ComThread::TParity parity) {
    switch (parity) {
        case ComThread::none: return "N";
        case ComThread::odd: return "O";
        case ComThread::even: return "E";
        case ComThread::mark: return "M";
        case ComThread::space: return "S";
    }
    // A value outside the enum shows as "?" in LineSettings instead of failing.
    return "?";
}

const char *StopBitsText(ComThread::TStopBits stopBits) {
    switch (stopBits) {
        case ComThread::s1: return "1";
        case ComThread::s1_5: return "1.5";
        case ComThread::s2: return "2";
    }
    return "?";
}
}  // namespace

TForm1::TForm1(TComponent *Owner) : TForm(Owner) {
    RegisterClasses();
    // Creates the components by name, so every Bind must come after this call.
    ReadResource(":/measure_window/Unit1.dfm");

    ComThread1 = Bind<ComThread::TComThread>("ComThread1");
    Label1 = Bind<TLabel>("Label1");
    Label2 = Bind<TLabel>("Label2");
    Label3 = Bind<TLabel>("Label3");
    Label4 = Bind<TLabel>("Label4");
    Label5 = Bind<TLabel>("Label5");
    Label6 = Bind<TLabel>("Label6");
    Label7 = Bind<TLabel>("Label7");
    Label8 = Bind<TLabel>("Label8");
    Label9 = Bind<TLabel>("Label9");
    Label10 = Bind<TLabel>("Label10");
    Button1 = Bind<TButton>("Button1");
    Button2 = Bind<TButton>("Button2");
    Button3 = Bind<TButton>("Button3");
    Label11 = Bind<TLabel>("Label11");
    Edit1 = Bind<TEdit>("Edit1");
    Button4 = Bind<TButton>("Button4");
    Button5 = Bind<TButton>("Button5");

    // Captures the design captions before any reading arrives; NewPart and DiscardLastReading
    // restore them.
    for (TLabel *label : {Label2, Label4, Label6, Label8, Label10}) designTexts_.emplace_back(label, label->Caption());
    edit1DesignText_ = Edit1->Text();

    // Whatever name the stored port gives is what the component will open.
    if (!options_.portDevice.empty()) SetPortName(options_.portDevice);
    ComThread1->OnReaderError = [this](TObject *) { ReaderError(); };
    ComThread1->OnIncompletePacket = [this](TObject *, AnsiString &piece) {
        ReadingCutOff(piece, Failure::Code::ReadingIncomplete);
    };

    StatusLine = new TStatusLine(this, StatusPlaces::PlaceCount);
    StatusLine->Name = "StatusLine";
    StatusLine->SetParent(this);
    StatusLine->Dock();
    // Docks again on every resize, so the status line keeps to the window's size.
    OnResize = [this](TObject *) { StatusLine->Dock(); };
    // StatusPlaces is given the status line, so it is made only after the line exists.
    places_ = std::make_unique<StatusPlaces>(Events, StatusLine);

    Form1->SetTop(20);
    Form1->SetLeft(40);
}

TForm1::~TForm1() = default;

template <class T>
T *TForm1::Bind(const char *name) {
    // A missing or mistyped component throws, so no published pointer is left null after
    // construction.
    TComponent *found = FindComponent(name);
    if (!found) throw Exception(Name + " has no component " + name);
    T *typed = dynamic_cast<T *>(found);
    if (!typed) throw Exception(Name + "." + name + " is not of the class the form expects");
    return typed;
}

std::any TForm1::MethodAddress(const AnsiString &name) const {
    // MethodAddress is const, but the handlers it returns call non-const members.
    auto *self = const_cast<TForm1 *>(this);
    auto notify = [self](void (TForm1::*method)(TObject *)) {
        return std::any(TNotifyEvent([self, method](TObject *Sender) { (self->*method)(Sender); }));
    };
    const std::string &n = name.str();
    // The packet handler takes its buffer by reference, so it cannot go through notify.
    if (n == "ComThread1PacketReceived")
        return std::any(ComThread::TPacketEvent(
            [self](TObject *Sender, AnsiString &buffer) { self->ComThread1PacketReceived(Sender, buffer); }));
    if (n == "FormCreate") return notify(&TForm1::FormCreate);
    if (n == "FormDestroy") return notify(&TForm1::FormDestroy);
    if (n == "Button1Click") return notify(&TForm1::Button1Click);
    if (n == "Button2Click") return notify(&TForm1::Button2Click);
    if (n == "Button3Click") return notify(&TForm1::Button3Click);
    if (n == "Button4Click") return notify(&TForm1::Button4Click);
    if (n == "Button5Click") return notify(&TForm1::Button5Click);
    return TForm::MethodAddress(name);
}

void TForm1::ComThread1PacketReceived(TObject *, AnsiString &buffer) {
    for (const AnsiString &reading : ReadingSplitter::Split(buffer)) HandleReading(reading);
}

void TForm1::ReadingCutOff(const AnsiString &piece, Failure::Code why) {
    MeasurementEvents::Reading event;
    event.time = MeasurementEvents::Clock::now();
    event.outcome = MeasurementEvents::Reading::Outcome::CutOff;
    event.text = piece;
    event.reason = Failure(why);
    Events.readings.Emit(event);
}

void TForm1::HandleReading(const AnsiString &reading) {
    using Reading = MeasurementEvents::Reading;
    Reading event;
    event.time = MeasurementEvents::Clock::now();
    event.text = reading;
    // With autoNext, the reading that arrives once MaxSamples are accepted first starts a new
    // part, and so becomes sample 1 of that part.
    if (options_.autoNext && Measurement.AcceptedSamples() == TMeasurement::MaxSamples) NewPart();
    std::optional<StrictReading::Verdict> verdict;
    if (options_.strict) verdict = StrictReading::Check(reading);
    // A strict rejection never reaches Measurement, so SampleCount and the chart stay as they
    // were.
    if (verdict && *verdict != StrictReading::Verdict::Reading) {
        event.outcome = Reading::Outcome::Rejected;
        event.reason = StrictReading::Why(*verdict, TMeasurement::Visible(StrictReading::WithoutLineEnd(reading)));
        Events.readings.Emit(event);
        return;
    }
    const TMeasurement::Result result = Measurement.PacketReceived(reading, *Canvas);
    switch (result.outcome) {
        case TMeasurement::Outcome::Accepted:
            event.outcome = Reading::Outcome::Accepted;
            // Index counts the accepted samples including this one, and the angle follows it in
            // whole steps.
            event.index = Measurement.AcceptedSamples();
            event.angleDeg = TMeasurement::AngleStepDeg * event.index;
            event.digits = Measurement.AcceptedDigits().back();
            ShowValues();
            break;
        case TMeasurement::Outcome::Rejected:
            event.outcome = Reading::Outcome::Rejected;
            event.reason = Failure(Failure::Code::ReadingNotAnInteger, {TMeasurement::Visible(result.tried).str()});
            break;
        // Ignored covers readings past MaxSamples when autoNext is off.
        case TMeasurement::Outcome::Ignored: event.outcome = Reading::Outcome::Ignored; break;
    }
    Events.readings.Emit(event);
    // Completed is told only once, by the reading that brings the count to MaxSamples, and only
    // after its Reading event.
    if (event.outcome == Reading::Outcome::Accepted && event.index == TMeasurement::MaxSamples) {
        partComplete_ = true;
        TellPart(MeasurementEvents::Part::Change::Completed);
    }
}

void TForm1::TellPart(MeasurementEvents::Part::Change change) {
    MeasurementEvents::Part event;
    event.time = MeasurementEvents::Clock::now();
    event.change = change;
    event.digits = Measurement.AcceptedDigits();
    Events.parts.Emit(event);
}

void TForm1::TellPort() {
    using Port = MeasurementEvents::Port;
    Port event;
    // A reader failure counts as not connected, whatever Connected() says.
    const bool connected = ComThread1->Connected() && !readerFailed_;
    event.state = connected ? Port::State::Connected : waiting_ ? Port::State::Waiting : Port::State::Failed;
    // Without a device name, the name is looked up from the component's port number as "COM<n>".
    event.name = ComThread1->Device().IsEmpty()
                     ? AnsiString(TSerialPorts::DeviceFor("COM" + IntToStr(ComThread1->Port())))
                     : ComThread1->Device();
    event.device = linkTarget_;
    event.lineSettings = LineSettings();
    // The error fields are filled only when the port is not connected; whileReading marks a
    // failure of the reader rather than of the open.
    if (!connected) {
        event.message = ComThread1->ErrorText();
        event.errorCode = ComThread1->ErrorCode();
        event.errorWords = ComThread1->ErrorDetail();
        event.whileReading = readerFailed_;
    }
    Events.Tell(event);
}

void TForm1::ReaderError() {
    readerFailed_ = true;
    // The cut-off head is told before the port state.
    if (!ComThread1->CutOff().IsEmpty()) ReadingCutOff(ComThread1->CutOff(), Failure::Code::ReadingCutOff);
    TellPort();
}

void TForm1::ShowValues() {
    Label2->SetCaption(IntToStr(Measurement.SampleCount));
    Label4->SetCaption(FloatToStr(Measurement.CurrentRadius));
    Label6->SetCaption(FloatToStr(Measurement.MaxRadius));
    Label8->SetCaption(FloatToStr(Measurement.MinRadius));
    Label10->SetCaption(FloatToStr(Measurement.AverageRadius));
}

void TForm1::NewPart() {
    // Left is told only for a part that has samples and was not completed, so empty parts and
    // completed parts are not reported as left.
    if (!partComplete_ && !Measurement.AcceptedDigits().empty()) TellPart(MeasurementEvents::Part::Change::Left);
    partComplete_ = false;
    Measurement.Reset();
    for (auto &[control, text] : designTexts_) control->SetCaption(text);
    Edit1->SetText(edit1DesignText_);
    Canvas->Clear();
    TellPart(MeasurementEvents::Part::Change::Started);
}

bool TForm1::DiscardLastReading() {
    if (Measurement.AcceptedDigits().empty()) return false;
    // DiscardLast replays every kept sample and draws each trend step again, so the old drawing is
    // cleared first.
    Canvas->Clear();
    Measurement.DiscardLast(*Canvas);
    if (Measurement.SampleCount == 0) {
        for (auto &[control, text] : designTexts_) control->SetCaption(text);
    } else {
        ShowValues();
    }
    // The part is no longer complete, and Reopened is told even if it never was.
    partComplete_ = false;
    TellPart(MeasurementEvents::Part::Change::Reopened);
    return true;
}

void TForm1::FormCreate(TObject *) {
    // The flag is cleared before the open, so TellPort reflects the new attempt and not the old
    // failure.
    readerFailed_ = false;
    ComThread1->ComInit();
    PortOpened();
    TellPort();
}

bool TForm1::ReopenPort() {
    readerFailed_ = false;
    ComThread1->ComInit();
    PortOpened();
    TellPort();
    // readerFailed_ was just reset, so this reports the open alone.
    return ComThread1->Connected();
}

void TForm1::PortOpened() {
    // The target last seen stays shown while the link is gone.
    if (ComThread1->Device() != linkName_) linkTarget_ = AnsiString();
    if (!ComThread1->Connected()) return;
    linkName_ = ComThread1->Device();
    linkTarget_ = AnsiString();
    std::error_code error;
    const std::filesystem::path device(ComThread1->Device().str());
    // For a plain device, or when the check fails, linkTarget_ stays empty; canonical resolves the
    // whole chain of links.
    if (!std::filesystem::is_symlink(device, error)) return;
    const std::filesystem::path target = std::filesystem::canonical(device, error);
    if (!error) linkTarget_ = AnsiString(target.string());
}

void TForm1::SetWaiting(bool waiting) {
    // A repeated value tells nothing.
    if (waiting_ == waiting) return;
    waiting_ = waiting;
    TellPort();
}

void TForm1::FormDestroy(TObject *) {
    // The port is closed first, so no reading can arrive after the Left and closed events.
    ComThread1->ComClose();
    // Nothing comes after the port: the part in progress is told, then the close.
    if (!partComplete_ && !Measurement.AcceptedDigits().empty()) TellPart(MeasurementEvents::Part::Change::Left);
    Events.closed.Emit({});
}

void TForm1::SetPortName(const std::string &name) {
    // Maps the COM name of the component's port number to the given device or link.
    TSerialPorts::AssignDevice("COM" + IntToStr(ComThread1->Port()), name);
}

void TForm1::Button1Click(TObject *) { Measurement.DrawMaxLine(*Canvas); }

void TForm1::Button2Click(TObject *) { Measurement.DrawMinLine(*Canvas); }

void TForm1::Button3Click(TObject *) { Measurement.DrawAverageLine(*Canvas); }

void TForm1::Button4Click(TObject *) {
    AnsiString text;
    // With no samples, Roundness is false and Edit1 keeps its text.
    if (Measurement.Roundness(text)) Edit1->SetText(text);
    // Edit1 may cut an exponent off (4.99999999998835E-5 reads as 5): the
    // status line has the exact figure.
    places_->ShowRoundness(Measurement.AcceptedDigits(), DecimalSeparator());
}

void TForm1::Button5Click(TObject *) { Measurement.DrawPolarPlot(*Canvas); }

AnsiString TForm1::LineSettings() const {
    // For example, 9600 baud, 7 data bits, even parity and 2 stop bits give "9600 7E2".
    return IntToStr(ComThread1->Baud()) + " " + IntToStr(ComThread1->DataBits()) + ParityLetter(ComThread1->Parity()) +
           StopBitsText(ComThread1->StopBits());
}
