/*
 * Describes one kind of record file through its columns. It gives the header text of each version,
 * the file names of a numbered series and the number a file name stands for, and the CSV line of a
 * row. It also checks whether a row read back has the length and values its header allows. Columns
 * are only ever appended, so a row's header version decides how many leading fields it has, and
 * each column keeps one position in every version. The value checks read at most a fixed number of
 * digits, so no field can overflow while it is read.
 */
#include "RecordKind.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "CsvFile.h"

namespace fs = std::filesystem;

namespace {

// Reads exactly count characters starting at `from`, all of them decimal digits, as a number that
// must lie within [low, high]. Text too short for them fails.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int low, int high) {
    if (from + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return value >= low && value <= high;
}

// "2026-12-15T09:14:37.123+01:00", as LocalTime::Iso writes it.
bool IsTime(std::string_view t) {
    // Each date and time field is range-checked on its own, not against the month; seconds go up
    // to 60, and a space may stand in place of the T.
    if (t.size() < 19 || !Digits(t, 0, 4, 1, 9999) || t[4] != '-' || !Digits(t, 5, 2, 1, 12) || t[7] != '-' ||
        !Digits(t, 8, 2, 1, 31) || (t[10] != 'T' && t[10] != ' ') || !Digits(t, 11, 2, 0, 23) || t[13] != ':' ||
        !Digits(t, 14, 2, 0, 59) || t[16] != ':' || !Digits(t, 17, 2, 0, 60))
        return false;
    std::size_t i = 19;
    if (i < t.size() && t[i] == '.') {
        const std::size_t start = ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        // When a point follows the seconds, the fraction after it must have one to six digits.
        if (i == start || i - start > 6) return false;
    }
    if (i == t.size()) return true;
    if (t[i] == 'Z') return i + 1 == t.size();
    if (t[i] != '+' && t[i] != '-') return false;
    // An offset is exactly a sign and hh:mm, with hours up to 15: "+01:00" passes, while "+0100"
    // has the wrong length.
    return t.size() == i + 6 && Digits(t, i + 1, 2, 0, 15) && t[i + 3] == ':' && Digits(t, i + 4, 2, 0, 59);
}

// Digits only, no sign, within [low, high]; never overflows.
bool IsCount(std::string_view text, long long low, long long high) {
    // At most 19 digits stay below 2^64, so the unsigned sum cannot wrap. No sign is read, so a
    // negative low counts as 0.
    if (text.empty() || text.size() > 19) return false;
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long long>(c - '0');  // 19 digits fit
    }
    return value >= static_cast<unsigned long long>(std::max(0LL, low)) &&
           value <= static_cast<unsigned long long>(high);
}

// At most `digits` before the point and `decimals` after it, so whoever
// scales it to whole units of its decimals stays within 64 bits.
bool IsDecimal(std::string_view text, int digits, int decimals, bool signedValue) {
    // A run of digits, then a point and another run to the end, or the end:
    // a year of parts holds some 50 million of them.
    const char *p = text.data(), *const end = p + text.size();
    // A leading minus is taken only in a signed column; in an unsigned one "-0.5" fails the
    // whole-part check.
    if (signedValue && p < end && *p == '-') ++p;
    auto digitsFrom = [end](const char *q) {
        while (q < end && static_cast<unsigned char>(*q - '0') < 10) ++q;
        return q;
    };
    const char *const point = digitsFrom(p);
    const std::ptrdiff_t whole = point - p;
    // With digits = 2 and decimals = 4, "14.9312" passes; "114.9" and ".5" fail on the whole part,
    // and "14." and "14.12345" fail on the fraction.
    if (whole < 1 || whole > digits) return false;
    if (point == end) return true;
    if (*point != '.') return false;
    const char *const last = digitsFrom(point + 1);
    const std::ptrdiff_t fraction = last - (point + 1);
    return last == end && fraction >= 1 && fraction <= decimals;
}

bool IsWord(std::string_view text, std::string_view words) {
    while (true) {
        const std::size_t bar = words.find('|');
        // substr with npos takes the rest of the list, so the last word is compared too. An empty
        // text matches only an empty word, as in "a||b".
        if (words.substr(0, bar) == text) return true;
        if (bar == std::string_view::npos) return false;
        words.remove_prefix(bar + 1);
    }
}

}  // namespace

std::size_t RecordKind::At(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name) return i;
    std::fprintf(stderr, "roundness: the records of %.*s have no column %.*s\n", static_cast<int>(base_.size()),
                 base_.data(), static_cast<int>(name.size()), name.data());
    // A name the kind lacks is an error in the program, not in a file, so the program stops after
    // writing the kind's base name and the column to stderr.
    std::abort();
}

int RecordKind::Versions() const {
    int versions = 1;
    // The highest header version any column was brought by; a kind whose columns all came with
    // version 1 has one version.
    for (const RecordColumn &c : columns_) versions = std::max(versions, c.header);
    return versions;
}

std::string RecordKind::Header(int version) const {
    std::string header;
    for (const RecordColumn &c : columns_) {
        // A version's header lists every column brought by that version or an earlier one, in
        // column order.
        if (c.header > version) continue;
        if (!header.empty()) header += ',';
        header += c.name;
    }
    return header;
}

int RecordKind::VersionOf(std::string_view firstLine) const {
    // A trailing CR is dropped, so a CRLF first line still matches. The newest version is tried
    // first, and 0 means the line is no header of this kind.
    if (!firstLine.empty() && firstLine.back() == '\r') firstLine.remove_suffix(1);
    for (int v = Versions(); v >= 1; --v)
        if (firstLine == Header(v)) return v;
    return 0;
}

std::size_t RecordKind::Fields(int version) const {
    // Columns are appended: those of later headers are the last ones, so a
    // row of the latest header (every row of a year of parts) counts at once.
    std::size_t fields = columns_.size();
    while (fields > 0 && columns_[fields - 1].header > version) --fields;
    return fields;
}

std::string RecordKind::FileName(long long number) const {
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on "-" + to_string(n).
    std::string name(folder_);
    if (!name.empty()) name += '/';
    name += base_;
    // Without a folder the first file is plain base.csv and later ones are base-2.csv and so on;
    // within a folder every file carries its number, starting at base-1.csv.
    if (number != 1 || !folder_.empty()) {
        name += '-';
        name += std::to_string(number);
    }
    name += ".csv";
    return name;
}

int RecordKind::FileNumber(std::string_view name) const {
    // Accepts only the names FileName writes: base-2.csv gives 2, while base-02.csv and base-x.csv
    // give 0, and 0 means the file is not one of ours.
    if (name.substr(0, base_.size()) != base_ || name.size() < base_.size() + 4 ||
        name.substr(name.size() - 4) != ".csv")
        return 0;
    const std::string_view middle = name.substr(base_.size(), name.size() - base_.size() - 4);
    if (middle.empty()) return folder_.empty() ? 1 : 0;
    // No leading zero, so each number has a single name; at most nine digits after the dash, so
    // the int cannot overflow.
    if (middle[0] != '-' || middle.size() < 2 || middle.size() > 10 || middle[1] == '0') return 0;
    int number = 0;
    for (const char c : middle.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');  // 9 digits fit
    }
    // base-1.csv is base.csv's name, but the first of a folder's files.
    return number >= (folder_.empty() ? 2 : 1) ? number : 0;
}

std::vector<fs::path> RecordKind::Files(const fs::path &folder) const {
    std::vector<std::pair<int, fs::path>> found;
    std::error_code error;
    // An unreadable folder sets error instead of throwing, and no files are found.
    for (const auto &entry : fs::directory_iterator(folder_.empty() ? folder : folder / folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (const int number = FileNumber(name)) found.emplace_back(number, entry.path());
    }
    // Sorted by number rather than by name, so base-10.csv comes after base-9.csv.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<fs::path> files;
    for (auto &[number, path] : found) files.push_back(std::move(path));
    return files;
}

std::string RecordKind::Line(const std::vector<std::string> &values) const {
    std::string line;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i) line += ',';
        // Missing trailing values are written empty, so a short vector still gives a line with
        // every column.
        const std::string &value = i < values.size() ? values[i] : std::string();
        switch (columns_[i].value) {
            // Text columns go through CsvFile::Text and times are quoted; every other type is
            // written exactly as given.
            case RecordColumn::Value::Text: line += CsvFile::Text(value); break;
            case RecordColumn::Value::Time: line += CsvFile::Quote(value); break;
            default: line += value;
        }
    }
    return line;
}

std::string_view RecordKind::Field(std::span<const std::string_view> fields, int version, std::size_t column) const {
    // A column brought by a later header than the row's yields the value the column declares for
    // older rows.
    if (columns_[column].header > version) return columns_[column].absent;
    // Columns are appended: a column's place is the same in every header that has it.
    return column < fields.size() ? fields[column] : std::string_view();
}

bool RecordKind::Valid(const RecordColumn &c, std::string_view value) {
    // An empty value passes any column that is not required, whatever its type.
    if (value.empty()) return !c.required;
    switch (c.value) {
        case RecordColumn::Value::Count: return IsCount(value, c.low, c.high);
        case RecordColumn::Value::Decimal: return IsDecimal(value, c.digits, c.decimals, c.low < 0);
        case RecordColumn::Value::Time: return IsTime(value);
        case RecordColumn::Value::Flag: return value == "yes" || value == "no";
        case RecordColumn::Value::Word: return IsWord(value, c.words);
        case RecordColumn::Value::Text: return true;
    }
    return false;
}

Failure RecordKind::Problem(std::span<const std::string_view> fields, int version, std::size_t checked,
                            std::size_t count) const {
    // Closed at a start after a crash: whatever it holds is not a whole row.
    if (!fields.empty() && fields.back() == CsvFile::kTornMark) return Failure(Failure::Code::RowTorn);
    const std::size_t expected = Fields(version);
    if (fields.size() != expected)
        return Failure(Failure::Code::RowFieldCount, {std::to_string(fields.size()), std::to_string(expected)});
    for (std::size_t i = 0; i < expected; ++i) {
        // The count fields starting at `checked` are skipped here and left to the caller; a count
        // of 0 skips none.
        if (i == checked && count > 0) {
            i += count - 1;
            continue;
        }
        // A text column reads anything: its value is only shown.
        if (columns_[i].value == RecordColumn::Value::Text) continue;
        if (!Valid(columns_[i], fields[i])) {
            // The value is cut to 40 bytes for the message, with an ellipsis if it was longer.
            std::string value(fields[i].substr(0, 40));
            if (fields[i].size() > 40) value += "…";
            return Failure(Failure::Code::RowBadValue, {std::string(columns_[i].name), value});
        }
    }
    // An empty Failure means the row has the right length and every value its column allows.
    return {};
}
