#pragma once

#include <string_view>

// How the server keeps a column.
enum class SqlType { Integer, BigInt, Numeric, Text, Time, Boolean };

// One column of a kind of record: its name in the file's header and on the
// server, the server's type, what a value read back must be, how a file of
// an older header without it is read, and the header and schema versions
// that brought it.
struct RecordColumn {
    enum class Value {
        Count,    // a whole number from low to high
        Decimal,  // a decimal with at most `digits` places before the point and `decimals` after, `low` < 0: signed
        Time,     // as LocalTime::Iso writes it
        Flag,     // yes or no
        Word,     // one of `words` ('|' between them)
        Text,     // free text, guarded against spreadsheets as it is written
    };

    std::string_view name;
    SqlType type = SqlType::Text;
    Value value = Value::Text;
    bool required = false;  // an empty value is a bad row; the server's column is NOT NULL
    long long low = 0, high = 0;
    int digits = 0, decimals = 0;
    std::string_view words = {};
    std::string_view sql = {};     // the server's name where it is not `name`
    std::string_view absent = {};  // what a row of an older header without it holds
    int header = 1;                // the header version that brought it
    int schema = 1;                // the schema version that brought it

    constexpr std::string_view SqlName() const { return sql.empty() ? name : sql; }

    constexpr RecordColumn Required() const {
        RecordColumn c = *this;
        c.required = true;
        return c;
    }
    constexpr RecordColumn Server(std::string_view serverName) const {
        RecordColumn c = *this;
        c.sql = serverName;
        return c;
    }
    constexpr RecordColumn Since(int headerVersion, int schemaVersion, std::string_view absentAs = {}) const {
        RecordColumn c = *this;
        c.header = headerVersion;
        c.schema = schemaVersion;
        c.absent = absentAs;
        return c;
    }

    static constexpr RecordColumn Count(std::string_view name, SqlType type, long long low, long long high) {
        return {.name = name, .type = type, .value = Value::Count, .low = low, .high = high};
    }
    // Not negative unless `signedValue`.
    static constexpr RecordColumn Decimal(std::string_view name, int digits, int decimals, bool signedValue = false) {
        return {.name = name,
                .type = SqlType::Numeric,
                .value = Value::Decimal,
                .low = signedValue ? -1 : 0,
                .digits = digits,
                .decimals = decimals};
    }
    static constexpr RecordColumn Time(std::string_view name) {
        return {.name = name, .type = SqlType::Time, .value = Value::Time};
    }
    static constexpr RecordColumn Flag(std::string_view name) {
        return {.name = name, .type = SqlType::Boolean, .value = Value::Flag};
    }
    static constexpr RecordColumn Word(std::string_view name, std::string_view words) {
        return {.name = name, .type = SqlType::Text, .value = Value::Word, .words = words};
    }
    static constexpr RecordColumn Text(std::string_view name) {
        return {.name = name, .type = SqlType::Text, .value = Value::Text};
    }
};
