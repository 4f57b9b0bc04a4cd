#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// A PostgreSQL server of the test's own: initdb into a temporary folder, a
// Unix socket in that folder and a free loopback port. The server refuses to
// run as root, so under root every server program runs as the unprivileged
// user `nobody`, which owns the folder. Stopped and removed when it goes.
class PostgresServer {
public:
    enum class StopMode { Fast, Immediate };

    // Makes the cluster; the server is not started yet.
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    // Throws std::runtime_error with the server's log when it does not start.
    void Start();
    void Stop(StopMode mode = StopMode::Fast);
    // Rereads postgresql.conf and pg_hba.conf.
    void Reload();
    // The server and every process of it stopped with SIGSTOP, as a frozen
    // machine: connections stay open, the kernel still takes bytes until the
    // buffers are full, nothing answers. Thaw sends SIGCONT to the same.
    void Freeze();
    void Thaw();

    // Lines added to postgresql.conf (take effect at the next start or Reload).
    void Configure(const std::string &lines);
    // Replaces pg_hba.conf.
    void SetHba(const std::string &text);
    // Writes a file into the data folder, owned by the server's user.
    void WriteDataFile(const std::string &name, const std::string &content, mode_t mode = 0600);

    int Port() const { return port_; }
    const std::filesystem::path &SocketFolder() const { return socket_; }
    const std::filesystem::path &Folder() const { return folder_; }
    std::string Log() const;
    // The postmaster's process id while it runs (its postmaster.pid).
    pid_t ServerPid() const;

    // Connection strings: over the Unix socket, and over TCP on 127.0.0.1.
    std::string SocketConnInfo(const std::string &user = "postgres", const std::string &database = "postgres") const;
    std::string TcpConnInfo(const std::string &user = "postgres", const std::string &database = "postgres") const;

    // Runs SQL as the superuser on the database through psql; returns its
    // output (unaligned, tuples only). Throws with psql's words on an error.
    std::string Sql(const std::string &sql, const std::string &database = "postgres") const;

    // A loopback port free for the moment.
    static int FreeLoopbackPort();

    // The folder with initdb, pg_ctl and postgres: pg_config's, else the
    // newest under /usr/lib/postgresql.
    static std::filesystem::path BinFolder();

private:
    std::string Run(const std::vector<std::string> &argv, bool asServerUser, bool mayFail = false) const;
    void GiveToServerUser(const std::filesystem::path &path) const;

    std::filesystem::path folder_, data_, socket_, bin_;
    int port_ = 0;
    bool running_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool switchUser_ = false;
    std::vector<pid_t> frozen_;
};
