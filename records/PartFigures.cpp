#include "PartFigures.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {
// 14.9 mm in the gauge's 0.0001 mm steps.
constexpr long long kOffsetSteps = 149000;
}  // namespace

PartFigures::PartFigures(std::vector<int> digits) {
    for (int d : digits) steps_.push_back(kOffsetSteps + d);
    if (!steps_.empty()) {
        max_ = *std::max_element(steps_.begin(), steps_.end());
        min_ = *std::min_element(steps_.begin(), steps_.end());
    }
}

std::string PartFigures::Fixed(long long n, int decimals) {
    const bool negative = n < 0;
    std::string digits = std::to_string(negative ? -n : n);
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    if (decimals > 0) {
        const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
        digits = digits.substr(0, whole) + '.' + digits.substr(whole);
    }
    return negative ? "-" + digits : digits;
}

std::string PartFigures::Diameter(int i) const { return Fixed(steps_.at(static_cast<std::size_t>(i)), 4); }

// A radius of s diameter steps is s × 5 hundred-thousandths.
std::string PartFigures::MaxRadius() const { return steps_.empty() ? "" : Fixed(max_ * 5, 5); }
std::string PartFigures::MinRadius() const { return steps_.empty() ? "" : Fixed(min_ * 5, 5); }

std::string PartFigures::AverageRadius() const {
    if (steps_.empty()) return "";
    // mean radius = sum / n × 0.00005 mm = sum × 500 / n × 10^-7 mm
    const long long sum = std::accumulate(steps_.begin(), steps_.end(), 0LL);
    const long long n = static_cast<long long>(steps_.size());
    const long long scaled = sum * 500;  // positive: diameters are above 14.89 mm
    return Fixed((2 * scaled + n) / (2 * n), 7);
}

long long PartFigures::RoundnessHundredThousandths() const { return (max_ - min_) * 5; }

std::string PartFigures::Roundness() const { return steps_.empty() ? "" : Fixed(RoundnessHundredThousandths(), 5); }
