#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Limits.h"
#include "MeasurementEvents.h"
#include "PartRow.h"
#include "PartVerdict.h"
#include "ReadingRow.h"
#include "Tolerance.h"

class Records;

// The station's account of its parts, without a window: it hears the
// measurement's events, numbers the parts (continuing the records), keeps
// each part's ID, times and verdict, and hands every reading and every part
// that was completed or left to the records. A part reopened by Discard after
// its row was written is written again when it completes (or is left) with
// the next revision; the earlier row stays. Rows go to the records, or to
// the sink that writes them later, in the order they were made.
class PartLog {
public:
    // English words for a failure, for the records' message column.
    using Words = std::function<std::string(const Failure &)>;

    // records may be null (no records kept); the first part is firstPart. A
    // part after PartRow::kLargestPart has no number: nothing more is
    // written (NumbersEnded).
    PartLog(Records *records, long firstPart, Words english);

    void Hear(const MeasurementEvents::Reading &reading);
    // The part's row when this change wrote one (completed, or left with
    // samples; never once the numbers ended).
    std::optional<PartRow> Hear(const MeasurementEvents::Part &part);
    // The window is closing or the station goes first: the part in progress
    // is written as left, once. Its row when it wrote one.
    std::optional<PartRow> Finish(MeasurementEvents::Clock::time_point now);

    // Where the rows go instead of straight into the records: the station
    // keeps them to write after the reader's hand-over.
    struct Sink {
        std::function<void(const ReadingRow &)> reading;
        std::function<void(const PartRow &)> part;
    };
    void WriteTo(Sink sink) { sink_ = std::move(sink); }

    void SetPartId(const std::string &id) { partId_ = id; }
    // What the next part written is judged against.
    void SetLimits(const Limits &limits) { limits_ = limits; }
    void SetTolerance(const Tolerance &tolerance) {
        limits_.Set(tolerance, limits_.SizeMinSteps(), limits_.SizeMaxSteps());
    }
    void SetDevice(const std::string &device) { device_ = device; }
    // Who measures the parts written from now on (empty: nobody signed in).
    void SetOperator(const std::string &id) { operator_ = id; }
    const std::string &Operator() const { return operator_; }
    // The gauge the parts are measured on: the port's stable name, with the
    // adapter's serial number where it is known.
    void SetGauge(const std::string &gauge) { gauge_ = gauge; }
    const std::string &GaugeName() const { return gauge_; }

    long Part() const { return part_; }
    // The part numbers reached PartRow::kLargestPart and a part after it
    // began: its readings and rows are not written.
    bool NumbersEnded() const { return numbersEnded_; }
    const std::string &PartId() const { return partId_; }
    const Limits &PartLimits() const { return limits_; }
    const Tolerance &PartTolerance() const { return limits_.Roundness(); }
    // 1, or 2, 3, … once the part was written and reopened.
    int Revision() const { return revision_; }
    const std::vector<int> &Digits() const { return digits_; }
    // The part was completed and written (and not reopened since).
    bool Written() const { return written_; }
    const std::string &Started() const { return started_; }
    // When it completed; empty until then.
    const std::string &Finished() const { return finished_; }
    // "PASS", "FAIL", or empty: no limit set, or not complete.
    const std::string &Verdict() const { return verdict_.Verdict(); }
    // The same with the checks it failed and their figures.
    const PartVerdict &Judgement() const { return verdict_; }

private:
    std::optional<PartRow> Write(bool complete, MeasurementEvents::Clock::time_point when);
    void Add(const ReadingRow &row);
    void EndNumbers();

    Records *records_;
    Words english_;
    long part_;
    bool numbersEnded_ = false;
    std::string partId_;
    Limits limits_;
    std::string device_;
    std::string operator_;
    std::string gauge_;
    std::vector<int> digits_;
    std::string started_;
    std::string finished_;
    PartVerdict verdict_;
    int revision_ = 1;
    bool written_ = false;  // as complete, or as left by the window closing
    Sink sink_;
};
