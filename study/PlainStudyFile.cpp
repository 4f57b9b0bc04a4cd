/*
 * Parses the text of a plain one-characteristic study CSV into StudyRow values. Read takes records
 * from CsvReader, skips blank ones and demands that the first remaining record is the header. It
 * then checks and converts each further record with Trial and Number, stopping at the first bad
 * row with its line. A header with no rows after it is accepted here and leaves rows unchanged.
 */
#include "PlainStudyFile.h"

#include <charconv>
#include <cmath>

#include "CsvReader.h"

namespace {

// Blanks are removed on both sides, a carriage return only at the end, so CRLF line endings drop
// away.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Header names are compared trimmed and in ASCII lower case, so ' Part ,OPERATOR,Trial,Value'
// matches.
std::string Lower(std::string_view text) {
    std::string out(Trim(text));
    for (char &c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A record of several empty fields, such as ',,,', is not blank and is then refused as a row.
bool Blank(const CsvReader::Record &record) { return record.fields.size() == 1 && Trim(record.fields[0]).empty(); }

}  // namespace

bool PlainStudyFile::Number(std::string_view text, long double &value) {
    text = Trim(text);
    if (text.empty()) return false;
    // Only digits, one point, a sign and an exponent: no "inf", "nan" or hexadecimal.
    if (text.find_first_not_of("0123456789.-+eE") != std::string_view::npos) return false;
    const char *begin = text.data();
    // from_chars does not accept a leading '+', so it is stepped over; the end check still runs
    // against the full text.
    if (*begin == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // The whole trimmed text must be consumed, so '1.2.3' or '1e' are refused, and a value out of
    // range makes from_chars report an error.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool PlainStudyFile::Trial(std::string_view text, int &trial) {
    text = Trim(text);
    // from_chars refuses a '+' sign, and a decimal such as '2.0' stops at the point, which the end
    // check then refuses.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), trial);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && trial >= 1 &&
           trial <= kMaxTrial;
}

bool PlainStudyFile::Read(std::string_view text, std::vector<StudyRow> &rows, StudyProblem &problem) {
    CsvReader reader(text);
    CsvReader::Record record;
    bool header = false;
    while (reader.Next(record)) {
        if (Blank(record)) continue;
        if (!header) {
            std::string names;
            // Appended piece by piece: GCC 12 at -O3 misreads "," + string as an
            // overlapping copy (-Wrestrict, GCC bug 105329).
            for (std::size_t i = 0; i < record.fields.size(); ++i) {
                if (i) names += ',';
                names += Lower(record.fields[i]);
            }
            // A header that does not match is reported on its own line, even when correct data
            // rows follow.
            if (names != kHeader) {
                problem = {record.line,
                           {QT_TRANSLATE_NOOP("GaugeStudy", "the first line must be the header %1"), {kHeader}}};
                return false;
            }
            header = true;
            continue;
        }
        const std::string line = std::to_string(record.line);
        if (record.fields.size() != 4) {
            problem = {record.line,
                       {QT_TRANSLATE_NOOP("GaugeStudy", "%1 fields where a row has 4 (part,operator,trial,value)"),
                        {std::to_string(record.fields.size())}}};
            return false;
        }
        StudyRow row;
        row.line = record.line;
        // Messages quote the raw field, blanks included, while the row keeps the trimmed part and
        // operator.
        row.part = std::string(Trim(record.fields[0]));
        row.op = std::string(Trim(record.fields[1]));
        if (row.part.empty() || row.op.empty()) {
            problem = {record.line, {QT_TRANSLATE_NOOP("GaugeStudy", "the part or the operator is empty"), {}}};
            return false;
        }
        if (!Trial(record.fields[2], row.trial)) {
            problem = {record.line,
                       {QT_TRANSLATE_NOOP("GaugeStudy", "the trial '%1' is not a whole number from 1 to %2"),
                        {std::string(record.fields[2]), std::to_string(kMaxTrial)}}};
            return false;
        }
        if (!Number(record.fields[3], row.value)) {
            problem = {record.line,
                       {QT_TRANSLATE_NOOP("GaugeStudy", "the value '%1' is not a number (a '.' point)"),
                        {std::string(record.fields[3])}}};
            return false;
        }
        rows.push_back(std::move(row));
    }
    if (!header) {
        problem = {
            0, {QT_TRANSLATE_NOOP("GaugeStudy", "the file is empty: the first line must be the header %1"), {kHeader}}};
        return false;
    }
    return true;
}
