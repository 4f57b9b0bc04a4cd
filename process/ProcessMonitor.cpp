#include "ProcessMonitor.h"

#include <algorithm>

#include "ChartLimits.h"
#include "ProcessRecords.h"

ProcessMonitor::ProcessMonitor(const ProcessRecords &records) {
    const Stages::Stage &last = records.StageList().Last();
    stage_ = last.number;
    firstPart_ = last.firstPart;
    for (const ProcessPart &p : records.PartsOf(last)) {
        parts_.push_back(p.part);
        roundness_.push_back(static_cast<long double>(p.roundness));
        diameter_.push_back(static_cast<long double>(p.diameter));
    }
}

void ProcessMonitor::NewStage(int number, long firstPart) {
    stage_ = number;
    firstPart_ = firstPart;
    parts_.clear();
    roundness_.clear();
    diameter_.clear();
}

std::vector<ProcessMonitor::Signal> ProcessMonitor::Add(const ProcessPart &part) {
    if (part.part < firstPart_) return {};  // a revision of a part of an earlier stage
    const auto at = std::lower_bound(parts_.begin(), parts_.end(), part.part);
    const std::size_t i = static_cast<std::size_t>(at - parts_.begin());
    if (at != parts_.end() && *at == part.part) {
        roundness_[i] = static_cast<long double>(part.roundness);
        diameter_[i] = static_cast<long double>(part.diameter);
    } else {
        parts_.insert(at, part.part);
        roundness_.insert(roundness_.begin() + static_cast<std::ptrdiff_t>(i),
                          static_cast<long double>(part.roundness));
        diameter_.insert(diameter_.begin() + static_cast<std::ptrdiff_t>(i), static_cast<long double>(part.diameter));
    }
    std::vector<Signal> fired;
    for (const Characteristic c : kCharacteristics) {
        const CharacteristicFacts facts = Facts(c);
        const std::vector<long double> &values = c == Characteristic::Roundness ? roundness_ : diameter_;
        const auto limits = ChartLimits::From(values, facts.boundedAtZero, static_cast<long double>(facts.gaugeStep));
        // Only against frozen limits, at the parts after those they come from.
        if (!limits || !limits->Frozen() || i < static_cast<std::size_t>(limits->n)) continue;
        for (const RunRules::Hit &hit : RunRules::At(values, i, *limits, facts.boundedAtZero))
            fired.push_back({c, hit});
    }
    return fired;
}

std::string ProcessMonitor::Column(const std::vector<Signal> &fired) {
    std::string column;
    // Appended, not concatenated: GCC 12 misreads the concatenation at -O3
    // as an overlapping copy (GCC bug 105329).
    for (const Signal &s : fired) {
        if (!column.empty()) column += ';';
        column += Facts(s.characteristic).key;
        column += ':';
        column += RunRules::Name(s.hit.rule);
    }
    return column;
}
