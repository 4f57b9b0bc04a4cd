/*
 * Carries out each server call on one libpq connection without blocking. A call sends its command,
 * Flush pushes the bytes out, and Results reads every answer until libpq has none left. Each wait
 * goes through Wait, which polls the server socket and the stop descriptor together and calls the
 * tick about once a second. Every failure is stored in error_ and sqlState_ by Fail, which returns
 * false so that callers can return its value directly. Connect must succeed before Exec or Copy is
 * used. A timed-out wait closes the connection, so later calls fail with DatabaseNotConnected
 * until the next Connect.
 */
#include "PgLink.h"

#include <libpq-fe.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
Failure Server(std::string words) { return Failure(Failure::Code::DatabaseServer, {std::move(words)}); }

// Trailing newlines, spaces and carriage returns are removed, but only leading spaces: "  x \r\n"
// gives "x", while "\nx" keeps its newline.
std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return text.substr(start);
}
}  // namespace

PgLink::~PgLink() { Close(); }

std::string PgLink::Words(const std::string &message) {
    std::string text = Trim(message);
    // Several hosts tried: the last one's words are the freshest.
    const std::size_t last = text.rfind("connection to server");
    // Only a "connection to server" that starts a line counts, so the phrase quoted inside a
    // server message is left alone. For "connection to server at h failed: FATAL:  password
    // authentication failed", the text after the first "failed: " is kept, which is "FATAL:
    // password…".
    if (last != std::string::npos && (last == 0 || text[last - 1] == '\n')) {
        text = text.substr(last);
        const std::size_t failed = text.find("failed: ");
        if (failed != std::string::npos) text = text.substr(failed + 8);
    }
    // FATAL: is tried before ERROR:, and each prefix is stripped only when it starts the text. The
    // example above ends as "password authentication failed".
    for (const char *prefix : {"FATAL:", "ERROR:"})
        if (text.rfind(prefix, 0) == 0) text = Trim(text.substr(std::string(prefix).size()));
    // One line for the status line: libpq's hints go after the reason.
    std::string line;
    // A run of line breaks and tabs becomes one space, so "reason\n\tHINT: x" gives "reason HINT:
    // x".
    for (const char c : text) {
        if (c == '\n' || c == '\t' || c == '\r') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    return Trim(line);
}

bool PgLink::Fail(Failure failure, const std::string &state) {
    error_ = std::move(failure);
    sqlState_ = state;
    return false;
}

// conn_ is null only when PQconnectStartParams could not allocate a connection, so there is no
// libpq message to read.
bool PgLink::FailFromConnection() { return Fail(Server(Words(conn_ ? PQerrorMessage(conn_) : "out of memory"))); }

bool PgLink::FailWaiting(Ready ready) {
    if (ready == Ready::Stopped) return Fail(Failure(Failure::Code::DatabaseStopped));
    if (ready == Ready::TimedOut) {
        // The connection is given up: what was under way is the server's to roll back.
        Close();
        // The seconds are rounded up: 25000 ms gives "25" and 25500 ms gives "26".
        return Fail(Failure(Failure::Code::DatabaseNotAnswering,
                            {std::to_string(std::chrono::ceil<std::chrono::seconds>(answerTimeout_).count())}));
    }
    return Fail(Failure(Failure::Code::DatabaseWaitFailed, {strerror(waitError_)}));
}

PgLink::Ready PgLink::Wait(bool write, const Deadline &deadline) {
    // The socket is watched for reading even while writing, so a server answer or error ends the
    // wait as well. The stop descriptor is watched only for reading.
    pollfd fds[2] = {{PQsocket(conn_), static_cast<short>(POLLIN | (write ? POLLOUT : 0)), 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        // Wake each second for the tick while the deadline is further.
        const int n = poll(fds, 2, Deadline::In(std::chrono::seconds(1)).Earlier(deadline).LeftMs());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            waitError_ = errno;
            return Ready::Failed;
        }
        if (n == 0) {
            if (deadline.Passed()) return Ready::TimedOut;
            if (tick_) tick_();
            continue;
        }
        // The stop is checked before the socket, so a stop wins when both are ready. stopped_
        // stays true until the next Connect.
        if (fds[1].revents) {
            stopped_ = true;
            return Ready::Stopped;
        }
        return Ready::Yes;
    }
}

PgLink::Ready PgLink::WaitForServer(bool write) {
    // Each wait for the server has the answer timeout of its own: a send or
    // an answer that moves on starts it again.
    return Wait(write, Deadline::In(answerTimeout_));
}

bool PgLink::Connect(const ConnectionInfo &info, std::chrono::seconds timeout) {
    Close();
    stopped_ = false;
    answerTimeout_ = info.AnswerTimeout();
    statementTimeout_ = info.StatementTimeout();
    // options must live until the connect has started, since keys and values point into its
    // strings. The nullptr entries end both arrays, as libpq requires.
    const std::vector<std::pair<std::string, std::string>> options = info.LinkOptions();
    std::vector<const char *> keys, values;
    for (const auto &[key, value] : options) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // libpq passes over a password file others may read with a warning of
    // its own on standard error at every connect: the link says it once in
    // its words instead, and lets libpq look for no file.
    const std::string open = OpenPasswordFile(info);
    if (!open.empty()) {
        notice_ = Failure(Failure::Code::DatabasePassfileOpen, {open});
        // The entries go in before the final nullptr. /dev/null is not a directory, so no file can
        // exist at that path and libpq reads none.
        keys.insert(keys.end() - 1, "passfile");
        values.insert(values.end() - 1, "/dev/null/none");
    }
    // The last argument is 0, so a dbname value is taken as a plain name and not as a connection
    // string.
    conn_ = PQconnectStartParams(keys.data(), values.data(), 0);
    if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) return FailFromConnection();
    // What the server or libpq says beside the results is not for the
    // program's standard error (libpq's default notice processor): the link
    // keeps the last warning, and its owner says it once. Plain notices
    // ("… does not exist, skipping") are the link's own business.
    PQsetNoticeReceiver(
        conn_,
        [](void *self, const PGresult *result) {
            // A result without a severity is treated as a warning and kept. Only the last kept
            // warning survives, because each one overwrites notice_.
            const char *severity = PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED);
            const std::string level = severity ? severity : "WARNING";
            if (level == "NOTICE" || level == "DEBUG" || level == "INFO" || level == "LOG") return;
            const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
            static_cast<PgLink *>(self)->notice_ =
                Failure(Failure::Code::DatabaseNotice, {Words(primary ? primary : PQresultErrorMessage(result))});
        },
        this);

    const Deadline deadline = Deadline::In(timeout);
    // PQconnectPoll is driven as if it had just returned POLLING_WRITING, so the first wait is for
    // the socket to become writable.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    for (;;) {
        if (state == PGRES_POLLING_OK) break;
        if (state == PGRES_POLLING_FAILED) return FailFromConnection();
        if (deadline.Passed()) return Fail(Failure(Failure::Code::DatabaseNoAnswer, {std::to_string(timeout.count())}));
        const Ready ready = Wait(state == PGRES_POLLING_WRITING, deadline);
        if (ready == Ready::Stopped || ready == Ready::Failed) return FailWaiting(ready);
        // Wait returns TimedOut only once the deadline has passed, so the next pass reports
        // DatabaseNoAnswer with the connect timeout.
        if (ready == Ready::TimedOut) continue;
        state = PQconnectPoll(conn_);
    }
    // Non-blocking mode keeps PQsendQuery and PQputCopyData from blocking, so every wait stays in
    // Wait.
    if (PQsetnonblocking(conn_, 1) != 0) return FailFromConnection();
    return true;
}

bool PgLink::Begin() {
    // Two commands go in one simple query, which Exec allows when there are no parameters. With
    // 20000 ms this sends "SET LOCAL statement_timeout = 20000", and the setting ends with the
    // transaction.
    return Exec("BEGIN; SET LOCAL statement_timeout = " + std::to_string(statementTimeout_.count()));
}

Failure PgLink::TakeNotice() {
    Failure notice = std::move(notice_);
    // notice_ is reset explicitly, so it is empty afterwards whatever the move left in it.
    notice_ = {};
    return notice;
}

std::string PgLink::OpenPasswordFile(const ConnectionInfo &info) {
    // The lookup order is the passfile option, then a non-empty PGPASSFILE, then HOME, then the
    // user's home directory from the password database.
    std::string path = info.Value("passfile");
    if (path.empty()) {
        if (const char *env = getenv("PGPASSFILE"); env && *env) path = env;
    }
    if (path.empty()) {
        const char *home = getenv("HOME");
        if (!home || !*home) {
            const passwd *user = getpwuid(geteuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home) return "";
        path = std::string(home) + "/.pgpass";
    }
    // The two cases libpq warns of: not a plain file, or open to others.
    struct stat st {};
    // A missing file gives no notice. Mode 0600 returns "", while 0640 returns the path because
    // the group may read it.
    if (stat(path.c_str(), &st) != 0) return "";
    return !S_ISREG(st.st_mode) || (st.st_mode & (S_IRWXG | S_IRWXO)) ? path : "";
}

bool PgLink::Connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

bool PgLink::Encrypted() const { return conn_ && PQsslInUse(conn_); }

void PgLink::Close() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
}

bool PgLink::Flush() {
    for (;;) {
        // PQflush returns 1 while bytes remain to be sent. Input is consumed between tries so that
        // server replies cannot stall the send.
        const int left = PQflush(conn_);
        if (left == 0) return true;
        if (left < 0) return FailFromConnection();
        const Ready ready = WaitForServer(true);
        if (ready != Ready::Yes) return FailWaiting(ready);
        if (!PQconsumeInput(conn_)) return FailFromConnection();
    }
}

bool PgLink::Results(std::vector<Row> *rows, bool copyIn, bool *copying) {
    bool ok = true;
    for (;;) {
        // Busy means the next result is not complete yet. Each wait that receives bytes starts a
        // fresh answer timeout.
        while (PQisBusy(conn_)) {
            const Ready ready = WaitForServer(false);
            if (ready != Ready::Yes) return FailWaiting(ready);
            if (!PQconsumeInput(conn_)) return FailFromConnection();
        }
        PGresult *result = PQgetResult(conn_);
        if (!result) break;
        const ExecStatusType status = PQresultStatus(result);
        // The remaining results of a COPY are left in place here and are read by the Results call
        // after PQputCopyEnd.
        if (status == PGRES_COPY_IN && copyIn) {
            *copying = true;
            PQclear(result);
            return true;
        }
        if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR ||
            status == PGRES_COPY_IN || status == PGRES_COPY_OUT) {
            // Only the first error is recorded. Later results are still drained and cleared, so
            // the connection is ready for the next command.
            if (ok) {
                const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
                const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
                Fail(Server(primary ? primary : Words(PQerrorMessage(conn_))), state ? state : "");
            }
            ok = false;
        } else if (rows && status == PGRES_TUPLES_OK) {
            // rows is cleared for each row-bearing result, so with several commands only the last
            // result's rows remain.
            rows->clear();
            for (int r = 0; r < PQntuples(result); ++r) {
                Row row;
                for (int c = 0; c < PQnfields(result); ++c)
                    row.push_back(PQgetisnull(result, r, c) ? std::nullopt
                                                            : std::optional<std::string>(PQgetvalue(result, r, c)));
                rows->push_back(std::move(row));
            }
        }
        PQclear(result);
    }
    // When no error came but the connection has dropped, libpq's message for it is reported.
    if (ok && PQstatus(conn_) != CONNECTION_OK) return FailFromConnection();
    return ok;
}

bool PgLink::Exec(const std::string &sql, const std::vector<std::optional<std::string>> &params,
                  std::vector<Row> *rows) {
    if (!Connected()) return Fail(Failure(Failure::Code::DatabaseNotConnected));
    int sent;
    if (params.empty()) {
        sent = PQsendQuery(conn_, sql.c_str());
    } else {
        std::vector<const char *> values;
        // A missing parameter is sent as SQL NULL. All parameters go in text format and the types
        // are inferred by the server.
        for (const auto &p : params) values.push_back(p ? p->c_str() : nullptr);
        sent = PQsendQueryParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                 nullptr, 0);
    }
    if (!sent) return FailFromConnection();
    if (!Flush()) return false;
    return Results(rows, false, nullptr);
}

bool PgLink::Copy(const std::string &copySql, std::string_view data) {
    if (!Connected()) return Fail(Failure(Failure::Code::DatabaseNotConnected));
    if (!PQsendQuery(conn_, copySql.c_str())) return FailFromConnection();
    if (!Flush()) return false;
    bool copying = false;
    if (!Results(nullptr, true, &copying)) return false;
    if (!copying) return Fail(Failure(Failure::Code::DatabaseNoCopy));
    // Data is sent in chunks of 262144 bytes (1 << 18).
    constexpr std::size_t kChunk = 1 << 18;
    for (std::size_t done = 0; done < data.size();) {
        const std::size_t size = std::min(kChunk, data.size() - done);
        const int put = PQputCopyData(conn_, data.data() + done, static_cast<int>(size));
        if (put < 0) return FailFromConnection();
        // A return of 0 means the chunk was not queued, so the same chunk is tried again once the
        // socket is writable.
        if (put == 0) {
            // The send buffer is full: wait until the server takes more.
            const Ready ready = WaitForServer(true);
            if (ready != Ready::Yes) return FailWaiting(ready);
            if (!PQconsumeInput(conn_)) return FailFromConnection();
            if (PQflush(conn_) < 0) return FailFromConnection();
            continue;
        }
        done += size;
    }
    for (;;) {
        const int end = PQputCopyEnd(conn_, nullptr);
        if (end < 0) return FailFromConnection();
        // PQputCopyEnd returns 0 when the end could not be queued yet, and 1 once it has been.
        if (end == 1) break;
        const Ready ready = WaitForServer(true);
        if (ready != Ready::Yes) return FailWaiting(ready);
    }
    if (!Flush()) return false;
    // The COPY's own outcome arrives only now, so a row the columns refuse fails here with its
    // SQLSTATE.
    return Results(nullptr, false, nullptr);
}
