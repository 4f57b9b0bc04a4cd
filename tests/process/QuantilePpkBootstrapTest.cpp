#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>

#include "QuantilePpkBootstrap.h"
#include "StageAnalysis.h"

namespace {

// Roundness in the records' 0.00001 mm, as the stage's figures call it.
constexpr long long kStep = 5;
constexpr long double kUnit = 1e-5L;

WeibullFit Fitted(double shape, double scale) {
    WeibullFit fit;
    fit.shape = shape;
    fit.scale = scale;
    return fit;
}

// The resamples are drawn from one seeded stream and fitted on as many
// threads as asked: the interval is the same to the last bit for the same
// stage, whatever the number of threads, and it lies about the estimate.
TEST(QuantilePpkBootstrap, TheIntervalIsTheSameForAnyNumberOfThreads) {
    struct Case {
        double shape, scale;
        long n;
    };
    for (const Case c : {Case{2.0, 0.0015, 30}, Case{1.2, 0.0008, 200}, Case{3.5, 0.0020, 1000000}}) {
        SCOPED_TRACE(c.n);
        const WeibullFit fit = Fitted(c.shape, c.scale);
        const long double upper = 0.005L;
        const auto once = QuantilePpkBootstrap::Interval(fit, c.n, upper, kStep, kUnit, StageAnalysis::FitRoundness, 1);
        ASSERT_TRUE(once);
        const long double ppk = QuantilePpkBootstrap::Ppk(fit, upper);
        EXPECT_LT(once->first, ppk);
        EXPECT_GT(once->second, ppk);
        for (unsigned threads : {1u, 2u, 7u, 0u}) {
            const auto again =
                QuantilePpkBootstrap::Interval(fit, c.n, upper, kStep, kUnit, StageAnalysis::FitRoundness, threads);
            ASSERT_TRUE(again) << threads;
            EXPECT_EQ(again->first, once->first) << threads;
            EXPECT_EQ(again->second, once->second) << threads;
        }
    }
}

// A fit that fails on one thread fails the interval, said to the caller
// rather than ending the program.
TEST(QuantilePpkBootstrap, AFitThatThrowsReachesTheCaller) {
    std::atomic<int> calls{0};
    const QuantilePpkBootstrap::Fitter failing = [&](const QuantilePpkBootstrap::Tally &tally) {
        if (++calls == 500) throw std::runtime_error("no memory for the fit");
        return StageAnalysis::FitRoundness(tally);
    };
    EXPECT_THROW(QuantilePpkBootstrap::Interval(Fitted(2.0, 0.0015), 50, 0.005L, kStep, kUnit, failing, 4),
                 std::runtime_error);
}

}  // namespace
