#include "QuantilePpkBootstrap.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr long double kUpperQuantile = 0.99865L, kMedian = 0.5L;

// The fraction p of sorted values below the result, between neighbours as
// NumPy's default does.
long double Percentile(const std::vector<long double> &sorted, long double p) {
    const long double at = p * static_cast<long double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(at));
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (at - static_cast<long double>(below)) * (sorted[below + 1] - sorted[below]);
}

}  // namespace

long double QuantilePpkBootstrap::Ppk(const WeibullFit &fit, long double upper) {
    const long double median = fit.Quantile(kMedian);
    return (upper - median) / (fit.Quantile(kUpperQuantile) - median);
}

std::optional<std::pair<long double, long double>> QuantilePpkBootstrap::Interval(const WeibullFit &fit, long n,
                                                                                  long double upper, long long step,
                                                                                  long double unit,
                                                                                  const Fitter &fitter) {
    if (n < 2 || step <= 0 || fit.shape <= 0 || fit.scale <= 0) return std::nullopt;
    // The chance of each step: the values the gauge rounds to k steps lie in
    // [(k − ½) step, (k + ½) step); steps follow until the tail left is too
    // small to be drawn once in a million stages.
    const long double k = fit.shape, lambda = fit.scale, width = static_cast<long double>(step) * unit;
    auto survival = [&](long double x) { return x <= 0 ? 1.0L : std::exp(-std::pow(x / lambda, k)); };
    std::vector<long double> chances;
    long double left = 1;
    for (long long s = 0; left > 1e-6L / static_cast<long double>(n) && s < 1000000; ++s) {
        const long double next = survival((static_cast<long double>(s) + 0.5L) * width);
        chances.push_back(left - next);
        left = next;
    }
    chances.back() += left;

    std::mt19937_64 random(kSeed);
    std::vector<long double> ppks;
    ppks.reserve(kResamples);
    Tally tally;
    for (int r = 0; r < kResamples; ++r) {
        tally.clear();
        long remaining = n;
        long double mass = 1;
        for (std::size_t s = 0; s < chances.size() && remaining > 0; ++s) {
            long count = remaining;
            if (s + 1 < chances.size() && chances[s] < mass) {
                std::binomial_distribution<long> draw(remaining, static_cast<double>(chances[s] / mass));
                count = draw(random);
            }
            mass -= chances[s];
            remaining -= count;
            if (count > 0) tally.emplace_back(static_cast<long long>(s) * step, count);
        }
        if (const std::optional<WeibullFit> again = fitter(tally)) ppks.push_back(Ppk(*again, upper));
    }
    if (ppks.size() < static_cast<std::size_t>(kResamples) * 95 / 100) return std::nullopt;
    std::sort(ppks.begin(), ppks.end());
    return std::pair{Percentile(ppks, 0.025L), Percentile(ppks, 0.975L)};
}
