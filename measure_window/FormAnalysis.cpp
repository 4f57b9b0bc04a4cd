#include "FormAnalysis.h"

#include "GaugeFacts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

// Marks the note's paragraphs for Qt's translation tools without making this
// file depend on Qt; the same definition as Qt's own.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace {
// Amplitudes closer than this count as equal when picking the dominant UPR,
// so rounding noise in the sums cannot choose between two equal harmonics.
// Far below the smallest amplitude a gauge step can make (0.05 µm / 15).
constexpr long double kEqualUm = 1e-9L;

const char *const kNote[] = {
    QT_TRANSLATE_NOOP("FormAnalysis",
                      "How the part is measured: the gauge takes two-point diameters at 30 angles, 6\u00b0 apart, "
                      "over half a turn. Each radius shown is half a diameter, so the roundness (largest minus "
                      "smallest radius) is a two-point roundness, free of any error in centring the part."),
    QT_TRANSLATE_NOOP("FormAnalysis",
                      "The same diameters carry the even harmonics of the form: 2, 4, 6 ... 30 undulations per "
                      "revolution (UPR). The bars show their amplitudes in the radius, in \u00b5m; UPR 2 is the "
                      "ovality."),
    QT_TRANSLATE_NOOP("FormAnalysis",
                      "Odd-lobed form (3, 5, 7 ... UPR, a shape of constant width) has the same diameter in every "
                      "direction. It is invisible to this and to any two-point method: such a part shows no even "
                      "harmonics and a roundness of 0 while it is not round. A V-block or a rotary-table (radial) "
                      "measurement finds it."),
};
}  // namespace

FormAnalysis::FormAnalysis(const std::vector<double> &diametersMm)
    : count_(static_cast<int>(std::min<std::size_t>(diametersMm.size(), INT_MAX))) {
    if (diametersMm.size() < Samples) {
        status_ = Status::TooFew;
        return;
    }
    if (diametersMm.size() > Samples) {
        status_ = Status::TooMany;
        return;
    }
    if (!std::all_of(diametersMm.begin(), diametersMm.end(), [](double d) { return std::isfinite(d); })) {
        status_ = Status::NotANumber;
        return;
    }
    status_ = Status::Complete;

    // Work with the half-diameters' deviations from the first one, in µm: a
    // part with equal diameters then gives sums of exact zeros.
    const auto [lowest, highest] = std::minmax_element(diametersMm.begin(), diametersMm.end());
    rangeUm_ = static_cast<double>((static_cast<long double>(*highest) - *lowest) * 1000.0L);
    long double deviation[Samples];
    for (int k = 0; k < Samples; ++k)
        deviation[k] = (static_cast<long double>(diametersMm[static_cast<std::size_t>(k)]) - diametersMm[0]) * 500.0L;

    long double largest = 0.0L;
    long double amplitude[Harmonics];
    for (int m = 1; m <= Harmonics; ++m) {
        long double re = 0.0L, im = 0.0L;
        for (int k = 1; k <= Samples; ++k) {
            // Sample k lies at 6k degrees; UPR 2m turns m times over its 30 samples.
            const long double phase = 2.0L * std::numbers::pi_v<long double> * ((m * k) % Samples) / Samples;
            re += deviation[k - 1] * std::cos(phase);
            im -= deviation[k - 1] * std::sin(phase);
        }
        // Below the Nyquist harmonic the energy is split between m and 30 - m.
        const long double scale = m < Harmonics ? 2.0L / Samples : 1.0L / Samples;
        amplitude[m - 1] = scale * std::hypot(re, im);
        amplitudes_[static_cast<std::size_t>(m - 1)] = static_cast<double>(amplitude[m - 1]);
        largest = std::max(largest, amplitude[m - 1]);
    }
    if (*highest == *lowest) return;  // perfectly even: no dominant form
    for (int m = 1; m <= Harmonics; ++m)
        if (amplitude[m - 1] >= largest - kEqualUm) {
            dominant_ = 2 * m;
            break;
        }
}

std::vector<double> FormAnalysis::DiametersMm(const std::vector<int> &gaugeDigits) {
    std::vector<double> diameters;
    diameters.reserve(gaugeDigits.size());
    // In whole 0.0001 mm steps first, so each is the double nearest its decimal.
    for (int d : gaugeDigits) diameters.push_back(static_cast<double>(Gauge::DiameterSteps(d)) / 10000.0);
    return diameters;
}

double FormAnalysis::AmplitudeUm(int upr) const {
    if (!Complete() || upr < 2 || upr > 2 * Harmonics || upr % 2 != 0) return 0.0;
    return amplitudes_[static_cast<std::size_t>(upr / 2 - 1)];
}

std::string FormAnalysis::MethodNote(const Translate &translate) {
    std::string note;
    for (const char *paragraph : kNote) {
        if (!note.empty()) note += "\n\n";
        note += translate ? translate(TranslationContext, paragraph) : std::string(paragraph);
    }
    return note;
}
