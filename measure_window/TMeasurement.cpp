/*
 * Turns gauge readings into radius statistics and drawings. PacketReceived reads three decimals of
 * a reading as an integer, and Accept turns that into a radius, updates the sum, average, max and
 * min, stores a polar point per sample and draws a trend step. Reset restores the start values,
 * and DiscardLast replays the kept digits through Accept. The drawing methods only read stored
 * state, while RoundnessDecimal computes in whole gauge steps so the result is exact.
 */
#include "TMeasurement.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "GaugeFacts.h"
#include "SysUtils.h"

namespace {
// Constants with the precision the measurement is defined in: doubles,
// except 1/180, which is held in extended precision.
constexpr double kReferenceRadius = 7.46;
// The gauge's step and base (GaugeFacts) as the doubles 0.0001 and 14.9.
constexpr double kScale = 1.0 / 10000;
constexpr double kOffset = Gauge::kBaseSteps / 10000.0;
static_assert(Gauge::kStepDecimals == 4 && kScale == 0.0001 && kOffset == 14.9);
constexpr double kHalf = 0.5;
constexpr double kPolarGain = 300;
constexpr double kPi = 3.141592653589793;
constexpr long double kOneOver180 = 1.0L / 180.0L;
constexpr int kAngularStep = Gauge::kAngleStepDeg;

constexpr int kChartLeft = 50, kChartTop = 50, kChartRight = 350, kChartBottom = 150;
constexpr double kChartBase = 150;
constexpr double kChartGain = 2000;
constexpr int kAxisLabelY = 160;
constexpr double kPolarPixelsPerUnit = 10;

// A gauge step is 0.0001 mm of diameter, 0.00005 mm of radius.
constexpr long double kStepsPerMm = 20000;
// Half of 0.0001 mm is 0.00005 mm, which is 5 hundred-thousandths of a millimetre.
constexpr long long kHundredThousandthsPerStep = 5;

// The chart row of a radius, truncated toward zero.
int TrendY(double radius) {
    // For radius 7.4625: 150 - 0.0025 × 2000 = 145.
    return static_cast<int>(kChartBase - (static_cast<long double>(radius) - kReferenceRadius) * kChartGain);
}
}  // namespace

TMeasurement::Result TMeasurement::PacketReceived(const AnsiString &buffer, TCanvas &canvas) {
    // Ignored packets also count; the cap keeps an endless stream from overflowing.
    if (SampleCount < INT_MAX) ++SampleCount;
    // Past MaxSamples, RawReading and every statistic stay unchanged.
    if (SampleCount > MaxSamples) return {Outcome::Ignored, {}, {}};

    const int point = buffer.Pos(".");
    // Takes the three characters starting two after the point: for "14.9250" the point is at
    // position 3, so SubString(5, 3) is "250".
    const AnsiString digits = buffer.SubString(point + 2, 3);
    try {
        RawReading = StrToInt(digits);
    } catch (const EConvertError &e) {
        // A reading that is not one must not take a sample's place: the next
        // good one keeps its angle and the average its divisor.
        --SampleCount;
        return {Outcome::Rejected, e.Message(), digits};
    }
    Accept(RawReading, canvas);
    return {Outcome::Accepted, {}, {}};
}

void TMeasurement::Accept(int digits, TCanvas &canvas) {
    acceptedDigits_.push_back(digits);
    RawReading = digits;
    // Digits 250 give (0.025 + 14.9) × 0.5 = 7.4625.
    CurrentRadius = static_cast<double>((static_cast<long double>(RawReading) * kScale + kOffset) * kHalf);
    RadiusSum = static_cast<double>(static_cast<long double>(RadiusSum) + CurrentRadius);
    // SampleCount equals the accepted count here, because rejected readings undo their increment
    // and ignored ones return before this point.
    AverageRadius = static_cast<double>(static_cast<long double>(RadiusSum) / SampleCount);
    if (CurrentRadius > MaxRadius) MaxRadius = CurrentRadius;
    if (CurrentRadius < MinRadius) MinRadius = CurrentRadius;

    SampleAngle = static_cast<double>(static_cast<long double>(kAngularStep * SampleCount) * kPi * kOneOver180);
    SampleCos = std::cos(SampleAngle);
    SampleSin = std::sin(SampleAngle);
    const long double deviation = (static_cast<long double>(CurrentRadius) - kReferenceRadius) * kPolarGain;
    // SampleCount is between 1 and MaxSamples here, so the index stays within the arrays.
    PolarX[SampleCount - 1] = static_cast<double>(deviation * SampleCos);
    PolarY[SampleCount - 1] = static_cast<double>(deviation * SampleSin);

    DrawTrendStep(canvas);
}

void TMeasurement::Reset() {
    SampleCount = 0;
    RawReading = 0;
    CurrentRadius = 0.0;
    RadiusSum = 0.0;
    AverageRadius = 0.0;
    // Any three-digit reading gives a radius from 7.45 to 7.49995, so the first sample replaces
    // both bounds.
    MaxRadius = 7.0;
    MinRadius = 8.0;
    SampleAngle = 0.0;
    SampleCos = 0.0;
    SampleSin = 0.0;
    for (int i = 0; i < MaxSamples; ++i) PolarX[i] = PolarY[i] = 0.0;
    TrendLastX = 50.0;
    TrendLastY = 130.0;
    acceptedDigits_.clear();
}

bool TMeasurement::DiscardLast(TCanvas &canvas) {
    if (acceptedDigits_.empty()) return false;
    // The digits are copied before Reset clears them.
    std::vector<int> kept(acceptedDigits_.begin(), acceptedDigits_.end() - 1);
    Reset();
    for (int digits : kept) {
        // The increment mirrors PacketReceived, because Accept expects the count to include the
        // sample already.
        ++SampleCount;
        Accept(digits, canvas);
    }
    return true;
}

void TMeasurement::DrawTrendStep(TCanvas &canvas) {
    canvas.Pen->Color = clBlue;
    canvas.Pen->Width = 2;
    // The axis labels and the frame are drawn again on each step.
    for (int k = 0; k <= MaxSamples; k += 5) canvas.TextOut(10 * k + 50, kAxisLabelY, IntToStr(k));
    canvas.MoveTo(kChartLeft, kChartTop);
    canvas.LineTo(kChartRight, kChartTop);
    canvas.LineTo(kChartRight, kChartBottom);
    canvas.LineTo(kChartLeft, kChartBottom);
    canvas.LineTo(kChartLeft, kChartTop);

    canvas.MoveTo(static_cast<int>(TrendLastX), static_cast<int>(TrendLastY));
    // Sample 1 sits at x 60, and each later sample 10 pixels to the right.
    const int x = 10 * SampleCount + 50;
    const int y = TrendY(CurrentRadius);
    TrendLastX = x;
    TrendLastY = y;
    canvas.Pen->Color = clRed;
    canvas.Pen->Width = 1;
    canvas.LineTo(x, y);
}

void TMeasurement::DrawLevel(TCanvas &canvas, TColor color, double value) const {
    canvas.Pen->Color = color;
    canvas.Pen->Width = 1;
    const int y = TrendY(value);
    canvas.MoveTo(kChartLeft, y);
    canvas.LineTo(kChartRight, y);
}

void TMeasurement::DrawMaxLine(TCanvas &canvas) const { DrawLevel(canvas, clAqua, MaxRadius); }
void TMeasurement::DrawMinLine(TCanvas &canvas) const { DrawLevel(canvas, clLime, MinRadius); }
void TMeasurement::DrawAverageLine(TCanvas &canvas) const { DrawLevel(canvas, clFuchsia, AverageRadius); }

bool TMeasurement::Roundness(AnsiString &text) const {
    if (AcceptedSamples() == 0) return false;
    // The double difference can show binary error, such as 4.99999999998835E-5.
    text = FloatToStr(static_cast<double>(static_cast<long double>(MaxRadius) - MinRadius));
    return true;
}

bool TMeasurement::RoundnessDecimal(AnsiString &text, char decimalSeparator) const {
    if (AcceptedSamples() == 0) return false;
    // Radius steps of 0.00005 mm; a stored radius is within 1e-15 of its step.
    auto steps = [](double radius) { return std::llround(static_cast<long double>(radius) * kStepsPerMm); };
    // Max 7.4625 and min 7.46 give (149250 - 149200) × 5 = 250, which becomes "0" plus the
    // separator plus "0025".
    const long long hundredThousandths = (steps(MaxRadius) - steps(MinRadius)) * kHundredThousandthsPerStep;
    std::string decimals = std::to_string(hundredThousandths % 100000);
    decimals.insert(0, 5 - decimals.size(), '0');
    // With a zero difference find_last_not_of returns npos, npos + 1 wraps to 0, everything is
    // erased, and the text is just "0".
    decimals.erase(decimals.find_last_not_of('0') + 1);
    text = IntToStr(hundredThousandths / 100000);
    if (!decimals.empty()) text += AnsiString(std::string(1, decimalSeparator) + decimals);
    return true;
}

void TMeasurement::DrawPolarPlot(TCanvas &canvas) const {
    // The samples cover 6° to 180°; each is drawn again turned by 180° about
    // the centre to complete the turn.
    auto px = [&](int i) {
        return static_cast<int>(static_cast<long double>(PolarX[i]) * kPolarPixelsPerUnit + PolarCenterX);
    };
    auto py = [&](int i) {
        return static_cast<int>(static_cast<long double>(PolarY[i]) * kPolarPixelsPerUnit + PolarCenterY);
    };
    // qx and qy subtract the offset that px and py add, which reflects each point through the
    // centre.
    auto qx = [&](int i) {
        return static_cast<int>(PolarCenterX - static_cast<long double>(PolarX[i]) * kPolarPixelsPerUnit);
    };
    auto qy = [&](int i) {
        return static_cast<int>(PolarCenterY - static_cast<long double>(PolarY[i]) * kPolarPixelsPerUnit);
    };

    canvas.Pen->Color = clBlue;
    canvas.Pen->Width = 1;
    canvas.MoveTo(px(0), py(0));
    // Every one of the MaxSamples entries is drawn; entries not yet filled are 0 and fall on the
    // centre.
    for (int i = 0; i < MaxSamples; ++i) canvas.LineTo(px(i), py(i));
    canvas.LineTo(qx(0), qy(0));
    canvas.MoveTo(qx(0), qy(0));
    for (int i = 0; i < MaxSamples; ++i) canvas.LineTo(qx(i), qy(i));
    // Joins the last reflected point back to the first, which closes the outline.
    canvas.LineTo(px(0), py(0));
}

AnsiString TMeasurement::Visible(const AnsiString &text) {
    std::string out;
    for (char ch : text.str()) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                // Other control bytes and bytes from 0x7F up become an uppercase \xNN, so 0xC3
                // shows as "\xC3".
                if (c < 0x20 || c >= 0x7F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", c);
                    out += hex;
                } else {
                    out += ch;
                }
        }
    }
    return AnsiString(out);
}
