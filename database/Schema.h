#pragma once

#include <string>

// The tables on the server. Values are exact (numeric), times timestamptz;
// every row carries its station's UUID and where it stands in the records
// (file and line), its unique key, so sending a row twice changes nothing.
class Schema {
public:
    static constexpr int kVersion = 1;

    // The SQL that makes the tables of this version in an empty database
    // (what roundness --database-schema prints).
    static std::string Sql();
    // The rows of the sender's own temporary tables, shaped like the real ones.
    static std::string TemporaryTablesSql();

    // The column lists of the three tables, in the order the sender copies them.
    static const char *ReadingsColumns();
    static const char *PartsColumns();
    static const char *StagesColumns();
};
