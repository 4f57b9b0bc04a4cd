/*
 * Works out, for one stage of parts, each characteristic's figures: mean and spread,
 * individuals-chart limits, run-rule signals after the base, base points beyond their own limits,
 * a stability test, capability indices with intervals, and out-of-tolerance counts, with a note
 * for each figure left out. The constructor drives it: for each characteristic it fills values in
 * the records' whole units, then calls Chart (which ends in Stability), then the roundness or
 * diameter capability, then OutOfTolerance. That order is needed: capability reads the mean, sd, σ
 * within and stability that Chart left, and OutOfTolerance reads the limits and Weibull fit the
 * capability step set. excluded_ and partNumbers_ are shared by every characteristic and indexed
 * like the parts.
 */
#include "StageAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "BinomialTest.h"
#include "ConfidenceIntervals.h"
#include "GaugeFacts.h"
#include "HugePages.h"
#include "QuantilePpkBootstrap.h"

namespace {

constexpr long double kRoundnessUnit = Facts(Characteristic::Roundness).unit;
constexpr long double kDiameterUnit = Facts(Characteristic::Diameter).unit;
constexpr long long kCountTable = 1000000;  // 10 mm of roundness

std::string Count(long n) { return std::to_string(n); }

std::string Mm(long long scaled, int decimals) { return Gauge::Fixed(scaled, decimals); }

// Values in whole units of the records' last decimal: the sums are exact,
// so parts that are all alike have no spread, not a rounding error's. σ
// within is MR̄ / 1.128 over all of them, the stage's own.
void MeanAndSd(const std::vector<long double> &v, long double unit, CharacteristicFigures &f) {
    // σ within is taken over every value, excluded ones too, before the empty check; with fewer
    // than two values it stays unset, and the capability steps then give no cp, cpk or cpu.
    if (v.size() >= 2) f.capability.sigmaWithin = ChartLimits::MeanMovingRange(v, v.size()) / ChartLimits::kD2 * unit;
    f.n = static_cast<long>(v.size());
    if (v.empty()) return;
    long double sum = 0;
    for (long double x : v) sum += x;
    // The mean stays in whole units until scaled, so the squares below are exact differences:
    // values 3 and 5 give mean 4, squares 2, sd √2 units (n − 1 divisor).
    const long double mean = sum / v.size();
    f.mean = mean * unit;
    if (v.size() < 2) return;
    long double squares = 0;
    for (long double x : v) squares += (x - mean) * (x - mean);
    f.sd = std::sqrt(squares / (v.size() - 1)) * unit;
}

int Decimals(Characteristic c) {
    return c == Characteristic::Roundness ? ProcessPart::kRoundnessDecimals : ProcessPart::kDiameterDecimals;
}

}  // namespace

// excluded_ stays empty when nothing is excluded; Limits and BaseSignals then take every index as
// included (BaseSignals checks i against its size).
StageAnalysis::StageAnalysis(std::span<const ProcessPart> parts, const std::set<long> &excluded, bool accepted,
                             Keep keep) {
    if (!excluded.empty()) {
        excluded_.reserve(parts.size());
        for (const ProcessPart &p : parts) excluded_.push_back(excluded.count(p.part) > 0);
    }
    partNumbers_.reserve(parts.size());
    // The buffer is reserved first so HugePages is given the whole region the part numbers will
    // fill; push_back then never reallocates away from it.
    HugePages(partNumbers_.data(), partNumbers_.capacity() * sizeof(long));
    for (const ProcessPart &p : parts) partNumbers_.push_back(p.part);
    // Without the charts' values one characteristic's values at a time, in the same room.
    std::vector<long double> figuresOnly;
    for (const Characteristic c : kCharacteristics) {
        CharacteristicFigures &f = figures_[Index(c)];
        f.characteristic = c;
        f.baseAccepted = accepted;
        // The excluded part numbers, in the stage's order, are kept per characteristic.
        if (!excluded.empty())
            for (const ProcessPart &p : parts)
                if (excluded.count(p.part)) f.excluded.push_back(p.part);
        // With Keep::ChartValues each characteristic keeps its own vector in values_; otherwise
        // one local vector is reused, and clear keeps its capacity so only the first reserve
        // allocates.
        std::vector<long double> &values = keep == Keep::ChartValues ? values_[Index(c)] : figuresOnly;
        values.clear();
        values.reserve(parts.size());
        HugePages(values.data(), values.capacity() * sizeof(long double));
        // Whole units of the records' last decimal, as Chart, Limits and the run rules expect.
        for (const ProcessPart &p : parts) values.push_back(static_cast<long double>(p.Of(c)));
        Chart(f, values);
        if (c == Characteristic::Roundness) RoundnessCapability(parts);
        else DiameterCapability(parts, c);
        OutOfTolerance(f, parts);
        // Scaled only after every figure is computed, since those steps work in whole units; the
        // kept chart values end in the same unit as the scaled limits.
        if (keep == Keep::ChartValues)
            for (long double &x : values) x *= Facts(c).unit;
    }
}

// No signals until the limits are frozen. The run rules start at limits.end, the first part after
// the base, yet Along still reads the base points before it, so a run crossing into the stage
// completes at its first tested point. Indices become part numbers here.
std::vector<CharacteristicFigures::Signal> StageAnalysis::Signals(const std::vector<long double> &values,
                                                                  const std::vector<long> &partNumbers,
                                                                  const ChartLimits &limits, bool upperOnly) {
    std::vector<CharacteristicFigures::Signal> fired;
    if (!limits.Frozen()) return fired;
    for (const auto &[i, hit] : RunRules::Along(values, static_cast<std::size_t>(limits.end), limits, upperOnly))
        fired.push_back({partNumbers[i], hit});
    return fired;
}

// Other characteristics get normal limits; whether a lower limit may exist follows boundedAtZero
// from the gauge facts.
std::optional<ChartLimits> StageAnalysis::Limits(const std::vector<long double> &values, Characteristic c,
                                                 const std::vector<bool> &excluded) {
    const CharacteristicFacts facts = Facts(c);
    const auto step = static_cast<long double>(facts.gaugeStep);
    // The fourth argument is unused by the normal method; for Weibull it is the gauge step in the
    // records' units.
    if (c != Characteristic::Roundness)
        return ChartLimits::From(values, facts.boundedAtZero, ChartLimits::Method::Normal, 0, excluded, step);
    // Roundness is skewed and bounded at zero: its limits are quantiles of
    // the Weibull distribution fitted to the base.
    return ChartLimits::From(values, true, ChartLimits::Method::WeibullQuantile, WeibullFit::kGaugeStepMm / facts.unit,
                             excluded, step);
}

// Only R1 and MR, the rules a base can be judged by against its own limits. Excluded points are
// skipped and `before` holds the last included value, so a moving range spans an excluded gap.
std::vector<CharacteristicFigures::BaseSignal> StageAnalysis::BaseSignals(const std::vector<long double> &values,
                                                                          const std::vector<long> &partNumbers,
                                                                          const std::vector<bool> &excluded,
                                                                          const ChartLimits &limits) {
    std::vector<CharacteristicFigures::BaseSignal> found;
    std::optional<long double> before;
    for (std::size_t i = 0; i < static_cast<std::size_t>(limits.end) && i < values.size(); ++i) {
        if (i < excluded.size() && excluded[i]) continue;
        const long double x = values[i];
        // The else keeps it to one R1 per point; without a lower limit only the upper side is
        // checked.
        if (x > limits.ucl) found.push_back({partNumbers[i], "R1", true});
        else if (limits.hasLcl && x < limits.lcl) found.push_back({partNumbers[i], "R1", false});
        if (before && std::fabs(x - *before) > limits.mrUcl) found.push_back({partNumbers[i], "MR", true});
        before = x;
    }
    return found;
}

// Turns a tally in whole units into counts by millimetre value, merging equal keys, dropping empty
// counts and clamping negatives to 0. It serves both the stage's own fit and the bootstrap's
// Fitter, which calls it from several threads, and touches nothing but its argument and locals.
std::optional<WeibullFit> StageAnalysis::FitRoundness(const std::vector<std::pair<long long, long>> &tally) {
    // Values below the gauge's step (0 among them) stay as they are: the fit
    // takes them as left-censored at the step.
    std::map<long double, long> counts;
    for (const auto &[value, count] : tally)
        if (count > 0) counts[static_cast<long double>(std::max(0LL, value)) * kRoundnessUnit] += count;
    return WeibullFit::Fit(counts);
}

void StageAnalysis::Chart(CharacteristicFigures &f, const std::vector<long double> &values) {
    const CharacteristicFacts facts = Facts(f.characteristic);
    MeanAndSd(values, facts.unit, f);
    const std::optional<ChartLimits> limits = Limits(values, f.characteristic, excluded_);
    // Limits come in whole units; f.limits holds the scaled copy for reporting, while the run
    // rules below are given the unscaled ones to match the unscaled values.
    if (limits) f.limits = limits->Scaled(facts.unit);
    if (!f.limits) {
        // Too few parts; otherwise a failed fit means the limits would have had no width.
        if (f.n < ChartLimits::kMinimumParts) {
            f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "control limits need %1 parts: %2 so far"),
                               {Count(ChartLimits::kMinimumParts), Count(f.n)}});
        } else {
            // Limits of no width would make every gauge step a signal.
            // Both in the step's decimals, MR̄ with two more.
            int decimals = Decimals(f.characteristic);
            // Drops one decimal per trailing zero of the step: with 5 decimals and a step of 10
            // units, 4 decimals; a step of 100 gives 3.
            for (long long step = facts.gaugeStep; step % 10 == 0; step /= 10) --decimals;
            // MR̄ over the base without its excluded parts, as the limits were computed.
            const std::vector<long double> base = ChartLimits::Base(values, excluded_);
            const long double mrBar = ChartLimits::MeanMovingRange(base, base.size()) * facts.unit;
            char text[48], step[48];
            std::snprintf(text, sizeof text, "%.*Lf", decimals + 2, mrBar);
            std::snprintf(step, sizeof step, "%.*Lf", decimals, facts.gaugeStep * facts.unit);
            f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                                 "no control limits: the base's mean moving range, %1 mm, is below "
                                                 "the gauge's step of %2 mm; its spread is a question for a gauge "
                                                 "study, not a process signal"),
                               {text, step}});
        }
        return;
    }
    if (f.limits->preliminary)
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "preliminary control limits from %1 parts; they are frozen at %2"),
             {Count(f.limits->n), Count(ChartLimits::kFrozenParts)}});
    if (f.limits->weibullRefused)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "normal control limits: the base cannot be fitted by a Weibull "
                                             "distribution (it needs %1 values at or above the gauge's step)"),
                           {Count(WeibullFit::kMinimumObserved)}});
    // Only the normal method can lose its lower limit this way; the Weibull limits start bounded
    // at zero.
    if (!f.limits->hasLcl && f.limits->method == ChartLimits::Method::Normal)
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "no lower control limit: the centre line minus 2.660 MR̄ is below 0"),
             {}});
    // upperOnly is boundedAtZero, so a characteristic bounded at zero only checks the upper side
    // and increasing runs.
    f.fired = Signals(values, partNumbers_, *limits, facts.boundedAtZero);
    f.baseSignals = BaseSignals(values, partNumbers_, excluded_, *limits);
    // The review note goes away once the base is accepted; the signals themselves stay in
    // baseSignals.
    if (!f.baseSignals.empty() && !f.baseAccepted)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "points of the base beyond its own limits to review: %1; exclude "
                                             "them from the base or accept it"),
                           {Count(static_cast<long>(f.baseSignals.size()))}});
    // Needs f.fired filled first, as it counts R1 and MR among them.
    Stability(f, values.size());
}

// Tested only with frozen limits: the base set the limits and cannot also test them.
void StageAnalysis::Stability(CharacteristicFigures &f, std::size_t values) {
    if (!f.limits || !f.limits->Frozen()) return;
    CharacteristicFigures::Stability s;
    // The parts after the base: the ones the run rules are applied to.
    s.tested = static_cast<long>(values) - f.limits->end;
    // Both R1 sides count as beyond; other rules are reported as signals but do not enter the
    // test.
    for (const CharacteristicFigures::Signal &signal : f.fired) {
        if (signal.hit.rule == 1) ++s.beyond;
        if (signal.hit.rule == RunRules::kMovingRange) ++s.movingRanges;
    }
    // The chance of at least this many hits in `tested` points at the limits' expected rates; e.g.
    // 3 beyond in 100 parts gives UpperTail(3, 100, r1Rate). Stable needs both chances at or above
    // the significance level.
    s.beyondP = BinomialTest::UpperTail(s.beyond, s.tested, f.limits->r1Rate);
    s.movingRangesP = BinomialTest::UpperTail(s.movingRanges, s.tested, f.limits->mrRate);
    s.stable = s.beyondP >= CharacteristicFigures::Stability::kSignificance &&
               s.movingRangesP >= CharacteristicFigures::Stability::kSignificance;
    f.stability = s;
    // Points and moving ranges are counted apart, as the stability line counts them.
    if (!s.stable && s.movingRanges == 0)
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "process not stable: %1 points beyond the limits"), {Count(s.beyond)}});
    else if (!s.stable)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "process not stable: %1 points beyond the limits, %2 moving ranges "
                                             "beyond theirs"),
                           {Count(s.beyond), Count(s.movingRanges)}});
}

// The upper limit is the last part's tolerance; roundness has no lower limit, so OutOfTolerance
// and Ppk use the upper side alone.
void StageAnalysis::RoundnessCapability(std::span<const ProcessPart> parts) {
    CharacteristicFigures &f = figures_[Index(Characteristic::Roundness)];
    CapabilityFigures &c = f.capability;
    if (!parts.empty() && parts.back().tolerance != ProcessPart::kNotSet) {
        f.upperLimit = parts.back().tolerance * kRoundnessUnit;
        if (std::any_of(parts.begin(), parts.end(),
                        [&](const ProcessPart &p) { return p.tolerance != parts.back().tolerance; }))
            f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                                 "the tolerance changed within the stage: the last part's, %1 mm, "
                                                 "is used"),
                               {Mm(parts.back().tolerance, ProcessPart::kRoundnessDecimals)}});
    }
    // The tolerance is read before this return so OutOfTolerance can still count parts out even
    // below the capability's part count.
    if (f.n < kCapabilityParts) {
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "capability needs %1 parts: %2 so far"),
                           {Count(kCapabilityParts), Count(f.n)}});
        return;
    }

    // Roundness is a whole number of 0.00001 mm, below 0.1 mm in practice:
    // counted in a table by value, not one map entry per part.
    long long largest = 0;
    for (const ProcessPart &p : parts) largest = std::max(largest, p.roundness);
    std::vector<std::pair<long long, long>> tally;
    // The vector tally comes out in ascending value order, as the map's does, so FitRoundness sees
    // the same input either way; negative values are clamped to 0 in both.
    if (largest < kCountTable) {
        std::vector<long> byValue(static_cast<std::size_t>(largest) + 1, 0);
        for (const ProcessPart &p : parts) ++byValue[static_cast<std::size_t>(std::max(0LL, p.roundness))];
        for (std::size_t r = 0; r < byValue.size(); ++r)
            if (byValue[r]) tally.emplace_back(static_cast<long long>(r), byValue[r]);
    } else {
        std::map<long long, long> byValue;
        for (const ProcessPart &p : parts) ++byValue[std::max(0LL, p.roundness)];
        tally.assign(byValue.begin(), byValue.end());
    }
    // A roundness below the gauge's step (0) only says the true one is below
    // the step: left-censored there, not replaced by an invented value.
    long censored = 0, observed = 0;
    // The 1e-9 slack keeps a value that equals the step, up to floating-point rounding, among the
    // observed.
    for (const auto &[value, count] : tally)
        (value * kRoundnessUnit < WeibullFit::kGaugeStepMm * (1 - 1e-9L) ? censored : observed) += count;
    f.weibull = FitRoundness(tally);
    if (censored > 0)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "%1 of %2 roundness values are below the gauge's step of 0.00005 mm; "
                                             "the Weibull fit takes them as left-censored there"),
                           {Count(censored), Count(f.n)}});
    // The two notes tell apart too few values at or above the step and a fit that failed with
    // enough of them.
    if (!f.weibull && observed < WeibullFit::kMinimumObserved)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "no Weibull fit and no ppk: it needs %1 roundness values at or above "
                                             "the gauge's step of 0.00005 mm, there are %2"),
                           {Count(WeibullFit::kMinimumObserved), Count(observed)}});
    else if (!f.weibull)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "no Weibull fit and no ppk: the likelihood has no maximum (the "
                                             "roundness values above the gauge's step are all alike)"),
                           {}});

    // The fit and its notes stay even without a tolerance; only the indices need it.
    if (!f.upperLimit) {
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "no roundness tolerance set: Ppk, Ppu and Cpu need it"), {}});
        return;
    }
    const long double u = *f.upperLimit;
    if (f.weibull) {
        // The point Ppk is quantile-based on the fit; its interval is a bootstrap over n parts on
        // every core, and is left empty when too few resamples fit.
        c.ppk.value = QuantilePpkBootstrap::Ppk(*f.weibull, u);
        c.ppk.interval = QuantilePpkBootstrap::Interval(*f.weibull, f.n, u, Facts(f.characteristic).gaugeStep,
                                                        kRoundnessUnit, FitRoundness);
    }
    // Ppu on the normal assumption, with the overall sd, for comparison with the Weibull Ppk.
    if (f.sd && *f.sd > 0) {
        c.ppuNormal.value = (u - *f.mean) / (3 * *f.sd);
        c.ppuNormal.interval = ConfidenceIntervals::Bissell(*c.ppuNormal.value, f.n);
    } else {
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "no Ppu: the roundness does not vary"), {}});
    }
    // With an unstable process Cpu is skipped, but Ppk and Ppu, which describe the parts made, are
    // kept.
    if (f.stability && !f.stability->stable) return;  // said by the stability's note
    if (c.sigmaWithin && *c.sigmaWithin > 0) {
        c.cpu.value = (u - *f.mean) / (3 * *c.sigmaWithin);
        c.cpu.interval = ConfidenceIntervals::Bissell(*c.cpu.value, f.n);
    } else {
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "no cpu: the roundness does not vary from part to part"), {}});
    }
}

// Diameter is judged on both sides, DiameterMax only against the upper size, DiameterMin only
// against the lower.
void StageAnalysis::DiameterCapability(std::span<const ProcessPart> parts, Characteristic characteristic) {
    CharacteristicFigures &f = figures_[Index(characteristic)];
    // The largest diameter is judged against the largest size only, the
    // smallest against the smallest: one-sided each.
    const bool lower = characteristic != Characteristic::DiameterMax;
    const bool upper = characteristic != Characteristic::DiameterMin;
    if (!parts.empty()) {
        const ProcessPart &last = parts.back();
        if (lower && last.sizeMin != ProcessPart::kNotSet) f.lowerLimit = last.sizeMin * kDiameterUnit;
        if (upper && last.sizeMax != ProcessPart::kNotSet) f.upperLimit = last.sizeMax * kDiameterUnit;
        // Only the sides in use are compared, so a changed smallest size does not raise the note
        // for DiameterMax.
        if (std::any_of(parts.begin(), parts.end(), [&](const ProcessPart &p) {
                return (lower && p.sizeMin != last.sizeMin) || (upper && p.sizeMax != last.sizeMax);
            }))
            f.notes.push_back(
                {QT_TRANSLATE_NOOP("ProcessNote", "the size limits changed within the stage: the last part's are used"),
                 {}});
    }
    if (f.n < kCapabilityParts) {
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "capability needs %1 parts: %2 so far"),
                           {Count(kCapabilityParts), Count(f.n)}});
        return;
    }
    // This return also skips the one-sided notes and every index.
    if (!f.lowerLimit && !f.upperLimit) {
        f.notes.push_back(
            characteristic == Characteristic::Diameter
                ? ProcessNote{QT_TRANSLATE_NOOP("ProcessNote", "no size limits set: cp, cpk, pp and ppk need them"), {}}
            : characteristic == Characteristic::DiameterMax
                ? ProcessNote{QT_TRANSLATE_NOOP("ProcessNote", "no largest diameter set: cpk and ppk need it"), {}}
                : ProcessNote{QT_TRANSLATE_NOOP("ProcessNote", "no smallest diameter set: cpk and ppk need it"), {}});
        return;
    }
    if (characteristic == Characteristic::DiameterMax)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "one-sided: each part's largest diameter against the largest size; "
                                             "cp and pp are not given"),
                           {}});
    else if (characteristic == Characteristic::DiameterMin)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "one-sided: each part's smallest diameter against the smallest size; "
                                             "cp and pp are not given"),
                           {}});
    else if (!f.lowerLimit)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "no smallest diameter set: cp and pp need both size limits; cpk and "
                                             "ppk are from the largest alone"),
                           {}});
    else if (!f.upperLimit)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "no largest diameter set: cp and pp need both size limits; cpk and "
                                             "ppk are from the smallest alone"),
                           {}});
    const long double mean = *f.mean;
    // Cp/Pp from the width, Cpk/Ppk from the nearer limit, for one σ.
    auto indices = [&](long double sigma, CapabilityIndex &spread, CapabilityIndex &nearer) {
        if (f.lowerLimit && f.upperLimit) {
            spread.value = (*f.upperLimit - *f.lowerLimit) / (6 * sigma);
            spread.interval = ConfidenceIntervals::Spread(*spread.value, f.n);
        }
        std::optional<long double> k;
        if (f.upperLimit) k = (*f.upperLimit - mean) / (3 * sigma);
        if (f.lowerLimit)
            k = std::min(k.value_or((mean - *f.lowerLimit) / (3 * sigma)), (mean - *f.lowerLimit) / (3 * sigma));
        nearer.value = k;
        if (k) nearer.interval = ConfidenceIntervals::Bissell(*k, f.n);
    };
    CapabilityFigures &c = f.capability;
    if (f.stability && !f.stability->stable) {
        // Said by the stability's note; Pp and Ppk still describe the parts made.
    } else if (c.sigmaWithin && *c.sigmaWithin > 0) {
        indices(*c.sigmaWithin, c.cp, c.cpk);
    } else {
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "no cp, cpk: the diameter does not vary from part to part"), {}});
    }
    // Pp and Ppk use the overall sd and are given even when the process is not stable.
    if (f.sd && *f.sd > 0) indices(*f.sd, c.pp, c.ppk);
    else f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "no pp, ppk: the diameter does not vary"), {}});
}

void StageAnalysis::OutOfTolerance(CharacteristicFigures &f, std::span<const ProcessPart> parts) {
    // The n check also guarantees parts.back() exists below.
    if (f.n == 0 || (!f.lowerLimit && !f.upperLimit)) return;
    // Counted exactly in the records' decimals, against the limits in use
    // (the last part's): a value on its limit is within.
    const ProcessPart &last = parts.back();
    // Limits in whole units straight from the last part, compared with each part's recorded value,
    // so no rounding decides a part on its limit; roundness never sets a lower limit, so lower is
    // not read for it.
    const long long upper = f.characteristic == Characteristic::Roundness ? last.tolerance : last.sizeMax;
    const long long lower = last.sizeMin;
    long out = 0;
    for (const ProcessPart &p : parts) {
        const long long x = p.Of(f.characteristic);
        if ((f.upperLimit && x > upper) || (f.lowerLimit && x < lower)) ++out;
    }
    CapabilityFigures &c = f.capability;
    c.observedOut = out;
    // E.g. 2 parts out of 400 give 5000 ppm.
    c.observedPpm = 1e6L * out / f.n;
    if (f.n < kCapabilityParts) return;  // no fitted distribution yet: said by the capability's note
    if (f.characteristic == Characteristic::Roundness) {
        // The fitted Weibull's chance above the tolerance; no fit, no expected ppm.
        if (f.weibull) c.expectedPpm = 1e6L * f.weibull->Exceedance(*f.upperLimit);
        return;
    }
    // The normal distribution with the overall s, as Pp and Ppk take it.
    if (!f.sd || *f.sd <= 0) return;
    long double expected = 0;
    // erfc(z / √2) / 2 is the normal tail beyond z sd; a limit 3 sd from the mean gives about
    // 0.00135, so 1350 ppm, and both sides add.
    if (f.upperLimit) expected += std::erfc((*f.upperLimit - *f.mean) / (*f.sd * std::sqrt(2.0L))) / 2;
    if (f.lowerLimit) expected += std::erfc((*f.mean - *f.lowerLimit) / (*f.sd * std::sqrt(2.0L))) / 2;
    c.expectedPpm = 1e6L * expected;
}
