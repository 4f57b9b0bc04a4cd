#pragma once

#include <optional>

// Upper tail probabilities of the test statistics, from Boost.Math's
// regularised incomplete beta function. nullopt where the statistic is not a
// finite number (a zero denominator) or the degrees of freedom are not positive.
class Tails {
public:
    // P(F > f) for F with (d1, d2) degrees of freedom.
    static std::optional<long double> FUpper(long double f, long double d1, long double d2);
    // P(|T| > |t|) for Student's T with df degrees of freedom.
    static std::optional<long double> TTwoSided(long double t, long double df);
};
