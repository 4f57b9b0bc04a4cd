#include "StageAnalysis.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "GaugeFacts.h"

namespace {

constexpr long double kRoundnessUnit = 1e-5L;  // mm per ProcessPart::roundness
constexpr long double kDiameterUnit = 1e-7L;   // mm per ProcessPart::diameter
constexpr long long kCountTable = 1000000;     // 10 mm of roundness

std::string Count(long n) { return std::to_string(n); }

std::string Mm(long long scaled, int decimals) { return Gauge::Fixed(scaled, decimals); }

// Values in whole units of the records' last decimal: the sums are exact,
// so parts that are all alike have no spread, not a rounding error's.
void MeanAndSd(const std::vector<long double> &v, long double unit, CharacteristicFigures &f) {
    f.n = static_cast<long>(v.size());
    if (v.empty()) return;
    long double sum = 0;
    for (long double x : v) sum += x;
    const long double mean = sum / v.size();
    f.mean = mean * unit;
    if (v.size() < 2) return;
    long double squares = 0;
    for (long double x : v) squares += (x - mean) * (x - mean);
    f.sd = std::sqrt(squares / (v.size() - 1)) * unit;
}

}  // namespace

StageAnalysis::StageAnalysis(std::span<const ProcessPart> parts, const std::set<long> &excluded, bool accepted) {
    roundness_.key = "roundness";
    diameter_.key = "diameter";
    excluded_.reserve(excluded.empty() ? 0 : parts.size());
    for (const ProcessPart &p : parts)
        if (!excluded.empty()) excluded_.push_back(excluded.count(p.part) > 0);
    for (CharacteristicFigures *f : {&roundness_, &diameter_}) {
        f->baseAccepted = accepted;
        for (const ProcessPart &p : parts)
            if (excluded.count(p.part)) f->excluded.push_back(p.part);
    }
    partNumbers_.reserve(parts.size());
    roundnessValues_.reserve(parts.size());
    diameterValues_.reserve(parts.size());
    std::vector<long double> roundness, diameter;
    roundness.reserve(parts.size());
    diameter.reserve(parts.size());
    for (const ProcessPart &p : parts) {
        partNumbers_.push_back(p.part);
        roundness.push_back(static_cast<long double>(p.roundness));
        diameter.push_back(static_cast<long double>(p.diameter));
    }
    Chart(roundness_, roundness, kRoundnessUnit, true);
    Chart(diameter_, diameter, kDiameterUnit, false);
    RoundnessCapability(parts);
    DiameterCapability(parts);
    for (long double &x : roundness) x *= kRoundnessUnit;
    for (long double &x : diameter) x *= kDiameterUnit;
    roundnessValues_ = std::move(roundness);
    diameterValues_ = std::move(diameter);
}

std::vector<CharacteristicFigures::Signal> StageAnalysis::Signals(const std::vector<long double> &values,
                                                                  const std::vector<long> &partNumbers,
                                                                  const ChartLimits &limits, bool upperOnly) {
    std::vector<CharacteristicFigures::Signal> fired;
    if (!limits.Frozen()) return fired;
    for (std::size_t i = static_cast<std::size_t>(limits.end); i < values.size(); ++i)
        for (const RunRules::Hit &hit : RunRules::At(values, i, limits, upperOnly))
            fired.push_back({partNumbers[i], hit});
    return fired;
}

std::optional<ChartLimits> StageAnalysis::Limits(const std::vector<long double> &values, bool roundness,
                                                 const std::vector<bool> &excluded) {
    if (!roundness) return ChartLimits::From(values, false, ChartLimits::Method::Normal, 0, excluded);
    return ChartLimits::From(values, true, ChartLimits::Method::WeibullQuantile,
                             WeibullFit::kGaugeStepMm / kRoundnessUnit, excluded);
}

std::vector<CharacteristicFigures::BaseSignal> StageAnalysis::BaseSignals(const std::vector<long double> &values,
                                                                          const std::vector<long> &partNumbers,
                                                                          const std::vector<bool> &excluded,
                                                                          const ChartLimits &limits) {
    std::vector<CharacteristicFigures::BaseSignal> found;
    std::optional<long double> before;
    for (std::size_t i = 0; i < static_cast<std::size_t>(limits.end) && i < values.size(); ++i) {
        if (i < excluded.size() && excluded[i]) continue;
        const long double x = values[i];
        if (x > limits.ucl) found.push_back({partNumbers[i], "R1", true});
        else if (limits.hasLcl && x < limits.lcl) found.push_back({partNumbers[i], "R1", false});
        if (before && std::fabs(x - *before) > limits.mrUcl) found.push_back({partNumbers[i], "MR", true});
        before = x;
    }
    return found;
}

void StageAnalysis::Chart(CharacteristicFigures &f, const std::vector<long double> &values, long double unit,
                          bool boundedAtZero) {
    MeanAndSd(values, unit, f);
    // Roundness is skewed and bounded at zero: its limits are quantiles of
    // the Weibull distribution fitted to the base.
    const std::optional<ChartLimits> limits = Limits(values, boundedAtZero, excluded_);
    if (limits) f.limits = limits->Scaled(unit);
    if (!f.limits) {
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "control limits need %1 parts: %2 so far"),
                           {Count(ChartLimits::kMinimumParts), Count(f.n)}});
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
    if (!f.limits->hasLcl && f.limits->method == ChartLimits::Method::Normal)
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "no lower control limit: the centre line minus 2.660 MR̄ is below 0"),
             {}});
    f.fired = Signals(values, partNumbers_, *limits, boundedAtZero);
    f.baseSignals = BaseSignals(values, partNumbers_, excluded_, *limits);
    if (!f.baseSignals.empty() && !f.baseAccepted)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "points of the base beyond its own limits to review: %1; exclude "
                                             "them from the base or accept it"),
                           {Count(static_cast<long>(f.baseSignals.size()))}});
}

void StageAnalysis::RoundnessCapability(std::span<const ProcessPart> parts) {
    CharacteristicFigures &f = roundness_;
    f.capability = {{"ppk", std::nullopt}, {"ppu_normal", std::nullopt}, {"cpu", std::nullopt}};
    if (!parts.empty() && parts.back().tolerance != ProcessPart::kNotSet) {
        f.upperLimit = parts.back().tolerance * kRoundnessUnit;
        if (std::any_of(parts.begin(), parts.end(),
                        [&](const ProcessPart &p) { return p.tolerance != parts.back().tolerance; }))
            f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                                 "the tolerance changed within the stage: the last part's, %1 mm, "
                                                 "is used"),
                               {Mm(parts.back().tolerance, ProcessPart::kRoundnessDecimals)}});
    }
    if (f.n < kCapabilityParts) {
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "capability needs %1 parts: %2 so far"),
                           {Count(kCapabilityParts), Count(f.n)}});
        return;
    }

    // Roundness is a whole number of 0.00001 mm, below 0.1 mm in practice:
    // counted in a table by value, not one map entry per part.
    long long largest = 0;
    for (const ProcessPart &p : parts) largest = std::max(largest, p.roundness);
    std::map<long double, long> counts;
    if (largest < kCountTable) {
        std::vector<long> tally(static_cast<std::size_t>(largest) + 1, 0);
        for (const ProcessPart &p : parts) ++tally[static_cast<std::size_t>(std::max(0LL, p.roundness))];
        for (std::size_t r = 0; r < tally.size(); ++r)
            if (tally[r]) counts[static_cast<long double>(r) * kRoundnessUnit] = tally[r];
    } else {
        for (const ProcessPart &p : parts) ++counts[std::max(0LL, p.roundness) * kRoundnessUnit];
    }
    // A roundness below the gauge's step (0) only says the true one is below
    // the step: left-censored there, not replaced by an invented value.
    long censored = 0, observed = 0;
    for (const auto &[x, c] : counts) (x < WeibullFit::kGaugeStepMm * (1 - 1e-9L) ? censored : observed) += c;
    f.weibull = WeibullFit::Fit(counts);
    if (censored > 0)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "%1 of %2 roundness values are below the gauge's step of 0.00005 mm; "
                                             "the Weibull fit takes them as left-censored there"),
                           {Count(censored), Count(f.n)}});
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

    if (!f.upperLimit) {
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "no roundness tolerance set: ppk, ppu_normal and cpu need it"), {}});
        return;
    }
    const long double u = *f.upperLimit;
    if (f.weibull) {
        const long double median = f.weibull->Quantile(kMedian);
        f.capability[0].second = (u - median) / (f.weibull->Quantile(kUpperQuantile) - median);
    }
    if (f.sd && *f.sd > 0) f.capability[1].second = (u - *f.mean) / (3 * *f.sd);
    else f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "no ppu_normal: the roundness does not vary"), {}});
    if (f.limits->sigmaWithin > 0) f.capability[2].second = (u - *f.mean) / (3 * f.limits->sigmaWithin);
    else
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "no cpu: the roundness does not vary from part to part"), {}});
}

void StageAnalysis::DiameterCapability(std::span<const ProcessPart> parts) {
    CharacteristicFigures &f = diameter_;
    f.capability = {{"cp", std::nullopt}, {"cpk", std::nullopt}, {"pp", std::nullopt}, {"ppk", std::nullopt}};
    if (!parts.empty()) {
        const ProcessPart &last = parts.back();
        if (last.sizeMin != ProcessPart::kNotSet) f.lowerLimit = last.sizeMin * kDiameterUnit;
        if (last.sizeMax != ProcessPart::kNotSet) f.upperLimit = last.sizeMax * kDiameterUnit;
        if (std::any_of(parts.begin(), parts.end(),
                        [&](const ProcessPart &p) { return p.sizeMin != last.sizeMin || p.sizeMax != last.sizeMax; }))
            f.notes.push_back(
                {QT_TRANSLATE_NOOP("ProcessNote", "the size limits changed within the stage: the last part's are used"),
                 {}});
    }
    if (f.n < kCapabilityParts) {
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "capability needs %1 parts: %2 so far"),
                           {Count(kCapabilityParts), Count(f.n)}});
        return;
    }
    if (!f.lowerLimit && !f.upperLimit) {
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "no size limits set: cp, cpk, pp and ppk need them"), {}});
        return;
    }
    if (!f.lowerLimit)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "no smallest diameter set: cp and pp need both size limits; cpk and "
                                             "ppk are from the largest alone"),
                           {}});
    if (!f.upperLimit)
        f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote",
                                             "no largest diameter set: cp and pp need both size limits; cpk and "
                                             "ppk are from the smallest alone"),
                           {}});
    const long double mean = *f.mean;
    // Cp/Pp from the width, Cpk/Ppk from the nearer limit, for one σ.
    auto indices = [&](long double sigma, std::size_t spread, std::size_t nearer) {
        if (f.lowerLimit && f.upperLimit) f.capability[spread].second = (*f.upperLimit - *f.lowerLimit) / (6 * sigma);
        std::optional<long double> k;
        if (f.upperLimit) k = (*f.upperLimit - mean) / (3 * sigma);
        if (f.lowerLimit)
            k = std::min(k.value_or((mean - *f.lowerLimit) / (3 * sigma)), (mean - *f.lowerLimit) / (3 * sigma));
        f.capability[nearer].second = k;
    };
    if (f.limits->sigmaWithin > 0) indices(f.limits->sigmaWithin, 0, 1);
    else
        f.notes.push_back(
            {QT_TRANSLATE_NOOP("ProcessNote", "no cp, cpk: the diameter does not vary from part to part"), {}});
    if (f.sd && *f.sd > 0) indices(*f.sd, 2, 3);
    else f.notes.push_back({QT_TRANSLATE_NOOP("ProcessNote", "no pp, ppk: the diameter does not vary"), {}});
}
