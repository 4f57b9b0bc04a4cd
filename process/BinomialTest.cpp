#include "BinomialTest.h"

#include <algorithm>
#include <cmath>

long double BinomialTest::UpperTail(long k, long n, long double p) {
    if (k <= 0) return 1;
    if (k > n) return 0;
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    // Each term from logs, so a million trials do not overflow. Above the
    // mean the tail is summed itself (its terms fall fast, and a tiny
    // p-value keeps its digits); below it, 1 − P(X < k).
    const long double lp = std::log(p), lq = std::log1p(-p), ln = std::lgamma(static_cast<long double>(n) + 1);
    auto term = [&](long j) {
        return std::exp(ln - std::lgamma(static_cast<long double>(j) + 1) -
                        std::lgamma(static_cast<long double>(n - j) + 1) + j * lp + (n - j) * lq);
    };
    if (static_cast<long double>(k) > static_cast<long double>(n) * p) {
        long double tail = 0;
        for (long j = k; j <= n; ++j) {
            const long double t = term(j);
            tail += t;
            if (t < tail * 1e-20L) break;
        }
        return std::min(1.0L, tail);
    }
    long double below = 0;
    for (long j = 0; j < k; ++j) below += term(j);
    return std::max(0.0L, 1 - below);
}
