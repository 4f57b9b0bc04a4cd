#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ConnectionInfo.h"
#include "Deadline.h"
#include "Failure.h"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// One connection to the server through libpq's non-blocking calls, each
// wait also watching a stop descriptor (an eventfd): a stop ends any wait at
// once, even a connect to a host that does not answer or a query waiting for
// a lock. Every wait is bounded: a server that moves no byte for the
// connection's answer timeout (a frozen machine, a pulled cable) ends the
// connection with DatabaseNotAnswering. Errors come in the server's (or
// libpq's) words.
class PgLink {
public:
    using Row = std::vector<std::optional<std::string>>;

    explicit PgLink(int stopFd) : stopFd_(stopFd) {}
    // Called about once a second while a query waits for the server.
    void OnWaiting(std::function<void()> tick) { tick_ = std::move(tick); }
    ~PgLink();
    PgLink(const PgLink &) = delete;
    PgLink &operator=(const PgLink &) = delete;

    // False with Error() when it failed or was stopped.
    bool Connect(const ConnectionInfo &info, std::chrono::seconds timeout);
    bool Connected() const;
    void Close();

    // Opens a transaction with the connection's statement timeout on each
    // statement in it.
    bool Begin();
    // One or more commands without parameters, or one with text parameters;
    // the rows of the last result go to rows.
    bool Exec(const std::string &sql, const std::vector<std::optional<std::string>> &params = {},
              std::vector<Row> *rows = nullptr);
    // COPY ... FROM STDIN with the data in the text format.
    bool Copy(const std::string &copySql, std::string_view data);

    // The last failure (the server's words come as DatabaseServer); its
    // SQLSTATE (empty for a lost connection).
    const Failure &Error() const { return error_; }
    const std::string &SqlState() const { return sqlState_; }
    bool Stopped() const { return stopped_; }
    // TLS in use, for the About box.
    bool Encrypted() const;
    // What the server or libpq said beside the results (a notice, a warning,
    // a password file it passed over), once: the last since the last call;
    // none when nothing was said. Never written to standard error.
    Failure TakeNotice();

    // libpq's words, without "connection to server ... failed:" and "FATAL:".
    static std::string Words(const std::string &message);
    // The password file libpq would read (passfile=, PGPASSFILE, ~/.pgpass)
    // when libpq would pass it over: not a regular file, or others may read
    // it. Empty otherwise.
    static std::string OpenPasswordFile(const ConnectionInfo &info);

private:
    enum class Ready { Yes, Stopped, TimedOut, Failed };
    Ready Wait(bool write, const Deadline &deadline);
    Ready WaitForServer(bool write);
    bool Fail(Failure failure, const std::string &state = "");
    bool FailFromConnection();
    bool FailWaiting(Ready ready);
    bool Flush();
    bool Results(std::vector<Row> *rows, bool copyIn, bool *copying);

    int stopFd_;
    PGconn *conn_ = nullptr;
    Failure error_;
    std::string sqlState_;
    int waitError_ = 0;
    bool stopped_ = false;
    Failure notice_;
    std::chrono::milliseconds answerTimeout_{25000};
    std::chrono::milliseconds statementTimeout_{20000};
    std::function<void()> tick_;
};
