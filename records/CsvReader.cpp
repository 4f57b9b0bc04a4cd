/*
 * Splits text into CSV records by walking an index from pos_, one field per turn of the loop, and
 * counts physical lines in line_ as it goes. Fields are views into the text. A quoted field with
 * doubled quotes, or with text after its closing quote, is joined into unquoted_ instead. Each
 * Next clears unquoted_, so views from an earlier record must not be kept. Text and NeedsGuard
 * undo the spreadsheet guard that CsvFile::Text adds.
 */
#include "CsvReader.h"

bool CsvReader::Next(Record &record) {
    if (pos_ >= text_.size()) return false;
    record.fields.clear();
    record.line = line_;
    record.offset = pos_;
    record.complete = false;
    unquoted_.clear();
    const std::size_t size = text_.size();
    std::size_t i = pos_;
    while (true) {
        if (i < size && text_[i] == '"') {
            // Quoted: runs to the closing quote; "" is one quote.
            std::size_t j = i + 1;
            bool doubled = false;
            bool closed = false;
            while (j < size) {
                const char c = text_[j];
                if (c == '"') {
                    // A quote followed by another quote is an escaped quote. Any other quote
                    // closes the field, including a lone quote at the very end of the text.
                    if (j + 1 < size && text_[j + 1] == '"') {
                        doubled = true;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                // Line ends inside a quoted field still count, so Line stays right for the record
                // that follows.
                if (c == '\n') ++line_;
                ++j;
            }
            std::string_view raw = text_.substr(i + 1, j - i - 1);
            if (doubled) {
                std::string plain;
                plain.reserve(raw.size());
                for (std::size_t k = 0; k < raw.size(); ++k) {
                    plain += raw[k];
                    // Skips the second quote of each pair: the raw text a""b gives a"b.
                    if (raw[k] == '"') ++k;
                }
                unquoted_.push_back(std::move(plain));
                raw = unquoted_.back();
            }
            // The text ended before the closing quote. The field is kept as far as it got, and
            // complete stays false, which marks a torn row.
            if (!closed) {
                record.fields.push_back(raw);
                pos_ = record.end = size;
                return true;
            }
            // Text between the closing quote and the separator is kept, as a
            // lenient reader does.
            i = j + 1;
            std::size_t k = i;
            while (k < size && text_[k] != ',' && text_[k] != '\n' && text_[k] != '\r') ++k;
            if (k > i) {
                unquoted_.push_back(std::string(raw) + std::string(text_.substr(i, k - i)));
                raw = unquoted_.back();
            }
            record.fields.push_back(raw);
            i = k;
        } else {
            std::size_t k = i;
            while (k < size && text_[k] != ',' && text_[k] != '\n' && text_[k] != '\r') ++k;
            record.fields.push_back(text_.substr(i, k - i));
            i = k;
        }
        // Text that ends without a line end also leaves complete false.
        if (i >= size) {
            pos_ = record.end = size;
            return true;
        }
        if (text_[i] == ',') {
            ++i;
            continue;
        }
        // A line end: CR LF, LF or a lone CR.
        if (text_[i] == '\r') ++i;
        if (i < size && text_[i] == '\n') ++i;
        ++line_;
        record.complete = true;
        pos_ = record.end = i;
        return true;
    }
}

bool CsvReader::NeedsGuard(std::string_view field) {
    if (field.empty()) return false;
    switch (field[0]) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
        // A leading ' counts too, so a text that itself began with ' gets a second one, and Text
        // gives it back whole.
        case '\'': return true;
        default: return false;
    }
}

std::string CsvReader::Text(std::string_view cell) {
    // Drops the ' only when what follows would have needed the guard. 'abc stays as it is, because
    // abc would never have been guarded.
    if (cell.size() >= 2 && cell[0] == '\'' && NeedsGuard(cell.substr(1))) return std::string(cell.substr(1));
    return std::string(cell);
}
