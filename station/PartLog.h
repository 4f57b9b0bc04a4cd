#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MeasurementEvents.h"
#include "PartRow.h"
#include "ReadingRow.h"
#include "Tolerance.h"

class Records;

// The station's account of its parts, without a window: it hears the
// measurement's events, numbers the parts (continuing the records), keeps
// each part's ID, times and verdict, and hands every reading and every part
// that was completed or left to the records.
class PartLog {
public:
    // English words for a failure, for the records' message column.
    using Words = std::function<std::string(const Failure &)>;

    // records may be null (no records kept); the first part is firstPart.
    PartLog(Records *records, long firstPart, Words english);

    void Hear(const MeasurementEvents::Reading &reading);
    // The part's row when this change wrote one (completed, or left with samples).
    std::optional<PartRow> Hear(const MeasurementEvents::Part &part);
    // The window is closing or the station goes first: the part in progress
    // is written as left, once. Its row when it wrote one.
    std::optional<PartRow> Finish(MeasurementEvents::Clock::time_point now);

    void SetPartId(const std::string &id) { partId_ = id; }
    void SetTolerance(const Tolerance &tolerance) { tolerance_ = tolerance; }
    void SetDevice(const std::string &device) { device_ = device; }

    long Part() const { return part_; }
    const std::string &PartId() const { return partId_; }
    const Tolerance &PartTolerance() const { return tolerance_; }
    const std::vector<int> &Digits() const { return digits_; }
    // The part was completed and written (and not reopened since).
    bool Written() const { return written_; }
    const std::string &Started() const { return started_; }
    // When it completed; empty until then.
    const std::string &Finished() const { return finished_; }
    // "PASS", "FAIL", or empty: no tolerance, or not complete.
    const std::string &Verdict() const { return verdict_; }

private:
    std::optional<PartRow> Write(bool complete, MeasurementEvents::Clock::time_point when);
    void Add(const ReadingRow &row);

    Records *records_;
    Words english_;
    long part_;
    std::string partId_;
    Tolerance tolerance_;
    std::string device_;
    std::vector<int> digits_;
    std::string started_;
    std::string finished_;
    std::string verdict_;
    bool written_ = false;  // as complete, or as left by the window closing
};
