#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "PostgresServer.h"

class ChildProcess;

// A real PgBouncer of the test's own in front of a PostgresServer: transaction
// pooling, at most `poolSize` server connections per database and user, on a
// free loopback port. Each server connection is reset (DISCARD ALL) after
// every transaction, so a client that keeps anything from one transaction to
// the next (a temporary table, a setting) fails at once rather than by
// chance. Runs as the server's user under root; stopped when it goes.
class Pgbouncer {
public:
    // Throws std::runtime_error with its log when it does not answer.
    Pgbouncer(const PostgresServer &server, int poolSize);
    ~Pgbouncer();
    Pgbouncer(const Pgbouncer &) = delete;
    Pgbouncer &operator=(const Pgbouncer &) = delete;

    int Port() const { return port_; }
    // Through the pooler, as the server's superuser.
    std::string ConnInfo(const std::string &database) const;
    std::string Log() const;

private:
    std::filesystem::path folder_;
    int port_ = 0;
    std::unique_ptr<ChildProcess> process_;
};
