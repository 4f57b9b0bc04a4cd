/*
 * Turns measurement events into records rows. Hear(Reading) makes a ReadingRow per reading and
 * collects the accepted digits, Hear(Part) follows each part's start, completion, reopening and
 * leaving, and Write builds the PartRow from the settings kept here. Every row goes to the sink's
 * function when one is set, else to records_ when not null. Once numbering passes
 * PartRow::kLargestPart, EndNumbers pins part_ at the largest number and drops records_, so Write
 * returns nothing and reading rows reach only a sink.
 */
#include "PartLog.h"

#include <charconv>

#include "FormAnalysis.h"
#include "LocalTime.h"
#include "ProgramVersion.h"
#include "Records.h"
#include "TMeasurement.h"

PartLog::PartLog(Records *records, long firstPart, Words english)
    : records_(records), english_(std::move(english)), part_(firstPart) {
    // A firstPart already past the largest number ends numbering before any part.
    if (part_ > PartRow::kLargestPart) EndNumbers();
}

void PartLog::EndNumbers() {
    numbersEnded_ = true;
    part_ = PartRow::kLargestPart;
    records_ = nullptr;
}

void PartLog::Add(const ReadingRow &row) {
    if (sink_.reading) sink_.reading(row);
    else if (records_) records_->Add(row);
}

void PartLog::Hear(const MeasurementEvents::Reading &reading) {
    using Outcome = MeasurementEvents::Reading::Outcome;
    ReadingRow row;
    row.part = part_;
    row.time = LocalTime::Iso(reading.time);
    row.text = TMeasurement::Visible(reading.text).str();
    // A part begins with its first reading, whatever becomes of it.
    if (started_.empty() && reading.outcome != Outcome::CutOff) started_ = row.time;
    switch (reading.outcome) {
        case Outcome::Accepted:
            row.status = ReadingRow::Status::Accepted;
            row.index = reading.index;
            // An accepted reading without digits is kept as a 0 sample.
            row.digits = reading.digits.value_or(0);
            digits_.push_back(row.digits);
            break;
        case Outcome::Rejected:
        case Outcome::CutOff:
            row.status = ReadingRow::Status::Rejected;
            row.message = english_(reading.reason);
            break;
        case Outcome::Ignored: row.status = ReadingRow::Status::Ignored; break;
    }
    Add(row);
}

std::optional<PartRow> PartLog::Hear(const MeasurementEvents::Part &part) {
    using Change = MeasurementEvents::Part::Change;
    switch (part.change) {
        // Completed writes without checking written_, taking the event's digits as the part's
        // samples.
        case Change::Completed: digits_ = part.digits; return Write(true, part.time);
        case Change::Left:
            digits_ = part.digits;
            // Left writes an incomplete row only for an unwritten part that has samples; Finish
            // keeps the same rule.
            if (written_ || digits_.empty()) return std::nullopt;
            return Write(false, part.time);
        case Change::Started:
            // At the largest number, the next part ends numbering instead of getting a number past
            // it.
            if (part_ >= PartRow::kLargestPart) EndNumbers();
            else ++part_;
            partId_.clear();
            digits_.clear();
            started_.clear();
            finished_.clear();
            verdict_ = {};
            revision_ = 1;
            written_ = false;
            return std::nullopt;
        case Change::Reopened: {
            ReadingRow row;
            row.part = part_;
            row.time = LocalTime::Iso(part.time);
            row.status = ReadingRow::Status::Discarded;
            // The discarded sample's index is one past those kept: with 29 samples kept, index 30.
            row.index = static_cast<int>(part.digits.size()) + 1;
            Add(row);
            digits_ = part.digits;
            // A finished part is open again: its next reading is its last
            // sample, and its next row a new revision.
            if (written_) ++revision_;
            written_ = false;
            verdict_ = {};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<PartRow> PartLog::Finish(MeasurementEvents::Clock::time_point now) {
    if (written_ || digits_.empty()) return std::nullopt;
    return Write(false, now);
}

std::optional<PartRow> PartLog::Write(bool complete, MeasurementEvents::Clock::time_point when) {
    // A part without a number of its own gets no row, report or line.
    if (numbersEnded_) return std::nullopt;
    PartRow row;
    row.part = part_;
    row.id = partId_;
    row.finished = LocalTime::Iso(when);
    // A part with no start time (no reading, or only cut-off ones) takes its finish time.
    row.started = started_.empty() ? row.finished : started_;
    row.device = device_;
    row.digits = digits_;
    row.complete = complete;
    row.revision = revision_;
    row.operatorId = operator_;
    row.programVersion = ::Gauge::kProgramVersion;
    row.gauge = gauge_;
    const PartVerdict verdict = row.Judge(limits_);
    finished_ = row.finished;
    if (complete) {
        const FormAnalysis form(FormAnalysis::DiametersMm(row.digits));
        if (form.Complete()) {
            char text[32];
            const auto end =
                std::to_chars(text, text + sizeof text, form.OvalityUm() / 1000.0, std::chars_format::fixed, 5).ptr;
            row.ovalityMm.assign(text, end);
            row.dominantUpr = std::to_string(form.DominantUpr());
        }
        // The verdict is kept only for a complete part, so Verdict stays empty after a part is
        // left.
        verdict_ = verdict;
    }
    written_ = true;
    if (sink_.part) sink_.part(row);
    else if (records_) records_->Add(row);
    return row;
}
