#pragma once

#include <string>
#include <string_view>

// What the gauge is, in one place: it reads a diameter of 14.9 mm plus its
// three digits in 0.0001 mm steps; a part is 30 samples, 6° apart. Exact
// figures are whole numbers of steps, put into text without binary rounding.
namespace Gauge {

constexpr long long kBaseSteps = 149000;  // 14.9 mm in 0.0001 mm steps
constexpr int kStepDecimals = 4;          // a step is 0.0001 mm
constexpr int kMaxSamples = 30;
constexpr int kAngleStepDeg = 6;

// The diameter of a reading with these digits, in 0.0001 mm steps.
constexpr long long DiameterSteps(int digits) { return kBaseSteps + digits; }
// The angle of sample i (1-based) around the part.
constexpr int AngleDeg(int sampleIndex) { return kAngleStepDeg * sampleIndex; }

// "14.9250" for the digits 250.
std::string DiameterText(int digits);
long double DiameterMm(int digits);
long double RadiusMm(int digits);

// n / 10^decimals as text with exactly that many decimals and a '.'.
std::string Fixed(long long n, int decimals);

// Reads a plain decimal ("14.9250", "0.00250", "-1.5", ".003") as n / 10^decimals
// exactly; false for anything else, for more decimals than given, or for a
// value whose n a long long cannot hold.
bool ParseDecimal(std::string_view text, int decimals, long long &scaled);

}  // namespace Gauge
