// The GR&R by ANOVA against a published study: AIAG, Measurement Systems
// Analysis Reference Manual, 4th edition (2010), chapter III section B, the
// worked example of 10 parts, appraisers A, B and C, 3 trials each (the same
// data as Minitab's GAGEAIAG sample). Its published analysis of variance:
//   appraiser          df  2  SS  3.1673  MS 1.58363
//   parts              df  9  SS 88.3619  MS 9.81799
//   appraiser by part  df 18  SS  0.3590  MS 0.01994  F 0.434
//   equipment          df 60  SS  2.7589  MS 0.04598
//   total              df 89  SS 94.6471
// The interaction is not significant and is pooled: the variance components
// are then EV 0.039973, AV 0.051455, interaction 0, GRR 0.09143, PV 1.086446,
// total 1.17788; % of the study variation GRR 27.86, EV 18.42, AV 20.90,
// PV 96.04; ndc 4.
#include <gtest/gtest.h>

#include "GrrStudy.h"
#include "Type1Study.h"

namespace {

StudyTable Aiag() {
    // [appraiser][trial][part]
    const double data[3][3][10] = {{{0.29, -0.56, 1.34, 0.47, -0.80, 0.02, 0.59, -0.31, 2.26, -1.36},
                                    {0.41, -0.68, 1.17, 0.50, -0.92, -0.11, 0.75, -0.20, 1.99, -1.25},
                                    {0.64, -0.58, 1.27, 0.64, -0.84, -0.21, 0.66, -0.17, 2.01, -1.31}},
                                   {{0.08, -0.47, 1.19, 0.01, -0.56, -0.20, 0.47, -0.63, 1.80, -1.68},
                                    {0.25, -1.22, 0.94, 1.03, -1.20, 0.22, 0.55, 0.08, 2.12, -1.62},
                                    {0.07, -0.68, 1.34, 0.20, -1.28, 0.06, 0.83, -0.34, 2.19, -1.50}},
                                   {{0.04, -1.38, 0.88, 0.14, -1.46, -0.29, 0.02, -0.46, 1.77, -1.49},
                                    {-0.11, -1.13, 1.09, 0.20, -1.07, -0.67, 0.01, -0.56, 1.45, -1.77},
                                    {-0.15, -0.96, 0.67, 0.11, -1.45, -0.49, 0.21, -0.49, 1.87, -2.16}}};
    StudyTable table;
    for (int p = 1; p <= 10; ++p) table.parts.push_back(std::to_string(p));
    table.operators = {"A", "B", "C"};
    table.trials = 3;
    table.values.resize(90);
    for (std::size_t a = 0; a < 3; ++a)
        for (int t = 0; t < 3; ++t)
            for (std::size_t p = 0; p < 10; ++p) table.At(p, a, t) = data[a][t][p];
    return table;
}

const GrrStudy::Row &RowOf(const std::vector<GrrStudy::Row> &rows, const std::string &source) {
    for (const GrrStudy::Row &row : rows)
        if (row.source == source) return row;
    throw std::runtime_error("no row " + source);
}

TEST(PublishedStudyTest, AiagGrrExampleGivesTheManualsAnovaAndComponents) {
    // The full model first: with α = 1 the interaction stays in.
    const GrrStudy full = GrrStudy::Compute(Aiag(), 1, std::nullopt);
    ASSERT_EQ(full.interactionPooled, false);
    struct Published {
        const char *source;
        int df;
        double ss, ms;
    };
    for (const Published &p : {Published{"operator", 2, 3.1673, 1.58363}, Published{"part", 9, 88.3619, 9.81799},
                               Published{"part*operator", 18, 0.3590, 0.01994},
                               Published{"repeatability", 60, 2.7589, 0.04598}, Published{"total", 89, 94.6471, 0}}) {
        const GrrStudy::Row &row = RowOf(full.anova, p.source);
        EXPECT_EQ(row.df, p.df) << p.source;
        EXPECT_NEAR(row.ss, p.ss, 0.00005) << p.source;
        if (p.ms > 0) {
            EXPECT_NEAR(row.ms, p.ms, 0.000005) << p.source;
        }
    }
    EXPECT_NEAR(*RowOf(full.anova, "part*operator").f, 0.434, 0.0005);

    const GrrStudy pooled = GrrStudy::Compute(Aiag(), 0.05L, std::nullopt);
    EXPECT_EQ(pooled.type, 2);
    ASSERT_EQ(pooled.interactionPooled, true) << "p of the interaction is about 0.97";
    EXPECT_EQ(pooled.anova.size(), 4u);
    EXPECT_NEAR(*pooled.variance.repeatability, 0.039973, 0.0000005);
    EXPECT_NEAR(*pooled.variance.reproducibility, 0.051455, 0.0000005);
    EXPECT_EQ(*pooled.variance.interaction, 0);
    EXPECT_NEAR(*pooled.variance.grr, 0.09143, 0.000005);
    EXPECT_NEAR(*pooled.variance.part, 1.086446, 0.000001);
    EXPECT_NEAR(*pooled.variance.total, 1.17788, 0.000005);
    EXPECT_NEAR(*pooled.percentStudy.grr, 27.86, 0.005);
    EXPECT_NEAR(*pooled.percentStudy.repeatability, 18.42, 0.005);
    EXPECT_NEAR(*pooled.percentStudy.reproducibility, 20.90, 0.005);
    EXPECT_NEAR(*pooled.percentStudy.part, 96.04, 0.005);
    EXPECT_EQ(pooled.ndc, 4);
    EXPECT_EQ(pooled.verdict, GrrStudy::Verdict::NotAcceptable) << "ndc 4 is below 5";
    EXPECT_FALSE(pooled.percentTolerance.grr) << "no tolerance given";
}

TEST(PublishedStudyTest, VerdictFollowsTheShareOfTheToleranceAndTheCategories) {
    // The AIAG data against tolerances that put GRR (6σ = 1.8142) at 9, 20 and 36 % of it.
    struct Case {
        long double tolerance;
        GrrStudy::Verdict expected;
    };
    StudyTable table = Aiag();
    // Spread the parts tenfold so ndc is well above 5 and the tolerance decides.
    for (std::size_t p = 0; p < 10; ++p)
        for (std::size_t a = 0; a < 3; ++a)
            for (int t = 0; t < 3; ++t) table.At(p, a, t) += 10.0L * static_cast<long double>(p);
    for (const Case &c : {Case{20.2L, GrrStudy::Verdict::Acceptable}, Case{9.07L, GrrStudy::Verdict::Conditional},
                          Case{5.0L, GrrStudy::Verdict::NotAcceptable}}) {
        const GrrStudy g = GrrStudy::Compute(table, 0.05L, c.tolerance);
        ASSERT_GE(*g.ndc, 5);
        EXPECT_EQ(g.verdict, c.expected) << "tolerance " << static_cast<double>(c.tolerance) << ": "
                                         << static_cast<double>(*g.percentTolerance.grr) << " %";
    }
}

TEST(PublishedStudyTest, Type1FiguresAndTheirEdges) {
    // A master of 10.000 measured 10 times: mean 10.0002, s 0.000789.
    Type1Study::Setup setup;
    setup.values = {10.000, 10.001, 9.999, 10.000, 10.001, 10.000, 10.000, 9.999, 10.001, 10.001};
    setup.reference = 10.000L;
    setup.tolerance = 0.03L;
    setup.step = 0.001L;
    const Type1Study s = Type1Study::Compute(setup);
    EXPECT_NEAR(s.bias, 0.0002, 1e-12);
    EXPECT_NEAR(*s.cg, 0.2 * 0.03 / (6 * 0.000788810637), 1e-6);
    EXPECT_NEAR(*s.resolutionPercent, 3.3333333, 1e-6);
    EXPECT_EQ(s.capable, false) << "Cg about 1.27 is below 1.33";

    setup.values.assign(12, 10.001L);  // every placement equal
    const Type1Study equal = Type1Study::Compute(setup);
    EXPECT_FALSE(equal.cg) << "no infinite Cg";
    EXPECT_FALSE(equal.t);
    EXPECT_FALSE(equal.capable);
    EXPECT_FALSE(equal.notes.empty());

    setup.step = 0.002L;  // 6.7 % of T: a finding whatever the indices
    EXPECT_EQ(Type1Study::Compute(setup).capable, false);
}

}  // namespace
