#pragma once

#include <optional>
#include <string>

#include "GaugeFacts.h"
#include "Tolerance.h"

// What the drawing asks of a part: a roundness tolerance and the smallest
// and largest diameter, each optional. A diameter limit is a whole number of
// the gauge's 0.0001 mm steps within what the gauge reads, so a part is
// judged exactly, step against step.
class Limits {
public:
    // 14.9000 and 14.9999 mm in gauge steps: the readings "14.9000" … "14.9999".
    static constexpr long long kSmallestSteps = Gauge::DiameterSteps(0);
    static constexpr long long kLargestSteps = Gauge::DiameterSteps(999);

    enum class Field { Roundness, SizeMin, SizeMax };
    // Why a value is refused; the window words it in the user's language.
    enum class Problem { None, NotANumber, TooManyDecimals, OutOfRange, MinAboveMax };
    struct Refusal {
        Field field = Field::Roundness;
        Problem problem = Problem::None;
        std::string text;  // the value refused, trimmed
    };

    // Reads a diameter in mm, "14.925", "14.9250" or "14,9250"; empty text is
    // no limit. Finer than a gauge step (14.92505) or outside 14.9000 …
    // 14.9999 is a problem; steps is left as it was then.
    static Problem ReadSize(const std::string &text, std::optional<long long> &steps);
    // Reads the three fields at once, as the Limits dialog, the command line
    // and the settings give them: either all are good and out takes them, or
    // out is unchanged and the first refusal says why.
    static bool Read(const std::string &roundness, const std::string &sizeMin, const std::string &sizeMax, Limits &out,
                     Refusal &refusal);
    // Takes values already read; false (and nothing changed) when the
    // smallest diameter is above the largest.
    bool Set(const Tolerance &roundness, std::optional<long long> sizeMinSteps, std::optional<long long> sizeMaxSteps);

    const Tolerance &Roundness() const { return roundness_; }
    std::optional<long long> SizeMinSteps() const { return sizeMin_; }
    std::optional<long long> SizeMaxSteps() const { return sizeMax_; }
    // The diameter limits with the gauge's 4 decimals ("14.9300"); empty when not set.
    std::string SizeMinText() const;
    std::string SizeMaxText() const;
    // Whether anything is judged at all.
    bool AnySet() const { return roundness_.IsSet() || sizeMin_ || sizeMax_; }

    bool operator==(const Limits &other) const {
        return roundness_.Text() == other.roundness_.Text() && sizeMin_ == other.sizeMin_ && sizeMax_ == other.sizeMax_;
    }

private:
    Tolerance roundness_;
    std::optional<long long> sizeMin_, sizeMax_;
};
