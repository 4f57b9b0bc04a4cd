/*
 * Converts the gauge's reading digits to diameter steps once, in the constructor, and keeps the
 * largest and smallest. Every figure is then formatted from those whole numbers with Gauge::Fixed,
 * so none passes through floating point.
 */
#include "PartFigures.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "GaugeFacts.h"

using Gauge::Fixed;

PartFigures::PartFigures(std::vector<int> digits) {
    for (int d : digits) steps_.push_back(Gauge::DiameterSteps(d));
    if (!steps_.empty()) {
        max_ = *std::max_element(steps_.begin(), steps_.end());
        min_ = *std::min_element(steps_.begin(), steps_.end());
    }
}

// at throws std::out_of_range for an index outside the samples.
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
    // Adding n before dividing by 2n rounds a half upward, which is away from zero for this
    // positive sum. For example, scaled 500 over n 8 is 62.5, and (1000 + 8) / 16 gives 63.
    return Fixed((2 * scaled + n) / (2 * n), 7);
}

// With no samples, max_ and min_ stay 0, so this gives 0 while the text forms give empty.
long long PartFigures::RoundnessHundredThousandths() const { return (max_ - min_) * 5; }

std::string PartFigures::Roundness() const { return steps_.empty() ? "" : Fixed(RoundnessHundredThousandths(), 5); }
