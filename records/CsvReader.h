#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Reads CSV records (RFC 4180: quoted fields may hold commas, quotes and line
// ends) one at a time from text it does not own. Fields are views into the
// text; a quoted field with doubled quotes is undone into storage of the
// reader's, valid until the next record.
class CsvReader {
public:
    struct Record {
        std::vector<std::string_view> fields;
        long line = 0;           // the physical line it starts on, from 1
        std::size_t offset = 0;  // where it starts
        std::size_t end = 0;     // after its line end
        bool complete = true;    // false: the text ends inside it (a row torn by a crash)
    };

    explicit CsvReader(std::string_view text) : text_(text) {}

    // The next record; false at the end of the text.
    bool Next(Record &record);
    // The physical line the next record starts on, from 1.
    long Line() const { return line_; }

    // A free-text cell as it was before the spreadsheet guard: a text that
    // began with = + - @ a tab, a carriage return or ' is written with one
    // leading ', which this drops again.
    static std::string Text(std::string_view cell);
    // Whether a free-text field needs that guard.
    static bool NeedsGuard(std::string_view field);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    long line_ = 1;
    std::deque<std::string> unquoted_;  // stays put as it grows
};
