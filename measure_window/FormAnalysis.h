#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// The form of a part as two-point diameters show it. The gauge takes 30
// diameters over half a turn (sample k at 6k degrees, k = 1 ... 30); half a
// diameter is the mean of the two opposite radii, so it keeps the even
// harmonics of the radius (2, 4, ... 30 undulations per revolution, UPR) and
// cancels every odd one.
//
// Amplitudes come from the discrete Fourier transform of the 30
// half-diameters h_k with the angle 6k degrees: a radius
// r(θ) = r0 + A cos(nθ + φ), n even, gives the amplitude A at UPR n for any
// phase φ, except at UPR 30, where the 30 samples see only A |cos φ|.
// Plain C++, no Qt.
class FormAnalysis {
public:
    static constexpr int Samples = 30;    // diameters of a complete part
    static constexpr int Harmonics = 15;  // UPR 2, 4, ... 30

    enum class Status {
        Complete,    // 30 finite diameters: analysed
        TooFew,      // fewer than 30: nothing analysed
        TooMany,     // more than 30: nothing analysed
        NotANumber,  // a diameter is infinite or not a number
    };

    // Diameters D1 ... D30 in millimetres, in the order the gauge took them.
    explicit FormAnalysis(const std::vector<double> &diametersMm);

    // The diameters of readings given by their gauge digits d (as
    // TMeasurement::AcceptedDigits keeps them): 14.9 + d × 0.0001 mm.
    static std::vector<double> DiametersMm(const std::vector<int> &gaugeDigits);

    Status State() const { return status_; }
    bool Complete() const { return status_ == Status::Complete; }
    int Diameters() const { return count_; }

    // Amplitude of the radius at UPR 2 (m + 1), in micrometres; index m = 0 ... 14.
    const std::array<double, Harmonics> &AmplitudesUm() const { return amplitudes_; }
    // Amplitude at an even UPR 2 ... 30 (0 for any other UPR or an incomplete part).
    double AmplitudeUm(int upr) const;
    // The UPR with the largest amplitude (the lowest of equal ones); 0 when
    // every diameter is the same, so there is no even form at all.
    int DominantUpr() const { return dominant_; }
    // The UPR 2 amplitude: half the difference of the largest and smallest
    // diameter of a purely oval part.
    double OvalityUm() const { return amplitudes_[0]; }
    // Largest minus smallest diameter, in micrometres.
    double DiameterRangeUm() const { return rangeUm_; }

    // What the measurement can and cannot see, in English, as one text of
    // paragraphs separated by blank lines. Each paragraph is passed through
    // translate(TranslationContext, paragraph) first, so a window shows it in
    // its language; without a translator the English text is returned.
    static constexpr const char *TranslationContext = "FormAnalysis";
    using Translate = std::function<std::string(const char *context, const char *source)>;
    static std::string MethodNote(const Translate &translate = {});

private:
    Status status_ = Status::TooFew;
    int count_ = 0;
    std::array<double, Harmonics> amplitudes_{};
    int dominant_ = 0;
    double rangeUm_ = 0.0;
};
