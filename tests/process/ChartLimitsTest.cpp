/*
 * Checks the chart limits that ChartLimits::From derives from a series: the centre line, the
 * average moving range MR̄, individuals limits at 2.660 MR̄ either side of the centre, a
 * moving-range limit of 3.267 MR̄, and σ within as MR̄ / 1.128. For a series bounded at zero, a
 * lower limit below 0 is not kept. In these rows, a series whose MR̄ is below the gauge step gets
 * no limits, whichever method is asked for. Fewer than 10 values give none, 10 to 24 give
 * preliminary limits, and only the first 25 values set them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ChartLimits.h"

namespace {

// 1, 3, 1, 3 ...: centre 2, every moving range 2.
std::vector<long double> Alternating(int n, long double low = 1, long double high = 3) {
    // Even positions get low and odd ones high, so 25 values hold 13 lows and 12 highs.
    std::vector<long double> v;
    for (int i = 0; i < n; ++i) v.push_back(i % 2 ? high : low);
    return v;
}

TEST(ChartLimitsTest, LimitsOfIndividualsAndMovingRanges) {
    struct Row {
        const char *name;
        std::vector<long double> values;
        bool boundedAtZero;
        long double cl, mrBar;
        bool hasLcl;
    };
    // For Alternating(25) the centre is (13·1 + 12·3)/25 = 1.96 and every moving range is 2, so
    // the lower limit is 1.96 − 5.32 = −3.36, which is dropped when the series is bounded at zero;
    // with 10 and 11 the lower limit is 10.48 − 2.66 = 7.82, and it stays.
    const std::vector<Row> rows = {
        {"two-sided", Alternating(25), false, 1.96L, 2, true},
        {"bounded at zero, lower limit below 0", Alternating(25), true, 1.96L, 2, false},
        {"bounded at zero, lower limit above 0", Alternating(25, 10, 11), true, 10.48L, 1, true},
        {"constant", std::vector<long double>(25, 5), false, 5, 0, true},
    };
    for (const Row &row : rows) {
        const auto l = ChartLimits::From(row.values, row.boundedAtZero);
        ASSERT_TRUE(l) << row.name;
        EXPECT_EQ(l->n, 25) << row.name;
        EXPECT_FALSE(l->preliminary) << row.name;
        EXPECT_NEAR(static_cast<double>(l->cl), static_cast<double>(row.cl), 1e-12) << row.name;
        EXPECT_NEAR(static_cast<double>(l->mrBar), static_cast<double>(row.mrBar), 1e-12) << row.name;
        EXPECT_NEAR(static_cast<double>(l->ucl), static_cast<double>(row.cl + 2.660L * row.mrBar), 1e-12) << row.name;
        // lcl is checked even where hasLcl is false: the value is still cl − 2.660 MR̄, and hasLcl
        // says whether it applies.
        EXPECT_NEAR(static_cast<double>(l->lcl), static_cast<double>(row.cl - 2.660L * row.mrBar), 1e-12) << row.name;
        EXPECT_EQ(l->hasLcl, row.hasLcl) << row.name;
        EXPECT_NEAR(static_cast<double>(l->mrUcl), static_cast<double>(3.267L * row.mrBar), 1e-12) << row.name;
        EXPECT_NEAR(static_cast<double>(l->sigmaWithin), static_cast<double>(row.mrBar / 1.128L), 1e-12) << row.name;
    }
}

TEST(ChartLimitsTest, NoLimitsFromABaseWhoseSpreadTheGaugeDoesNotResolve) {
    // Moving ranges of 0 and one step: MR̄ below or at the step.
    std::vector<long double> few(25, 100);
    // One part off makes the moving ranges into and out of it 5 and the other 22 zero, so MR̄ is
    // 10 / 24. With step 5, this series and the all-alike one get no limits, while the alternating
    // series (MR̄ exactly 5) and step 0 do.
    few[12] = 105;  // two moving ranges of 5 in 24: MR̄ 0.417
    std::vector<long double> steady = Alternating(25, 100, 105);
    struct Row {
        const char *name;
        std::vector<long double> values;
        long double step;
        bool limits;
    };
    const std::vector<Row> rows = {
        {"all alike", std::vector<long double>(25, 100), 5, false},
        {"one part a step off", few, 5, false},
        {"a step between every two", steady, 5, true},
        {"all alike without a step given", std::vector<long double>(25, 100), 0, true},
    };
    // Whichever way the limits would be found: the spread is judged first.
    for (const ChartLimits::Method method : {ChartLimits::Method::Normal, ChartLimits::Method::WeibullQuantile})
        for (const Row &row : rows) {
            const auto l = ChartLimits::From(row.values, true, method, 5, {}, row.step);
            EXPECT_EQ(l.has_value(), row.limits) << row.name << " " << static_cast<int>(method);
            // The chance rates the stability test takes go with the limits found.
            if (l) {
                // The expected rate follows the method that the result reports.
                EXPECT_EQ(l->r1Rate, l->method == ChartLimits::Method::WeibullQuantile ? ChartLimits::kWeibullR1Rate
                                                                                       : ChartLimits::kNormalR1Rate)
                    << row.name;
            }
        }
}

TEST(ChartLimitsTest, FrozenFromTheFirst25PreliminaryFrom10NoneBelow) {
    EXPECT_FALSE(ChartLimits::From(Alternating(9), false));
    const auto ten = ChartLimits::From(Alternating(10), false);
    ASSERT_TRUE(ten);
    EXPECT_TRUE(ten->preliminary);
    EXPECT_EQ(ten->n, 10);
    EXPECT_DOUBLE_EQ(static_cast<double>(ten->cl), 2.0);
    const auto twentyFour = ChartLimits::From(Alternating(24), false);
    ASSERT_TRUE(twentyFour);
    EXPECT_TRUE(twentyFour->preliminary);

    // Parts after the 25th do not move the limits, however far they drift.
    std::vector<long double> drifting = Alternating(25);
    for (int i = 0; i < 100; ++i) drifting.push_back(50 + i);
    const auto frozen = ChartLimits::From(drifting, false);
    const auto first = ChartLimits::From(Alternating(25), false);
    ASSERT_TRUE(frozen && first);
    EXPECT_EQ(frozen->n, 25);
    EXPECT_FALSE(frozen->preliminary);
    EXPECT_EQ(frozen->cl, first->cl);
    EXPECT_EQ(frozen->ucl, first->ucl);
}

}  // namespace
