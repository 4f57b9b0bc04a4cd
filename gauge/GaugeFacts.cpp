/*
 * Converts gauge digits to diameters and radii. It also moves exact decimals between text and
 * whole numbers scaled by a power of ten, so figures are written and read without binary rounding.
 */
#include "GaugeFacts.h"

#include <limits>

namespace Gauge {

std::string DiameterText(int digits) { return Fixed(DiameterSteps(digits), kStepDecimals); }

long double DiameterMm(int digits) { return 14.9L + static_cast<long double>(digits) * 0.0001L; }

long double RadiusMm(int digits) { return DiameterMm(digits) / 2; }

// Fixed(5, 4) pads "5" to "00005" so that a whole digit remains, then splits it into "0.0005". A
// negative n is written as its magnitude with a '-' in front.
std::string Fixed(long long n, int decimals) {
    const bool negative = n < 0;
    std::string text = std::to_string(negative ? -n : n);
    if (static_cast<int>(text.size()) <= decimals)
        text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
    if (decimals > 0) {
        const std::size_t whole = text.size() - static_cast<std::size_t>(decimals);
        text = text.substr(0, whole) + '.' + text.substr(whole);
    }
    return negative ? "-" + text : text;
}

bool ParseDecimal(std::string_view text, int decimals, long long &scaled) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) ++i;
    long long value = 0;
    int digitsSeen = 0, fraction = 0;
    bool point = false;
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kLimit = kMax / 10;
    // 18 digits always fit: only a longer text needs the check at each digit
    // (a year of parts reads seven million decimals).
    const bool mayOverflow = text.size() - i > 18;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (point && ++fraction > decimals) return false;
        // A value beyond what n holds is refused, never wrapped.
        if (mayOverflow && (value > kLimit || (value == kLimit && c - '0' > kMax % 10))) return false;
        value = value * 10 + (c - '0');
        ++digitsSeen;
    }
    // Empty text, a bare sign or a bare point has no digit and is refused.
    if (digitsSeen == 0) return false;
    // Pads a short fraction up to the scale. ".003" with 5 decimals reads 3 and becomes 300, and
    // any step that would overflow is refused.
    for (; fraction < decimals; ++fraction) {
        if (value > kLimit) return false;
        value *= 10;
    }
    scaled = negative ? -value : value;
    return true;
}

}  // namespace Gauge
