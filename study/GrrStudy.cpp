/*
 * Computes a crossed gauge R&R by two-way analysis of variance from a balanced table of parts ×
 * operators × trials. Compute shifts the values, forms the cell, part, operator and grand means
 * and then the sums of squares. It then chooses the model: parts alone with one operator,
 * otherwise parts, operators and their interaction, the interaction pooled into repeatability when
 * it is not significant. The chosen rows give the variance components, from which the percentages,
 * the number of distinct categories and the verdict follow in that order. A later step is skipped
 * when an earlier one has nothing to work on, and each skip or adjustment leaves a note.
 */
#include "GrrStudy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Tails.h"

namespace {

std::string Figure(long double v, const char *format = "%.4Lg") {
    char text[48];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

GrrStudy::Row MakeRow(const char *source, int df, long double ss) {
    GrrStudy::Row row;
    row.source = source;
    row.df = df;
    row.ss = ss;
    // A row with zero degrees of freedom gets a mean square of 0 rather than a division by zero.
    row.ms = df > 0 ? ss / df : 0;
    return row;
}

// F of a row against another's mean square, and its p; none for a zero denominator.
void Test(GrrStudy::Row &row, const GrrStudy::Row &against) {
    // The negated comparison also turns away a negative or NaN mean square, so f and p stay empty
    // in each such case.
    if (!(against.ms > 0)) return;
    row.f = row.ms / against.ms;
    row.p = Tails::FUpper(*row.f, row.df, against.df);
}

// Clamps a variance estimate at 0; the raw estimate is still checked separately to decide the
// notes.
long double Positive(long double v) { return v > 0 ? v : 0; }

}  // namespace

const char *GrrStudy::VerdictKey(Verdict v) {
    switch (v) {
        case Verdict::Acceptable: return "acceptable";
        case Verdict::Conditional: return "conditional";
        case Verdict::NotAcceptable: return "not acceptable";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

GrrStudy GrrStudy::Compute(const StudyTable &given, long double alpha, std::optional<long double> tolerance) {
    // Differences to the first value: no sum of squares changes, equal values
    // stay exactly equal and no 14.9 mm offset eats the digits.
    StudyTable table = given;
    for (long double &v : table.values) v -= given.values.front();
    GrrStudy g;
    const std::size_t p = table.parts.size(), o = table.operators.size();
    const int r = table.trials;
    g.parts = static_cast<int>(p);
    g.operators = static_cast<int>(o);
    g.trials = r;
    g.alpha = alpha;
    g.type = o == 1 ? 3 : 2;

    // Means of the parts, the operators and the cells.
    long double grand = 0;
    // Sums first and divides afterwards. Each part mean covers o·r values, each operator mean p·r
    // and each cell r: with 10 parts, 3 operators and 2 trials that is 6, 20 and 2 values out of n
    // = 60.
    std::vector<long double> partMean(p, 0), opMean(o, 0), cellMean(p * o, 0);
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < o; ++j)
            for (int k = 0; k < r; ++k) {
                const long double y = table.At(i, j, k);
                grand += y;
                partMean[i] += y;
                opMean[j] += y;
                cellMean[i * o + j] += y;
            }
    const long double n = static_cast<long double>(p * o) * r;
    grand /= n;
    for (auto &m : partMean) m /= static_cast<long double>(o) * r;
    for (auto &m : opMean) m /= static_cast<long double>(p) * r;
    for (auto &m : cellMean) m /= r;

    long double ssPart = 0, ssOp = 0, ssInteraction = 0, ssError = 0, ssTotal = 0;
    // Each mean's squared deviation counts once for every value it stands for, hence the factors
    // o·r and p·r.
    for (std::size_t i = 0; i < p; ++i) ssPart += (partMean[i] - grand) * (partMean[i] - grand);
    ssPart *= static_cast<long double>(o) * r;
    for (std::size_t j = 0; j < o; ++j) ssOp += (opMean[j] - grand) * (opMean[j] - grand);
    ssOp *= static_cast<long double>(p) * r;
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t j = 0; j < o; ++j) {
            const long double c = cellMean[i * o + j];
            // The interaction residual is what the cell mean keeps after the part and operator
            // effects. It is summed once per cell, so it is multiplied by r afterwards, like the
            // other means.
            const long double d = c - partMean[i] - opMean[j] + grand;
            ssInteraction += d * d;
            for (int k = 0; k < r; ++k) {
                const long double y = table.At(i, j, k);
                ssError += (y - c) * (y - c);
                ssTotal += (y - grand) * (y - grand);
            }
        }
    ssInteraction *= r;

    const int dfPart = static_cast<int>(p) - 1, dfOp = static_cast<int>(o) - 1;
    // With the sizes above, dfTotal = 59, dfPart = 9 and dfOp = 2.
    const int dfTotal = static_cast<int>(n) - 1;
    Row part = MakeRow("part", dfPart, ssPart);
    Row total = MakeRow("total", dfTotal, ssTotal);
    long double msError = 0;
    long double varOp = 0, varInteraction = 0, varPart = 0;
    if (g.type == 3) {
        // One operator: the cells are the parts, the rest is repeatability.
        Row error = MakeRow("repeatability", dfTotal - dfPart, ssTotal - ssPart);
        Test(part, error);
        msError = error.ms;
        // The expected part mean square is σ²e + r·σ²part, so the part variance is the difference
        // divided by r.
        varPart = (part.ms - error.ms) / r;
        g.anova = {part, error, total};
        g.notes.push_back(
            {QT_TRANSLATE_NOOP("GaugeStudy",
                               "one operator (type 3): no reproducibility term, GRR is the repeatability"),
             {}});
    } else {
        Row op = MakeRow("operator", dfOp, ssOp);
        Row interaction = MakeRow("part*operator", dfPart * dfOp, ssInteraction);
        // Repeatability has p·o·(r − 1) df, 30 for 10 parts, 3 operators and 2 trials;
        // part*operator has (p − 1)(o − 1), here 18.
        Row error = MakeRow("repeatability", static_cast<int>(p * o) * (r - 1), ssError);
        Test(interaction, error);
        g.interactionP = interaction.p;
        // Without repeatability the interaction cannot be tested: kept when there is one.
        const bool pooled = interaction.p ? *interaction.p > alpha : !(interaction.ms > 0);
        g.interactionPooled = pooled;
        if (!interaction.p)
            g.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy",
                                                 "every trial of a part by an operator is equal: no repeatability "
                                                 "to test the interaction against"),
                               {}});
        if (pooled) {
            // Pooling adds both sums of squares and both df, 18 + 30 = 48 in the example, and
            // parts and operators are then tested against the pooled error.
            Row pooledError = MakeRow("repeatability", interaction.df + error.df, interaction.ss + error.ss);
            Test(part, pooledError);
            Test(op, pooledError);
            msError = pooledError.ms;
            varOp = (op.ms - pooledError.ms) / (static_cast<long double>(p) * r);
            varPart = (part.ms - pooledError.ms) / (static_cast<long double>(o) * r);
            g.anova = {part, op, pooledError, total};
            if (interaction.p)
                g.notes.push_back(
                    {QT_TRANSLATE_NOOP("GaugeStudy",
                                       "the part × operator interaction (p = %1) is above α = %2: pooled into "
                                       "the repeatability"),
                     {Figure(*interaction.p), Figure(alpha)}});
        } else {
            Test(part, interaction);
            Test(op, interaction);
            msError = error.ms;
            // In the full model the operator and part terms are measured against the interaction,
            // whose expected mean square already holds the repeatability plus r times the
            // interaction variance.
            varOp = (op.ms - interaction.ms) / (static_cast<long double>(p) * r);
            varInteraction = (interaction.ms - error.ms) / r;
            varPart = (part.ms - interaction.ms) / (static_cast<long double>(o) * r);
            g.anova = {part, op, interaction, error, total};
            if (interaction.p)
                g.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy",
                                                     "the part × operator interaction (p = %1) is at most α = %2: "
                                                     "kept in the model"),
                                   {Figure(*interaction.p), Figure(alpha)}});
        }
        // Only the operator and interaction estimates are checked here; the part estimate is
        // checked below for both types.
        if (varOp < 0 || varInteraction < 0)
            g.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy", "a negative variance estimate was set to 0"), {}});
    }
    if (varPart < 0)
        g.notes.push_back(
            {QT_TRANSLATE_NOOP("GaugeStudy", "the part-to-part variance estimate was negative: set to 0"), {}});

    Components &v = g.variance;
    v.repeatability = msError;
    // Type 3 leaves op, interaction and reproducibility empty, so the GR&R is the repeatability
    // alone and those terms are absent from both percentage sets too.
    if (g.type == 2) {
        v.op = Positive(varOp);
        v.interaction = Positive(varInteraction);
        v.reproducibility = *v.op + *v.interaction;
    }
    v.grr = *v.repeatability + v.reproducibility.value_or(0);
    v.part = Positive(varPart);
    v.total = *v.grr + *v.part;

    // Applies f to each component present in the variances and stores the result under the same
    // member of out; absent components stay empty.
    auto each = [&v](Components &out, auto &&f) {
        for (auto member : {&Components::repeatability, &Components::reproducibility, &Components::op,
                            &Components::interaction, &Components::grr, &Components::part, &Components::total})
            if (v.*member) out.*member = f(*(v.*member));
    };
    // The shares are of standard deviations, not variances, so they do not add up to 100: a GR&R
    // variance of 0.01 in a total of 0.04 gives 100·√0.25 = 50 %.
    if (*v.total > 0) each(g.percentStudy, [&](long double x) { return 100 * std::sqrt(x / *v.total); });
    else
        g.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy",
                                             "every value is equal: no variation to share out (no percentages, ndc "
                                             "or verdict)"),
                           {}});
    if (tolerance && *tolerance > 0)
        each(g.percentTolerance, [&](long double x) { return 100 * 6 * std::sqrt(x) / *tolerance; });
    else
        g.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy", "no tolerance given: no percentages of the tolerance"), {}});

    if (*v.grr > 0) {
        // Truncated towards zero: a part-to-GR&R variance ratio of 16 gives 1.41·4 = 5.64, so 5
        // categories.
        g.ndc = static_cast<long long>(std::floor(kNdcFactor * std::sqrt(*v.part / *v.grr)));
    } else if (*v.total > 0) {
        g.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy",
                                             "no measurement variation: the resolution is too coarse to judge (no "
                                             "ndc, no verdict)"),
                           {}});
    }
    // A verdict needs both the categories and the study share. With no tolerance only the study
    // share counts, since value_or(0) is never the larger.
    if (g.ndc && g.percentStudy.grr) {
        // The worse of the study variation's and the tolerance's share decides.
        const long double share = std::max(*g.percentStudy.grr, g.percentTolerance.grr.value_or(0));
        // Under 10 % is acceptable, 10 to 30 % inclusive is conditional, and above 30 % is not
        // acceptable; 30.0 is conditional and 30.01 is not.
        g.verdict = share < 10 ? Verdict::Acceptable : share <= 30 ? Verdict::Conditional : Verdict::NotAcceptable;
        // Too few categories override any share, so a 5 % GR&R with 4 categories is still not
        // acceptable.
        if (*g.ndc < kMinimumNdc) {
            g.verdict = Verdict::NotAcceptable;
            g.notes.push_back({QT_TRANSLATE_NOOP("GaugeStudy",
                                                 "the number of distinct categories %1 is below 5: the gauge "
                                                 "cannot tell these parts apart well enough"),
                               {std::to_string(*g.ndc)}});
        }
    }
    return g;
}
