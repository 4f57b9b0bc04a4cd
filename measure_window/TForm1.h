#pragma once

#include <functional>
#include <memory>
#include <string>

#include "GarbledLineWatch.h"
#include "MeasurementEvents.h"
#include "ReadingSplitter.h"
#include "StatusPlaces.h"
#include "TButton.h"
#include "TComThread.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMeasurement.h"
#include "TStatusLine.h"

// The measurement window: reads the gauge through ComThread1, shows the
// statistics, draws the trend chart as readings come, and on the buttons
// draws the level lines, shows the roundness and draws the polar plot. Its
// layout and the port settings come from Unit1.dfm.
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent *Owner);
    ~TForm1() override;

    AnsiString ClassName() const override { return "TForm1"; }
    std::any MethodAddress(const AnsiString &name) const override;

    // Published: bound by name to the components the resource made.
    ComThread::TComThread *ComThread1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TLabel *Label3 = nullptr;
    TLabel *Label4 = nullptr;
    TLabel *Label5 = nullptr;
    TLabel *Label6 = nullptr;
    TLabel *Label7 = nullptr;
    TLabel *Label8 = nullptr;
    TLabel *Label9 = nullptr;
    TLabel *Label10 = nullptr;
    TButton *Button1 = nullptr;
    TButton *Button2 = nullptr;
    TButton *Button3 = nullptr;
    TLabel *Label11 = nullptr;
    TEdit *Edit1 = nullptr;
    TButton *Button4 = nullptr;
    TButton *Button5 = nullptr;

    void ComThread1PacketReceived(TObject *Sender, AnsiString &buffer);
    void FormCreate(TObject *Sender);
    void FormDestroy(TObject *Sender);
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Button3Click(TObject *Sender);
    void Button4Click(TObject *Sender);
    void Button5Click(TObject *Sender);

    TMeasurement Measurement;
    TStatusLine *StatusLine = nullptr;

    // What the configuration says of the window.
    struct Options {
        // The device or link to read instead of the one the stored port
        // names; empty keeps the stored port.
        std::string portDevice;
        // Only a number with a point and at least four decimals within
        // 14.9000 ... 14.9999 is taken as a reading.
        bool strict = false;
        // The first reading after a complete part begins the next.
        bool autoNext = false;
    };
    // The options the next window is made with: the resource makes the
    // window, so they cannot come as an argument. The program sets them
    // once, from its configuration.
    static Options Configured;

    // The status line's places, whole, as one text: " | " between them.
    AnsiString StatusText() const { return StatusLine->Caption(); }
    AnsiString LineSettings() const;  // "9600 7E2"
    // The status line's places; others put their words in through it.
    StatusPlaces &Places() { return *places_; }

    // What happens here, for any number of listeners (MeasurementEvents).
    MeasurementEvents Events;
    // Back to the window at start: measurement, value labels, Edit1 and the
    // drawing area; the port stays open. Tells a part left unfinished, then
    // the next part started.
    void NewPart();
    // Takes the last accepted sample back and redraws the trend without it;
    // false when there is none.
    bool DiscardLastReading();
    // The port is opened by this name from now on (a device or a link).
    void SetPortName(const std::string &name);
    // Opens the port again by its name (the component closes it first); the
    // part in progress keeps its samples. True when it is open.
    bool ReopenPort();
    // While the port is being waited for, the status line says so.
    void SetWaiting(bool waiting);
    bool Waiting() const { return waiting_; }

private:
    template <class T>
    T *Bind(const char *name);
    // One reading of the gauge, cut from a packet with its line end: checks
    // it when readings are strict, decodes it, draws its trend step and
    // shows the values, or says why it was turned down.
    void HandleReading(const AnsiString &reading);
    void ShowValues();
    void TellPart(MeasurementEvents::Part::Change change);
    void TellPort();
    // The reader ended on an error: the status line says why, the cut-off
    // head of a reading and the port's state are told.
    void ReaderError();
    // The head of a reading whose rest never came is told, and shown.
    void ReadingCutOff(const AnsiString &piece, Failure::Code why);

    std::unique_ptr<StatusPlaces> places_;
    bool readerFailed_ = false;
    bool waiting_ = false;
    const Options options_ = Configured;
    // The part in progress was told complete (and not reopened since).
    bool partComplete_ = false;
    // Where the port's link pointed when it was last opened; empty when the
    // port is opened by the device itself.
    AnsiString linkTarget_;
    AnsiString linkName_;
    void PortOpened();
    // The texts the value labels and Edit1 had when the window was made.
    std::vector<std::pair<TControl *, AnsiString>> designTexts_;
    AnsiString edit1DesignText_;
};

extern TForm1 *Form1;
