/*
 * Gives upper-tail probabilities for F and two-sided ones for t, from Boost.Math's distributions,
 * and nullopt for input they cannot take.
 */
#include "Tails.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>

std::optional<long double> Tails::FUpper(long double f, long double d1, long double d2) {
    // The negated comparisons also turn away NaN degrees of freedom.
    if (!std::isfinite(f) || f < 0 || !(d1 > 0) || !(d2 > 0)) return std::nullopt;
    return boost::math::cdf(boost::math::complement(boost::math::fisher_f_distribution<long double>(d1, d2), f));
}

std::optional<long double> Tails::TTwoSided(long double t, long double df) {
    if (!std::isfinite(t) || !(df > 0)) return std::nullopt;
    // Uses |t|, so the sign does not matter. A tail of 0.02 on one side gives p = 0.04.
    return 2 * boost::math::cdf(
                   boost::math::complement(boost::math::students_t_distribution<long double>(df), std::fabs(t)));
}
