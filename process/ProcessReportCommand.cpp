/*
 * Prints one stage's report, in words or as JSON. The command checks the folder, loads the
 * records, picks the stage asked for or else the last one, writes any unreadable rows to err and
 * analyses the stage once. Then it either hands the analysis to ProcessJson, or writes a header,
 * the stage's reviews, one block per characteristic from Figures and a closing method text. Every
 * text goes through Words, which translates in the "ProcessReport" context when a translator is
 * given and fills in %1, %2 and so on. It returns 1 when the folder or the stage is missing, else
 * 0.
 */
#include "ProcessReportCommand.h"

#include <cmath>
#include <cstdio>

#include "FailureText.h"
#include "ProcessJson.h"
#include "ProcessNote.h"
#include "ProcessRecords.h"
#include "StageAnalysis.h"

namespace {

// Words holds the translator by reference, so the translator must outlive it; in the command it is
// a parameter, which does.
class Words {
public:
    explicit Words(const ProcessTranslate &translate) : translate_(translate) {}
    // A text of the report with %1 ... filled in.
    std::string operator()(const char *text, std::vector<std::string> args = {}) const {
        // Each call wraps the text and its arguments in a note and says it, translated when there
        // is a translator and in English when there is none.
        return ProcessNote{text, std::move(args)}.Say(Translator("ProcessReport"));
    }
    std::function<std::string(const char *)> Translator(const char *context) const {
        // An empty function makes Say use the text as given.
        if (!translate_) return nullptr;
        // The lambda captures this, so it must not be used after the Words is gone.
        return [this, context](const char *text) { return translate_(context, text); };
    }

private:
    const ProcessTranslate &translate_;
};

// mm with enough decimals to show the gauge's steps and the figures' spread.
std::string Mm(std::optional<long double> v) {
    // Six decimals cover the records' finest step: 0.00001 mm prints as 0.000010.
    if (!v) return "–";
    char text[48];
    std::snprintf(text, sizeof text, "%.6Lf", *v);
    return text;
}

std::string Index(std::optional<long double> v) {
    // Non-finite values print as a dash too; two decimals, so 1.3349 gives 1.33.
    if (!v || !std::isfinite(*v)) return "–";
    char text[48];
    std::snprintf(text, sizeof text, "%.2Lf", *v);
    return text;
}

// Parts per million: whole ones, two significant digits below 1 ppm, no more below 0.01 ppm.
std::string Ppm(std::optional<long double> v) {
    if (!v || !std::isfinite(*v)) return "–";
    // Traced: 0.004 gives "< 0.01", 0.123 gives 0.12, 0.5 gives 0.5, 0 gives 0, and 250.4 gives
    // 250.
    if (*v > 0 && *v < 0.01L) return "< 0.01";
    char text[48];
    std::snprintf(text, sizeof text, *v >= 1 || *v == 0 ? "%.0Lf" : "%.2Lg", *v);
    return text;
}

std::string Plain(long double v) {
    char text[48];
    // Four significant digits: a Weibull shape of 1.83472 gives 1.835.
    std::snprintf(text, sizeof text, "%.4Lg", v);
    return text;
}

// Returns the English title, marked so lupdate finds it; Words translates it when it is printed.
const char *Title(Characteristic c) {
    switch (c) {
        case Characteristic::Roundness: return QT_TRANSLATE_NOOP("ProcessReport", "Roundness");
        case Characteristic::DiameterMax: return QT_TRANSLATE_NOOP("ProcessReport", "Largest diameter");
        case Characteristic::DiameterMin: return QT_TRANSLATE_NOOP("ProcessReport", "Smallest diameter");
        // Diameter, and any value not listed, falls through to the mean diameter's title.
        case Characteristic::Diameter: break;
    }
    return QT_TRANSLATE_NOOP("ProcessReport", "Mean diameter");
}

void Figures(std::ostream &out, const Words &w, const CharacteristicFigures &f, const char *title) {
    // The title is translated here, at print time.
    out << '\n' << w(title) << '\n';
    out << "  "
        << w(QT_TRANSLATE_NOOP("ProcessReport", "parts %1, mean %2 mm, standard deviation %3 mm"),
             {std::to_string(f.n), Mm(f.mean), Mm(f.sd)})
        << '\n';
    // The limits are described when there are any; otherwise a single "none" line.
    if (f.limits) {
        const ChartLimits &l = *f.limits;
        out << "  "
            << w(l.preliminary ? QT_TRANSLATE_NOOP("ProcessReport", "control limits (preliminary, from %1 parts):")
                               : QT_TRANSLATE_NOOP("ProcessReport", "control limits (frozen, from %1 parts):"),
                 {std::to_string(l.n)})
            << '\n';
        out << "    "
            << w(QT_TRANSLATE_NOOP("ProcessReport", "individuals: centre line %1, upper %2, lower %3 mm"),
                 {Mm(l.cl), Mm(l.ucl), l.hasLcl ? Mm(l.lcl) : "–"})
            << '\n';
        out << "    "
            << w(QT_TRANSLATE_NOOP("ProcessReport", "moving ranges: mean %1, upper %2 mm; sigma within %3 mm"),
                 {Mm(l.mrBar), Mm(l.mrUcl), Mm(l.sigmaWithin)})
            << '\n';
        // Only limits from Weibull quantiles add the line with the R2 and R3 zone lines.
        if (l.method == ChartLimits::Method::WeibullQuantile)
            out << "    "
                << w(QT_TRANSLATE_NOOP("ProcessReport",
                                       "individuals limits: Weibull quantiles of the base as prediction bounds "
                                       "(weibull-quantile); zones of R2 and R3 at %1 and %2 mm"),
                     {Mm(l.upperTwo), Mm(l.upperOne)})
                << '\n';
    } else {
        out << "  " << w(QT_TRANSLATE_NOOP("ProcessReport", "control limits: none")) << '\n';
    }
    // Written only when the base has signals; baseAccepted chooses between "accepted" and "to
    // review".
    if (!f.baseSignals.empty()) {
        std::string list;
        for (const CharacteristicFigures::BaseSignal &s : f.baseSignals)
            list += (list.empty() ? "" : ", ") + std::to_string(s.part) + " " + s.rule;
        out << "  "
            << w(f.baseAccepted ? QT_TRANSLATE_NOOP("ProcessReport", "base signals, accepted (part rule): %1")
                                : QT_TRANSLATE_NOOP("ProcessReport", "base signals to review (part rule): %1"),
                 {list})
            << '\n';
    }
    // Printed only when a sigma within was found.
    if (f.capability.sigmaWithin)
        out << "  "
            << w(QT_TRANSLATE_NOOP("ProcessReport", "sigma within the stage (MR̄ / 1.128 over its %1 parts): %2 mm"),
                 {std::to_string(f.n), Mm(f.capability.sigmaWithin)})
            << '\n';
    // Printed only when stability was judged.
    if (f.stability) {
        const CharacteristicFigures::Stability &s = *f.stability;
        out << "  "
            << w(s.stable ? QT_TRANSLATE_NOOP("ProcessReport",
                                              "stable: after the base, %1 of %2 parts beyond the control limits and "
                                              "%3 moving ranges beyond theirs, as chance allows")
                          : QT_TRANSLATE_NOOP("ProcessReport",
                                              "not stable: after the base, %1 of %2 parts beyond the control limits "
                                              "and %3 moving ranges beyond theirs, more than chance allows"),
                 {std::to_string(s.beyond), std::to_string(s.tested), std::to_string(s.movingRanges)})
            << '\n';
    }
    out << "  "
        << w(QT_TRANSLATE_NOOP("ProcessReport", "limits: lower %1, upper %2 mm"), {Mm(f.lowerLimit), Mm(f.upperLimit)})
        << '\n';
    // Printed only when a Weibull fit is present.
    if (f.weibull)
        out << "  "
            << w(QT_TRANSLATE_NOOP("ProcessReport",
                                   "Weibull fit (maximum likelihood, location 0): shape %1, scale %2 mm"),
                 {Plain(f.weibull->shape), Mm(f.weibull->scale)})
            << '\n';
    // Each index under its name in the reader's language: "Ppk (Weibull quantiles) 0.81 (0.70–0.93, 95 %)".
    for (const CapabilityFigures::Listed &index : f.capability.Indices(f.characteristic)) {
        std::string figure = Index(index.index->value);
        // The interval is added only when both the index and its interval are present; otherwise
        // the index alone, or a dash.
        if (index.index->value && index.index->interval)
            figure = w(QT_TRANSLATE_NOOP("ProcessReport", "%1 (%2–%3, 95 %)"),
                       {figure, Index(index.index->interval->first), Index(index.index->interval->second)});
        // index.words is the index's name, translated in the report's context.
        out << "  " << w(index.words) << ' ' << figure << '\n';
    }
    const CapabilityFigures &c = f.capability;
    // Printed only when a count of parts out of tolerance was made.
    if (c.observedOut)
        out << "  "
            << w(QT_TRANSLATE_NOOP("ProcessReport", "out of tolerance: %1 of %2 parts (%3 ppm); expected %4 ppm"),
                 {std::to_string(*c.observedOut), std::to_string(f.n), Ppm(c.observedPpm), Ppm(c.expectedPpm)})
            << '\n';
    if (f.fired.empty()) {
        out << "  " << w(QT_TRANSLATE_NOOP("ProcessReport", "signals: none")) << '\n';
    } else {
        // The latest few in words; every one is in --json.
        constexpr std::size_t kShown = 20;
        std::string list;
        // Starts kShown from the end: 23 signals start at i = 3 and show the 20 from 3 to 22,
        // while 5 signals start at 0.
        for (std::size_t i = f.fired.size() > kShown ? f.fired.size() - kShown : 0; i < f.fired.size(); ++i)
            list += (list.empty() ? "" : ", ") + std::to_string(f.fired[i].part) + " " +
                    RunRules::Name(f.fired[i].hit.rule);
        out << "  "
            << (f.fired.size() > kShown
                    ? w(QT_TRANSLATE_NOOP("ProcessReport", "signals: %1, the last %2 (part rule): %3"),
                        {std::to_string(f.fired.size()), std::to_string(kShown), list})
                    : w(QT_TRANSLATE_NOOP("ProcessReport", "signals (part rule): %1"), {list}))
            << '\n';
    }
    // Notes are translated in the "ProcessNote" context, the one their texts are marked with.
    for (const ProcessNote &note : f.notes) out << "  * " << note.Say(w.Translator("ProcessNote")) << '\n';
}

}  // namespace

int ProcessReportCommand(const std::filesystem::path &folder, std::optional<int> stageNumber, bool json,
                         std::ostream &out, std::ostream &err, const ProcessTranslate &translate) {
    const Words w(translate);
    std::error_code ec;
    // The error_code form of is_directory does not throw, so a missing or unreadable folder ends
    // in this message and 1.
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "roundness: " << w(QT_TRANSLATE_NOOP("ProcessReport", "no records folder %1"), {folder.string()})
            << '\n';
        return 1;
    }
    const ProcessRecords records = ProcessRecords::Load(folder);
    // Without a stage number the last stage is used; Find gives null for a number it does not
    // hold.
    const Stages::Stage *stage = stageNumber ? records.StageList().Find(*stageNumber) : &records.StageList().Last();
    if (!stage) {
        err << "roundness: "
            << w(QT_TRANSLATE_NOOP("ProcessReport", "no stage %1 in %2: the stages are 1 to %3"),
                 {std::to_string(*stageNumber), folder.string(), std::to_string(records.StageList().Last().number)})
            << '\n';
        return 1;
    }
    // Unreadable rows are reported on err, and the report goes on without them.
    for (const Failure &problem : records.Problems())
        err << "roundness: "
            << w(QT_TRANSLATE_NOOP("ProcessReport", "left out: %1"), {FailureText::Of(problem).Say(translate)}) << '\n';
    // The stage is analysed with its own exclusions and acceptance from the reviews, and the
    // result serves both outputs.
    const StageAnalysis analysis(records.PartsOf(*stage), records.Reviews().Excluded(stage->number),
                                 records.Reviews().Accepted(stage->number), StageAnalysis::Keep::FiguresOnly);
    if (json) {
        // JSON gets no header and no translation, and the command returns right after it.
        ProcessJson::Write(out, {folder.string(), stage->number, stage->firstPart, stage->started, stage->reason},
                           analysis);
        return 0;
    }
    out << w(QT_TRANSLATE_NOOP("ProcessReport", "Process report of %1"), {folder.string()}) << '\n';
    out << w(QT_TRANSLATE_NOOP("ProcessReport", "stage %1 from part %2: %3 complete parts"),
             {std::to_string(stage->number), std::to_string(stage->firstPart), std::to_string(analysis.Roundness().n)});
    // The stage's reason is printed as written, untranslated.
    if (!stage->reason.empty()) out << " (" << stage->reason << ")";
    out << '\n';
    // Only the reviews of this stage are listed, in the order the records hold them.
    for (const BaselineReviews::Review &r : records.Reviews().All()) {
        if (r.stage != stage->number) continue;
        out << (r.exclude ? w(QT_TRANSLATE_NOOP("ProcessReport", "part %1 excluded from the base (%2), %3"),
                              {std::to_string(r.part), r.reason, r.reviewed})
                          : w(QT_TRANSLATE_NOOP("ProcessReport", "base accepted (%1), %2"), {r.reason, r.reviewed}))
            << '\n';
    }
    // One block per characteristic, in the order of kCharacteristics.
    for (const Characteristic c : kCharacteristics) Figures(out, w, analysis.Figures(c), Title(c));
    out << '\n'
        << w(QT_TRANSLATE_NOOP(
               "ProcessReport",
               "Method: individuals and moving-range charts with limits from the first 25 parts of the stage, then "
               "frozen (none when their mean moving range is below the gauge's step); run rules R1 to R5 and MR "
               "against them, for roundness on the upper side only. A stage is not stable when more parts after the "
               "base lie beyond the control limits, or more moving ranges beyond theirs, than an in-control process "
               "gives (one-sided binomial test, p < 0.01); then Cp, Cpk and Cpu are not given. Cp, Cpk and Cpu take "
               "sigma within = MR̄ / 1.128 over the stage's parts; Pp, Ppk and Ppu the overall standard "
               "deviation. Roundness Ppk from a Weibull distribution fitted by maximum likelihood, (U - X50) / "
               "(X99.865 - X50); Ppu and Cpu assume a normal distribution. The largest and smallest diameter are "
               "each part's largest and smallest two-point diameter, one-sided against the largest and the smallest "
               "size. 95 % confidence intervals: Cp and Pp from the chi-square distribution, Cpk, Ppk, Cpu and Ppu by "
               "Bissell's approximation, the Weibull Ppk by a parametric bootstrap of 1000 resamples. Out of "
               "tolerance: the parts beyond the limits; expected: the share the fitted distribution puts beyond them "
               "(Weibull for roundness, normal with the overall standard deviation for the diameters)."))
        << '\n';
    return 0;
}
