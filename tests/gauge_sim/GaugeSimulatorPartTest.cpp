/*
 * Checks GaugeSimulator::GeneratePart, which makes one revolution of diameters from a seed. A part
 * must be reproducible from its seed and differ for another seed. It must grow as a prefix when
 * more samples are asked for and stay within 14.9000 to 14.9999 on a four-decimal grid. Judged by
 * the amplitudes of its harmonics, it must be oval around 14.95 rather than noisy.
 */
#include "GaugeSimulator.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using gauge_sim::GaugeSimulator;

namespace {

// Amplitude of one harmonic of a full revolution of samples.
double HarmonicAmplitude(const std::vector<double> &samples, int order) {
    // One term of a discrete Fourier transform at this order. Doubled and divided by n, it gives
    // the amplitude, so samples A·cos(2π·order·k/n) return A.
    std::complex<double> sum;
    const double n = static_cast<double>(samples.size());
    for (std::size_t k = 0; k < samples.size(); ++k)
        sum += samples[k] * std::polar(1.0, -2.0 * std::numbers::pi * order * static_cast<double>(k) / n);
    return 2.0 * std::abs(sum) / n;
}

// The largest seed leaves room for seed + 1 below without wrapping past the unsigned maximum.
const unsigned kSeeds[] = {0, 1, 2, 42, 12345, 4'000'000'000u};

}  // namespace

TEST(GaugeSimulatorPart, SameSeedSamePartOtherSeedOtherPart) {
    for (unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        const std::vector<double> part = GaugeSimulator::GeneratePart(60, seed);
        EXPECT_EQ(part, GaugeSimulator::GeneratePart(60, seed));
        EXPECT_NE(part, GaugeSimulator::GeneratePart(60, seed + 1));
        // A shorter part is the start of the longer one.
        const std::vector<double> shorter = GaugeSimulator::GeneratePart(20, seed);
        EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), part.begin()));
    }
}

TEST(GaugeSimulatorPart, HasTheRequestedNumberOfSamples) {
    // Zero samples gives an empty part.
    for (unsigned count : {0u, 1u, 60u, 361u}) EXPECT_EQ(GaugeSimulator::GeneratePart(count, 7).size(), count) << count;
}

TEST(GaugeSimulatorPart, ValuesAreInRangeWithFourDecimals) {
    for (unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        for (double diameter : GaugeSimulator::GeneratePart(600, seed)) {
            ASSERT_GE(diameter, 14.9000);
            ASSERT_LE(diameter, 14.9999);
            const double tenThousandths = diameter * 1e4;
            // Multiplying by 1e4 must give a whole number within 1e-6, so 14.9123 passes and
            // 14.91235 fails.
            ASSERT_NEAR(tenThousandths, std::round(tenThousandths), 1e-6) << diameter;
        }
    }
}

TEST(GaugeSimulatorPart, IsOutOfRoundAroundTheNominal) {
    for (unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        const std::vector<double> part = GaugeSimulator::GeneratePart(60, seed);
        const auto [low, high] = std::minmax_element(part.begin(), part.end());
        // The spread over 60 samples must exceed 0.005, and the mean must lie within 0.002 of
        // 14.95.
        EXPECT_GT(*high - *low, 0.005);
        double mean = 0.0;
        for (double diameter : part) mean += diameter / static_cast<double>(part.size());
        EXPECT_NEAR(mean, 14.95, 0.002);
        // The shape, not noise, makes it out of round: the oval dominates
        // every harmonic a gauge would call noise.
        const double oval = HarmonicAmplitude(part, 2);
        for (int order = 8; order <= 29; ++order)
            EXPECT_GT(oval, 5 * HarmonicAmplitude(part, order)) << "harmonic " << order;
    }
}
