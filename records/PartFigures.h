#pragma once

#include <string>
#include <vector>

// The results of one part as exact decimals, computed in the gauge's own
// steps: a reading with the digits d is the diameter 14.9 + d × 0.0001 mm,
// so every diameter is a whole number of 0.0001 mm steps and every radius a
// whole number of 0.00005 mm. The window shows its floating-point texts;
// files others read get these.
class PartFigures {
public:
    // The digits of the accepted readings, in order.
    explicit PartFigures(std::vector<int> digits);

    int Samples() const { return static_cast<int>(steps_.size()); }
    // Diameter of sample i (0-based) with 4 decimals: "14.9250".
    std::string Diameter(int i) const;
    // Radii with 5 decimals ("7.46255"); empty without samples.
    std::string MaxRadius() const;
    std::string MinRadius() const;
    // The exact mean of the radii, rounded half away from zero to 7 decimals.
    std::string AverageRadius() const;
    // Largest minus smallest radius with 5 decimals ("0.00250").
    std::string Roundness() const;
    // The roundness in 0.00001 mm, for exact comparisons.
    long long RoundnessHundredThousandths() const;

private:
    std::vector<long long> steps_;  // diameters in 0.0001 mm
    long long max_ = 0, min_ = 0;
};
