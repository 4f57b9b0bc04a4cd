#pragma once

#include <optional>
#include <utility>

// Two-sided 95 % confidence intervals of capability indices from n parts,
// under a normal distribution:
//   Cp, Pp:        [Ĉ √(χ²(0.025; n−1) / (n−1)), Ĉ √(χ²(0.975; n−1) / (n−1))]
//                  (Montgomery, Introduction to Statistical Quality Control, 8.3.5)
//   Cpk, Ppk, Cpu: Ĉ ∓ 1.96 √(1/(9n) + Ĉ² / (2(n−1)))
//                  (Bissell, "How reliable is your capability index?", 1990)
class ConfidenceIntervals {
public:
    using Interval = std::pair<long double, long double>;
    static constexpr long double kZ975 = 1.959963984540054L;  // the normal's 97.5 % quantile

    // None below two parts.
    static std::optional<Interval> Spread(long double index, long n);
    static std::optional<Interval> Bissell(long double index, long n);

    // The value below which the fraction p of a χ² distribution with ν
    // degrees of freedom lies.
    static long double ChiSquareQuantile(long double p, long double nu);
    // The regularized lower incomplete gamma function P(a, x).
    static long double GammaP(long double a, long double x);
};
