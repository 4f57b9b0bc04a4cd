/*
 * Judges a complete part against its limits and collects one Reason per failed check, in the order
 * roundness, smallest diameter, largest diameter. The result is then written either as the
 * ';'-joined codes of the reasons column or as the logger's sentence. An incomplete part, one with
 * no readings, or one with no limit set keeps an empty verdict and no reasons. Any other part
 * becomes PASS or FAIL, depending on whether a reason was collected.
 */
#include "PartVerdict.h"

#include "GaugeFacts.h"
#include "PartFigures.h"

namespace {
// The number of places the tolerance is shown with in a roundness reason, as in "0.00500".
constexpr int kRoundnessDecimals = 5;
}  // namespace

PartVerdict::PartVerdict(const std::vector<int> &digits, bool complete, const Limits &limits) {
    if (!complete || digits.empty() || !limits.AnySet()) return;
    const PartFigures figures(digits);
    const Tolerance &tolerance = limits.Roundness();
    // Roundness is handed to the tolerance as its figure in hundred-thousandths of a millimetre.
    if (!tolerance.Passes(figures.RoundnessHundredThousandths()))
        reasons_.push_back({Check::Roundness, figures.Roundness(), tolerance.Text(kRoundnessDecimals), 0});
    // The first diameter furthest below the smallest, then above the largest.
    std::size_t lowest = 0, highest = 0;
    // Strict comparisons keep the first index on a tie: digits {5, 3, 3} give lowest = 1. Starting
    // both at 0 makes a single reading both the lowest and the highest.
    for (std::size_t i = 1; i < digits.size(); ++i) {
        if (digits[i] < digits[lowest]) lowest = i;
        if (digits[i] > digits[highest]) highest = i;
    }
    // Only the extreme diameter on each side is tested, so there is at most one size_min and one
    // size_max reason. The angle belongs to sample lowest + 1, because samples are numbered from
    // 1.
    if (const auto min = limits.SizeMinSteps(); min && Gauge::DiameterSteps(digits[lowest]) < *min)
        reasons_.push_back({Check::SizeMin, figures.Diameter(static_cast<int>(lowest)), limits.SizeMinText(),
                            Gauge::AngleDeg(static_cast<int>(lowest + 1))});
    if (const auto max = limits.SizeMaxSteps(); max && Gauge::DiameterSteps(digits[highest]) > *max)
        reasons_.push_back({Check::SizeMax, figures.Diameter(static_cast<int>(highest)), limits.SizeMaxText(),
                            Gauge::AngleDeg(static_cast<int>(highest + 1))});
    verdict_ = reasons_.empty() ? "PASS" : "FAIL";
}

const char *PartVerdict::Code(Check check) {
    switch (check) {
        case Check::Roundness: return "roundness";
        case Check::SizeMin: return "size_min";
        case Check::SizeMax: return "size_max";
    }
    // Reached only for a value outside the enumeration, which gets an empty code.
    return "";
}

std::string PartVerdict::Codes() const {
    std::string codes;
    // Appended piece by piece: GCC 12's -Wrestrict misreads a prepended temporary.
    for (const Reason &reason : reasons_) {
        // The separator goes only between codes: failing roundness and size_max gives
        // "roundness;size_max".
        if (!codes.empty()) codes += ';';
        codes += Code(reason.check);
    }
    return codes;
}

std::string PartVerdict::LogText() const {
    // A pass, or a part with no verdict, has no reasons, so this returns "PASS" or an empty
    // string.
    if (reasons_.empty()) return verdict_;
    std::string text = verdict_ + " (";
    for (std::size_t i = 0; i < reasons_.size(); ++i) {
        const Reason &r = reasons_[i];
        if (i > 0) text += "; ";
        // Roundness is always written as above its limit. A size reason picks < or > by its check
        // and adds the angle where that diameter lies, with a degree sign.
        if (r.check == Check::Roundness) text += "roundness " + r.value + " > " + r.limit;
        else
            text += "diameter " + r.value + (r.check == Check::SizeMin ? " < " : " > ") + r.limit + " at " +
                    std::to_string(r.angleDeg) + "\u00b0";
    }
    return text + ")";
}
