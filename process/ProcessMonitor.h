#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Characteristic.h"
#include "ChartLimits.h"
#include "ProcessPart.h"
#include "RunRules.h"

class ProcessRecords;

// The run rules as parts complete: the parts of the current stage, the
// limits frozen from its first ones, and the rules that fire at each new
// part. The same rules at the same points as the process report's.
class ProcessMonitor {
public:
    struct Signal {
        Characteristic characteristic = Characteristic::Roundness;
        RunRules::Hit hit;
        bool operator==(const Signal &) const = default;
    };

    ProcessMonitor() = default;
    // Takes up the last stage of the records.
    explicit ProcessMonitor(const ProcessRecords &records);

    // A part completed, or completed again in a new revision (which replaces
    // its earlier result): the rules that fire at it.
    std::vector<Signal> Add(const ProcessPart &part);
    // A new stage that begins with part `firstPart`.
    void NewStage(int number, long firstPart);

    int Stage() const { return stage_; }
    long FirstPart() const { return firstPart_; }
    long Parts() const { return static_cast<long>(parts_.size()); }

    // Set by the part that completed a base of frozen limits: the points of
    // that base beyond its own limits, by characteristic (none: empty).
    struct ToReview {
        Characteristic characteristic = Characteristic::Roundness;
        int points = 0;
    };
    const std::vector<ToReview> &BaseToReview() const { return toReview_; }

    // For parts.csv's signals column: "roundness:R4;diameter:R1", empty for none.
    static std::string Column(const std::vector<Signal> &fired);

private:
    // Where the part went among the stage's parts; none for an earlier stage's.
    std::optional<std::size_t> Insert(const ProcessPart &part);

    int stage_ = 1;
    long firstPart_ = 1;
    std::vector<long> parts_;
    std::vector<bool> excluded_;                     // from the base, by the stage's review
    std::vector<long double> roundness_, diameter_;  // whole units of the records' decimals
    // The limits last computed and the base's values and exclusions they come
    // from: the Weibull limits' bootstrap runs again only when the base changes.
    struct Cached {
        std::vector<long double> values;
        std::vector<bool> excluded;
        std::optional<ChartLimits> limits;
    };
    Cached roundnessLimits_, diameterLimits_;
    std::vector<ToReview> toReview_;
};
