#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ProcessNote.h"
#include "StudyTable.h"

// Gauge repeatability and reproducibility by the analysis of variance of a
// crossed study (AIAG MSA, 4th edition, chapter III section B; Montgomery,
// Introduction to Statistical Quality Control, the two-factor random model):
// parts and operators random, the part × operator interaction tested against
// the repeatability and pooled into it when its p exceeds α; parts and
// operators tested against the interaction, or against the pooled error.
// With one operator (type 3) the model is parts alone.
// Variance components from the expected mean squares, negative ones set to 0.
struct GrrStudy {
    struct Row {
        std::string source;  // part, operator, part*operator, repeatability, total
        int df = 0;
        long double ss = 0, ms = 0;
        std::optional<long double> f, p;
    };
    // Variances (mm² for the gauge) or percentages; nullopt where there is no such term.
    struct Components {
        std::optional<long double> repeatability, reproducibility, op, interaction, grr, part, total;
    };
    enum class Verdict { Acceptable, Conditional, NotAcceptable };

    static constexpr long double kNdcFactor = 1.41L;
    static constexpr int kMinimumNdc = 5;

    // Needs two parts and two trials (the reader checks); tolerance <= 0: none.
    static GrrStudy Compute(const StudyTable &table, long double alpha, std::optional<long double> tolerance);

    int type = 2;  // 3 with one operator
    int parts = 0, operators = 0, trials = 0;
    long double alpha = 0.05L;
    std::optional<bool> interactionPooled;  // none with one operator
    std::optional<long double> interactionP;
    std::vector<Row> anova;  // the rows of the model the components come from
    Components variance, percentStudy, percentTolerance;
    std::optional<long long> ndc;
    std::optional<Verdict> verdict;
    std::vector<ProcessNote> notes;  // QT_TRANSLATE_NOOP("GaugeStudy", ...)

    static const char *VerdictKey(Verdict v);  // acceptable, conditional, not acceptable
};
