#pragma once

#include <vector>

#include "AnsiString.h"
#include "GaugeFacts.h"
#include "TCanvas.h"

// One measurement: up to 30 samples at 6° steps around the part. Decodes
// each gauge reading into a radius, keeps the running statistics and the
// polar offsets, and draws the trend chart, the reference lines and the polar
// plot through a canvas. A new part starts it afresh (Reset).
//
// Values are computed in long double (x87 extended), left to right, and
// rounded to double only where they are stored here; drawing coordinates are
// truncated toward zero.
class TMeasurement {
public:
    static constexpr int MaxSamples = Gauge::kMaxSamples;
    static constexpr int AngleStepDeg = Gauge::kAngleStepDeg;

    enum class Outcome {
        Accepted,  // decoded, counted, drawn
        Ignored,   // beyond the 30th sample: counted, nothing else
        Rejected,  // not a reading: not counted, nothing drawn
    };
    struct Result {
        Outcome outcome;
        AnsiString message;  // the conversion error of a rejected reading
        AnsiString tried;    // the digits a rejected reading was read for
    };

    // Handles one packet; never raises for a malformed reading.
    Result PacketReceived(const AnsiString &buffer, TCanvas &canvas);

    // Readings taken into the statistics so far (at most 30).
    int AcceptedSamples() const { return SampleCount < MaxSamples ? SampleCount : MaxSamples; }
    // The gauge digits of the accepted readings, in order.
    const std::vector<int> &AcceptedDigits() const { return acceptedDigits_; }

    // Back to the state before the first reading.
    void Reset();
    // Takes the last accepted reading back as if it had never come: the
    // others are replayed through the same arithmetic, and their trend steps
    // drawn on the canvas (which the caller has cleared). False when there
    // is none.
    bool DiscardLast(TCanvas &canvas);

    void DrawMaxLine(TCanvas &canvas) const;      // aqua
    void DrawMinLine(TCanvas &canvas) const;      // lime
    void DrawAverageLine(TCanvas &canvas) const;  // fuchsia
    // Maximum minus minimum as text; false (text untouched) before the first
    // sample, when there is no roundness to show.
    bool Roundness(AnsiString &text) const;
    // The same as an exact decimal in mm ("0.00005"): every radius is a whole
    // number of gauge steps (0.00005 mm) above 7.45 mm, so the difference of
    // the steps is exact where the difference of the doubles is not. False
    // before the first sample.
    bool RoundnessDecimal(AnsiString &text, char decimalSeparator) const;
    void DrawPolarPlot(TCanvas &canvas) const;

    // A message with control characters made visible ("\r", "\x01").
    static AnsiString Visible(const AnsiString &text);

    int SampleCount = 0;
    int RawReading = 0;
    double CurrentRadius = 0.0;
    double RadiusSum = 0.0;
    double AverageRadius = 0.0;
    double MaxRadius = 7.0;
    double MinRadius = 8.0;
    double SampleAngle = 0.0;
    double SampleCos = 0.0;
    double SampleSin = 0.0;
    double PolarX[MaxSamples] = {};
    double PolarY[MaxSamples] = {};
    double TrendLastX = 50.0;
    double TrendLastY = 130.0;
    const double PolarCenterX = 550.0;
    const double PolarCenterY = 150.0;

private:
    void Accept(int digits, TCanvas &canvas);
    void DrawTrendStep(TCanvas &canvas);

    std::vector<int> acceptedDigits_;
    void DrawLevel(TCanvas &canvas, TColor color, double value) const;
};
