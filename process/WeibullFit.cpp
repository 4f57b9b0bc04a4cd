#include "WeibullFit.h"

#include <cmath>
#include <vector>

namespace {

// The log-likelihood, with u = (reference / scale)^k and logs l = ln(x / reference):
//   m ln k + k Σ l + m ln u − u S(k) + z ln(1 − exp(−u a(k)))    (plus a constant)
// with m observed values, S(k) = Σ exp(k l), z values censored at c and
// a(k) = exp(k ln(c / reference)). For a fixed k it is concave in u, so the
// profile over u has one maximum; the profile's derivative in k (by the
// envelope theorem the partial derivative at that u) is then followed to its
// zero, which is the maximum-likelihood shape.
struct Sample {
    std::vector<std::pair<long double, long double>> logsAndCounts;  // observed: ln(x / reference), count
    long double observed = 0, sumLog = 0;
    long double censored = 0, censorLog = 0;  // z and ln(c / reference)
};

struct Profile {
    long double u = 0, derivative = 0;
};

// The zero of a function that falls from f(lo) > 0 to f(hi) < 0, by the
// Illinois variant of regula falsi: bracketed like bisection, so it cannot
// miss, and superlinear, so a dozen evaluations reach the last bits.
template <typename F>
long double FallingZero(F f, long double lo, long double hi, long double flo, long double fhi) {
    int side = 0;
    for (int step = 0; step < 200 && hi - lo > hi * 1e-17L; ++step) {
        long double mid = (lo * fhi - hi * flo) / (fhi - flo);
        if (!(mid > lo && mid < hi)) mid = (lo + hi) / 2;
        const long double fm = f(mid);
        if (fm == 0) return mid;
        if (fm > 0) {
            lo = mid;
            flo = fm;
            if (side == 1) fhi /= 2;
            side = 1;
        } else {
            hi = mid;
            fhi = fm;
            if (side == -1) flo /= 2;
            side = -1;
        }
    }
    return (lo + hi) / 2;
}

// 1 / (e^y − 1) without overflow or cancellation.
long double OverExpm1(long double y) { return y > 11000 ? 0 : 1 / std::expm1(y); }

Profile At(const Sample &s, long double k) {
    long double sum = 0, sumL = 0;
    for (const auto &[l, c] : s.logsAndCounts) {
        const long double p = c * std::exp(k * l);
        sum += p;
        sumL += p * l;
    }
    Profile p;
    const long double m = s.observed, z = s.censored;
    if (z == 0) {
        p.u = m / sum;
    } else {
        // m/u − S + z a / (e^{ua} − 1) falls in u; its zero lies between m/S and (m + z)/S.
        const long double a = std::exp(k * s.censorLog);
        auto g = [&](long double u) { return m / u - sum + z * a * OverExpm1(u * a); };
        const long double lo = m / sum, hi = (m + z) / sum, glo = g(lo), ghi = g(hi);
        p.u = glo <= 0 ? lo : ghi >= 0 ? hi : FallingZero(g, lo, hi, glo, ghi);
    }
    p.derivative = m / k + s.sumLog - p.u * sumL;
    if (z > 0) {
        const long double a = std::exp(k * s.censorLog);
        p.derivative += z * p.u * a * s.censorLog * OverExpm1(p.u * a);
    }
    return p;
}

}  // namespace

std::optional<WeibullFit> WeibullFit::Fit(const std::map<long double, long> &counts, long double censoredBelow) {
    Sample s;
    // A value a rounding below the step is on it.
    const long double below = censoredBelow * (1 - 1e-9L);
    long censored = 0;
    long double reference = 0;
    for (const auto &[x, c] : counts) {
        if (c <= 0) continue;
        if (x < below) censored += c;
        else reference = x;
    }
    if (reference <= 0) return std::nullopt;
    // Logs taken relative to the largest value keep every x^k at most 1.
    for (const auto &[x, c] : counts) {
        if (c <= 0 || x < below) continue;
        const long double l = std::log(x / reference);
        s.logsAndCounts.emplace_back(l, static_cast<long double>(c));
        s.observed += c;
        s.sumLog += c * l;
    }
    if (s.observed < kMinimumObserved) return std::nullopt;
    s.censored = static_cast<long double>(censored);
    s.censorLog = censored > 0 ? std::log(censoredBelow / reference) : 0;
    // Bracket the zero of the profile's derivative, then close in on it to the
    // last bits. Where it stays positive the likelihood grows without bound
    // as the shape does (all values equal): no maximum.
    // A bracket [k, 2k] keeps both ends' values moderate for the secant steps.
    long double lo = 1, dlo = At(s, lo).derivative, hi = lo, dhi = dlo;
    if (dlo > 0) {
        do {
            lo = hi;
            dlo = dhi;
            hi *= 2;
            dhi = At(s, hi).derivative;
        } while (dhi > 0 && hi < 1e6L);
    } else {
        do {
            hi = lo;
            dhi = dlo;
            lo /= 2;
            dlo = At(s, lo).derivative;
        } while (dlo < 0 && lo > 1e-3L);
    }
    if (dlo < 0 || dhi > 0) return std::nullopt;
    const long double k = FallingZero([&](long double x) { return At(s, x).derivative; }, lo, hi, dlo, dhi);
    WeibullFit fit;
    fit.shape = static_cast<double>(k);
    fit.scale = static_cast<double>(reference * std::pow(At(s, k).u, -1 / k));
    fit.censored = censored;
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

long double WeibullFit::Exceedance(long double x) const {
    if (x <= 0) return 1;
    return std::exp(-std::pow(x / static_cast<long double>(scale), static_cast<long double>(shape)));
}
