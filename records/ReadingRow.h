#pragma once

#include <string>

// One reading as readings.csv keeps it.
struct ReadingRow {
    enum class Status { Accepted, Rejected, Ignored, Discarded };

    long part = 0;
    std::string time;  // LocalTime::Iso
    int index = 0;     // the sample number; 0 for rejected and ignored readings
    std::string text;  // the reading as it came, control characters escaped
    int digits = 0;    // with Accepted: the gauge digits the diameter comes from
    Status status = Status::Accepted;
    std::string message;  // with Rejected: why

    // The CSV line, without its end.
    std::string Line() const;
};
