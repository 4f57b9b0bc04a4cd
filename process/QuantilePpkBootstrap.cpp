#include "QuantilePpkBootstrap.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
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
                                                                                  const Fitter &fitter,
                                                                                  unsigned threads) {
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

    // Every stage is drawn first, in turn, from the one stream: cheap, and the
    // draws do not depend on how the fits are shared out.
    std::mt19937_64 random(kSeed);
    std::vector<Tally> tallies(kResamples);
    for (Tally &tally : tallies) {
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
    }

    // The fits, the bootstrap's cost, on every core: each resample's Ppk has
    // its own place, taken by whichever thread comes first.
    std::vector<std::optional<long double>> fitted(kResamples);
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        try {
            for (int r; (r = next.fetch_add(1, std::memory_order_relaxed)) < kResamples;) {
                const std::size_t at = static_cast<std::size_t>(r);
                if (const std::optional<WeibullFit> again = fitter(tallies[at])) fitted[at] = Ppk(*again, upper);
            }
        } catch (...) {
            next = kResamples;  // the others stop too
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < std::min<unsigned>(threads, kResamples); ++t) helpers.emplace_back(work);
        work();
    }
    if (failure) std::rethrow_exception(failure);

    std::vector<long double> ppks;
    ppks.reserve(kResamples);
    for (const std::optional<long double> &ppk : fitted)
        if (ppk) ppks.push_back(*ppk);
    if (ppks.size() < static_cast<std::size_t>(kResamples) * 95 / 100) return std::nullopt;
    std::sort(ppks.begin(), ppks.end());
    return std::pair{Percentile(ppks, 0.025L), Percentile(ppks, 0.975L)};
}
