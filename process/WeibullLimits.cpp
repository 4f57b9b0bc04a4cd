#include "WeibullLimits.h"

#include <cmath>
#include <map>
#include <random>

namespace {

// The uniform (0, 1) number of 53 bits from the generator's next output:
// the same on every platform, unlike the standard distributions.
long double Uniform(std::mt19937_64 &random) { return (static_cast<long double>(random() >> 11) + 0.5L) * 0x1p-53L; }

// The scaled-log quantile y = −ln(1 − p) whose quantile λ̂ y^(1/k̂) the
// resampled fits exceed, on average, the fraction `tail` of the time: the
// mean over the resamples b of exp(−(λ_b/λ̂)^k̂ · y^(k̂/k_b)), which falls
// as y grows. In double: the bound needs no more than a dozen digits.
long double Calibrated(const WeibullFit &fit, const std::vector<WeibullFit> &resampled, double tail) {
    std::vector<std::pair<double, double>> factors;  // (λ_b/λ̂)^k̂, k̂/k_b
    factors.reserve(resampled.size());
    for (const WeibullFit &b : resampled)
        factors.emplace_back(std::pow(b.scale / fit.scale, fit.shape), fit.shape / b.shape);
    auto exceeded = [&](double logY) {
        double sum = 0;
        for (const auto &[a, e] : factors) sum += std::exp(-a * std::exp(logY * e));
        return sum / static_cast<double>(factors.size());
    };
    double lo = std::log(-std::log(tail)) - 20, hi = lo + 40;
    for (int step = 0; step < 64; ++step) {
        const double mid = (lo + hi) / 2;
        (exceeded(mid) > tail ? lo : hi) = mid;
    }
    return std::exp(static_cast<long double>((lo + hi) / 2));
}

}  // namespace

std::optional<WeibullLimits> WeibullLimits::From(const std::vector<long double> &base, long double censoredBelow,
                                                 bool calibrated) {
    std::map<long double, long> counts;
    for (long double x : base) ++counts[std::max(0.0L, x)];
    const std::optional<WeibullFit> fit = WeibullFit::Fit(counts, censoredBelow);
    if (!fit) return std::nullopt;
    WeibullLimits l;
    l.fit = *fit;
    l.median = fit->Quantile(0.5L);
    l.plainUcl = fit->Quantile(1 - kTail3);
    if (!calibrated) {
        l.ucl = l.plainUcl;
        l.upperTwo = fit->Quantile(1 - kTail2);
        l.upperOne = fit->Quantile(1 - kTail1);
        return l;
    }
    std::mt19937_64 random(kSeed);
    std::vector<WeibullFit> resampled;
    resampled.reserve(kResamples);
    const long double k = fit->shape, lambda = fit->scale;
    for (int b = 0; b < kResamples; ++b) {
        std::map<long double, long> drawn;
        for (std::size_t i = 0; i < base.size(); ++i)
            ++drawn[fit->scale * std::pow(-std::log(static_cast<double>(Uniform(random))), 1 / fit->shape)];
        // A resample that cannot be fitted (too few values above the step)
        // would give no limits at all: it is left out of the average.
        if (const std::optional<WeibullFit> again = WeibullFit::Fit(drawn, censoredBelow)) resampled.push_back(*again);
    }
    if (resampled.size() < kResamples / 2) return std::nullopt;
    auto quantile = [&](double tail) { return lambda * std::pow(Calibrated(*fit, resampled, tail), 1 / k); };
    l.ucl = quantile(kTail3);
    l.upperTwo = quantile(kTail2);
    l.upperOne = quantile(kTail1);
    return l;
}
