#include "WeibullFit.h"

#include <cmath>
#include <vector>

namespace {

struct Sums {
    long double weight = 0, meanLog = 0;
    std::vector<std::pair<long double, long double>> logsAndCounts;  // ln(x / reference), count
};

// The derivative of the profile log-likelihood in the shape k, up to a
// factor: Σ x^k ln x / Σ x^k − 1/k − mean(ln x). It rises with k and its
// zero is the maximum-likelihood shape.
long double Score(const Sums &s, long double k) {
    long double num = 0, den = 0;
    for (const auto &[l, c] : s.logsAndCounts) {
        const long double p = c * std::exp(k * l);
        num += p * l;
        den += p;
    }
    return num / den - 1 / k - s.meanLog;
}

}  // namespace

std::optional<WeibullFit> WeibullFit::Fit(const std::map<long double, long> &counts) {
    if (counts.size() < 2 || counts.begin()->first <= 0) return std::nullopt;
    // Logs taken relative to the largest value keep every x^k at most 1.
    const long double reference = counts.rbegin()->first;
    Sums s;
    for (const auto &[x, c] : counts) {
        const long double l = std::log(x / reference);
        s.logsAndCounts.emplace_back(l, static_cast<long double>(c));
        s.meanLog += c * l;
        s.weight += c;
    }
    s.meanLog /= s.weight;
    // Bracket the root, then bisect it down to the last bits: the score is
    // monotone, so this cannot miss, and a few hundred distinct values make
    // each step cheap.
    long double lo = 1e-3L, hi = 1.0L;
    while (Score(s, hi) < 0 && hi < 1e6L) {
        lo = hi;
        hi *= 2;
    }
    if (Score(s, lo) > 0 || Score(s, hi) < 0) return std::nullopt;
    for (int step = 0; step < 200 && hi - lo > hi * 1e-18L; ++step) {
        const long double mid = (lo + hi) / 2;
        (Score(s, mid) < 0 ? lo : hi) = mid;
    }
    const long double k = (lo + hi) / 2;
    long double mean = 0;
    for (const auto &[l, c] : s.logsAndCounts) mean += c * std::exp(k * l);
    mean /= s.weight;
    WeibullFit fit;
    fit.shape = static_cast<double>(k);
    fit.scale = static_cast<double>(reference * std::pow(mean, 1 / k));
    return fit;
}

long double WeibullFit::Quantile(long double p) const {
    return static_cast<long double>(scale) * std::pow(-std::log1p(-p), 1 / static_cast<long double>(shape));
}

long double WeibullFit::Density(long double x) const {
    if (x < 0) return 0;
    const long double k = shape, lambda = scale, z = x / lambda;
    return k / lambda * std::pow(z, k - 1) * std::exp(-std::pow(z, k));
}
