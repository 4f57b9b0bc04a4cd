/*
 * Writes one reading as a readings.csv line, placing each value at the index the readings record
 * kind gives for its column name. Index and angle are filled only for accepted and discarded
 * samples, and the diameter only for accepted ones; all other unset columns stay empty.
 */
#include "ReadingRow.h"

#include "PartFigures.h"
#include "RecordKinds.h"

namespace {
const char *StatusText(ReadingRow::Status status) {
    switch (status) {
        case ReadingRow::Status::Accepted: return "accepted";
        case ReadingRow::Status::Rejected: return "rejected";
        case ReadingRow::Status::Ignored: return "ignored";
        case ReadingRow::Status::Discarded: return "discarded";
    }
    return "";
}
}  // namespace

std::string ReadingRow::Line() const {
    const RecordKind &kind = RecordKinds::Readings();
    // The column positions are looked up on the first call only. Because At aborts on a missing
    // name, a renamed column stops the program at the first line written.
    static const std::size_t kPart = kind.At("part"), kTime = kind.At("time"), kIndex = kind.At("index"),
                             kAngle = kind.At("angle_deg"), kText = kind.At("text"), kDiameter = kind.At("diameter_mm"),
                             kStatus = kind.At("status"), kMessage = kind.At("message");
    const bool sample = status == Status::Accepted || status == Status::Discarded;
    std::vector<std::string> values(kind.Columns().size());
    values[kPart] = std::to_string(part);
    values[kTime] = time;
    if (sample) {
        values[kIndex] = std::to_string(index);
        // Six degrees per sample: index 5 lies at 30°.
        values[kAngle] = std::to_string(6 * index);
    }
    values[kText] = text;
    // The reading's digits become a one-reading figure set, and its first diameter is the text
    // written.
    if (status == Status::Accepted) values[kDiameter] = PartFigures({digits}).Diameter(0);
    values[kStatus] = StatusText(status);
    values[kMessage] = message;
    return kind.Line(values);
}
