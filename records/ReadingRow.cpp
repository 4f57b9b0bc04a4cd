#include "ReadingRow.h"

#include "CsvFile.h"
#include "PartFigures.h"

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
    const bool sample = status == Status::Accepted || status == Status::Discarded;
    std::string line = std::to_string(part) + "," + CsvFile::Quote(time) + ",";
    if (sample) line += std::to_string(index) + "," + std::to_string(6 * index);
    else line += ",";
    line += ',';
    line += CsvFile::Text(text);
    line += ',';
    if (status == Status::Accepted) line += PartFigures({digits}).Diameter(0);
    line += std::string(",") + StatusText(status) + "," + CsvFile::Text(message);
    return line;
}
