/*
 * Gives 95 % intervals for capability indices. Spread scales the index by chi-square quantiles,
 * found by bisection on GammaP, and Bissell adds a normal half-width.
 */
#include "ConfidenceIntervals.h"

#include <cmath>

std::optional<ConfidenceIntervals::Interval> ConfidenceIntervals::Spread(long double index, long n) {
    if (n < 2) return std::nullopt;
    const long double nu = static_cast<long double>(n - 1);
    // With ν = 24 the factors are about 0.719 and 1.281, so a Cp of 1.33 gives about [0.96, 1.70].
    return Interval{index * std::sqrt(ChiSquareQuantile(0.025L, nu) / nu),
                    index * std::sqrt(ChiSquareQuantile(0.975L, nu) / nu)};
}

std::optional<ConfidenceIntervals::Interval> ConfidenceIntervals::Bissell(long double index, long n) {
    if (n < 2) return std::nullopt;
    // With n = 25 and a Cpk of 1, half ≈ 1.96 × 0.159 ≈ 0.31, giving about [0.69, 1.31].
    const long double half =
        kZ975 * std::sqrt(1.0L / (9.0L * n) + index * index / (2.0L * static_cast<long double>(n - 1)));
    return Interval{index - half, index + half};
}

long double ConfidenceIntervals::GammaP(long double a, long double x) {
    if (x <= 0) return 0;
    const long double front = std::exp(a * std::log(x) - x - std::lgamma(a));
    // The series converges quickly below a + 1; beyond it, the continued fraction for the upper
    // tail is used.
    if (x < a + 1) {
        // The series Σ xⁿ / (a (a+1) ... (a+n)).
        long double term = 1 / a, sum = term;
        for (long double k = 1; k < 1e7L && std::fabs(term) > std::fabs(sum) * 1e-19L; ++k) {
            term *= x / (a + k);
            sum += term;
        }
        return front * sum;
    }
    // Q(a, x) by its continued fraction (modified Lentz).
    const long double tiny = 1e-300L;
    long double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (long double i = 1; i < 1e7L; ++i) {
        const long double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const long double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-19L) break;
    }
    return 1 - front * h;
}

long double ConfidenceIntervals::ChiSquareQuantile(long double p, long double nu) {
    // P rises with x: bisect a bracket wide enough for any p used here.
    long double lo = 0, hi = nu + 20 * std::sqrt(2 * nu) + 50;
    // Up to 200 halvings, stopping once the bracket is narrower than long double resolution
    // relative to hi.
    for (int i = 0; i < 200 && hi - lo > hi * 1e-16L; ++i) {
        const long double mid = (lo + hi) / 2;
        (GammaP(nu / 2, mid / 2) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}
