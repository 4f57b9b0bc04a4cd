#pragma once

#include <string>
#include <utility>
#include <vector>

// Where the database is: a libpq connection string or URI
// ("postgresql://gauge@qa-server/quality?sslmode=verify-full",
// "service=quality"), from the settings file or --database. Parsed by libpq
// itself; a password in it is refused, since the text is kept in the clear
// (libpq's ~/.pgpass, PGPASSFILE and service files are the way).
class ConnectionInfo {
public:
    enum class Problem { None, Empty, Syntax, Password };

    ConnectionInfo() = default;
    static ConnectionInfo Parse(const std::string &text);

    bool Usable() const { return problem_ == Problem::None; }
    Problem Trouble() const { return problem_; }
    // With Syntax: libpq's words.
    const std::string &Detail() const { return detail_; }

    // The keywords and values given (never a password), for PQconnectStartParams.
    const std::vector<std::pair<std::string, std::string>> &Options() const { return options_; }
    // The server for people: "gauge@qa-server:5432/quality (sslmode verify-full)"; empty or only
    // "(sslmode …)" when libpq's defaults name it.
    std::string Server() const;
    // One option's value; empty when not given.
    std::string Value(const std::string &keyword) const;

private:
    Problem problem_ = Problem::Empty;
    std::string detail_;
    std::vector<std::pair<std::string, std::string>> options_;
};
