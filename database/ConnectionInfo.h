#pragma once

#include <chrono>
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

    // What the link connects with: the options given, and for those not
    // given a name for the server's views, TCP keepalives and a TCP user
    // timeout, so a server gone without a word (a pulled cable, a frozen
    // machine) is noticed by the kernel too. A service file's own values for
    // those are overridden; the connection string's are kept.
    std::vector<std::pair<std::string, std::string>> LinkOptions() const;

    // How long the link waits: for a statement of its own on the server
    // (SET LOCAL statement_timeout in each of its transactions, so a pooler
    // in transaction mode keeps it too), and for the server to answer at all
    // (any wait without a byte moved; then the connection is given up as
    // dead). The second is the longer, so a slow statement is ended by the
    // server in words first.
    std::chrono::milliseconds StatementTimeout() const { return statementTimeout_; }
    std::chrono::milliseconds AnswerTimeout() const { return answerTimeout_; }
    void SetTimeouts(std::chrono::milliseconds statement, std::chrono::milliseconds answer) {
        statementTimeout_ = statement;
        answerTimeout_ = answer;
    }

private:
    Problem problem_ = Problem::Empty;
    std::string detail_;
    std::vector<std::pair<std::string, std::string>> options_;
    // A server that has not answered for 25 s is said within 30 s.
    std::chrono::milliseconds statementTimeout_{20000};
    std::chrono::milliseconds answerTimeout_{25000};
};
