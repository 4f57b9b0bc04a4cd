/*
 * Builds, runs and discards a throwaway PostgreSQL cluster for tests. The constructor finds the
 * server programs and makes a temporary folder holding the data and socket folders. Under root it
 * hands these to nobody. It then reserves a loopback port, runs initdb and appends test settings.
 * Start and Stop drive pg_ctl. Every program goes through Run, which prefixes setpriv when the
 * server's user is asked for and throws on a nonzero exit. Freeze and Thaw suspend and resume the
 * postmaster and its children by signal.
 */
#include "PostgresServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <signal.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ChildProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Binds with sin_port left 0 so the kernel assigns a port, then reads it back. The socket is
// closed before returning, so another process may take the port before it is used.
int PostgresServer::FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

namespace {
std::string ReadAll(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// Takes pg_config --bindir when that folder holds initdb. Otherwise it scans /usr/lib/postgresql
// for numerically named folders and keeps the highest one with bin/initdb. For example, with 14
// and 16 present it returns 16/bin.
fs::path PostgresServer::BinFolder() {
    std::error_code error;
    const std::string config = ChildProcess::FindOnPath("pg_config");
    if (!config.empty()) {
        ChildProcess child({config, "--bindir"});
        child.Wait(30s);
        std::string out = child.Stdout();
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        // pg_config's answer counts only if it exited 0 and the folder really holds initdb; a bare
        // name or a failed run falls through to the scan.
        if (child.ExitCode() == 0 && fs::exists(fs::path(out) / "initdb", error)) return out;
    }
    fs::path best;
    int bestVersion = -1;
    if (fs::is_directory("/usr/lib/postgresql", error)) {
        for (const auto &entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
            const std::string name = entry.path().filename().string();
            int version = 0;
            try {
                // Names that do not begin with a number make stoi throw and are skipped.
                version = std::stoi(name);
            } catch (...) {
                continue;
            }
            if (version > bestVersion && fs::exists(entry.path() / "bin" / "initdb", error)) {
                bestVersion = version;
                best = entry.path() / "bin";
            }
        }
    }
    if (best.empty()) throw std::runtime_error("no PostgreSQL server programs (initdb) found: install postgresql");
    return best;
}

PostgresServer::PostgresServer() : bin_(BinFolder()) {
    char pattern[] = "/tmp/roundness-pg-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    data_ = folder_ / "data";
    socket_ = folder_ / "run";
    fs::create_directory(socket_);
    // Under root the folder and socket folder are handed to nobody. switchUser_ then makes Run
    // wrap server programs in setpriv, and GiveToServerUser chown files later written.
    if (geteuid() == 0) {
        const passwd *user = getpwnam("nobody");
        if (!user) throw std::runtime_error("the server cannot run as root and there is no user 'nobody'");
        uid_ = user->pw_uid;
        gid_ = user->pw_gid;
        switchUser_ = true;
        GiveToServerUser(folder_);
        GiveToServerUser(socket_);
    }
    // Chosen before initdb so it can go into the settings appended right after.
    port_ = FreeLoopbackPort();
    // Trust authentication for the postgres superuser lets the connection strings carry no
    // password.
    Run({(bin_ / "initdb").string(), "-D", data_.string(), "-U", "postgres", "--auth=trust", "--no-sync",
         "--encoding=UTF8", "--locale=C"},
        true);
    // Speed for tests: the server's own crash safety is not what they check
    // (a commit still reaches the OS before it is acknowledged).
    Configure("listen_addresses = '127.0.0.1'\nport = " + std::to_string(port_) + "\nunix_socket_directories = '" +
              socket_.string() +
              "'\nfsync = off\nfull_page_writes = off\nmax_connections = 40\n"
              "shared_buffers = 64MB\nmax_wal_size = 1GB\n");
}

// Thaw comes first, because a postmaster still under SIGSTOP cannot act on the stop request. Stop
// failures are swallowed so the destructor does not throw, and the folder is removed either way.
PostgresServer::~PostgresServer() {
    Thaw();
    if (running_) {
        try {
            Stop(StopMode::Immediate);
        } catch (...) {
        }
    }
    std::error_code error;
    fs::remove_all(folder_, error);
}

void PostgresServer::GiveToServerUser(const fs::path &path) const {
    if (switchUser_ && chown(path.c_str(), uid_, gid_) != 0)
        throw std::runtime_error("cannot give " + path.string() + " to the server's user");
}

// Returns the child's stdout. With asServerUser under root, it runs through setpriv as nobody with
// supplementary groups cleared. LC_ALL is fixed at C, and the listed libpq variables are
// overridden so the caller's environment does not steer psql elsewhere. A child still running
// after 180 s is stopped and reported. A nonzero exit throws with stderr and stdout unless mayFail
// is set.
std::string PostgresServer::Run(const std::vector<std::string> &argv, bool asServerUser, bool mayFail) const {
    std::vector<std::string> full;
    if (asServerUser && switchUser_) {
        full = {"setpriv", "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_), "--clear-groups",
                "--"};
    }
    full.insert(full.end(), argv.begin(), argv.end());
    ChildProcess::Options options;
    options.workingDirectory = folder_.string();
    options.environment = {{"LC_ALL", "C"},
                           {"PGPASSWORD", std::nullopt},
                           {"PGPASSFILE", std::nullopt},
                           {"PGSERVICE", std::nullopt},
                           {"PGHOST", std::nullopt},
                           {"PGSSLMODE", std::nullopt}};
    ChildProcess child(full, options);
    if (!child.Wait(180s)) {
        child.Stop(1s);
        throw std::runtime_error(argv[0] + " did not end within 3 minutes");
    }
    if (child.ExitCode() != 0 && !mayFail)
        throw std::runtime_error(argv[0] + " failed (" + std::to_string(child.ExitCode()) + "): " + child.Stderr() +
                                 child.Stdout());
    return child.Stdout();
}

void PostgresServer::Start() {
    try {
        // -w waits up to 120 s until the server accepts connections. On failure the server log is
        // appended so the cause appears in the exception.
        Run({(bin_ / "pg_ctl").string(), "-D", data_.string(), "-l", (folder_ / "server.log").string(), "-w", "-t",
             "120", "start"},
            true);
    } catch (const std::runtime_error &e) {
        throw std::runtime_error(std::string(e.what()) + "\nserver log:\n" + Log());
    }
    // Set only after pg_ctl succeeds, so the destructor stops only a server that started.
    running_ = true;
}

void PostgresServer::Stop(StopMode mode) {
    // Fast disconnects clients and shuts down cleanly, while immediate aborts at once. If pg_ctl
    // fails, Run throws and running_ stays true.
    Run({(bin_ / "pg_ctl").string(), "-D", data_.string(), "-w", "-t", "120", "-m",
         mode == StopMode::Fast ? "fast" : "immediate", "stop"},
        true);
    running_ = false;
}

void PostgresServer::Reload() { Run({(bin_ / "pg_ctl").string(), "-D", data_.string(), "reload"}, true); }

void PostgresServer::Configure(const std::string &lines) {
    // Appends to the file, and postgresql.conf keeps the last value given for a setting, so these
    // lines override earlier ones.
    std::ofstream out(data_ / "postgresql.conf", std::ios::app);
    out << "\n" << lines << "\n";
    if (!out.flush()) throw std::runtime_error("cannot write postgresql.conf");
}

void PostgresServer::SetHba(const std::string &text) { WriteDataFile("pg_hba.conf", text); }

// Truncates and rewrites the file, then sets its mode and chowns it to the server's user. Under
// root the test process creates it owned by root, which the server could not read at mode 0600.
void PostgresServer::WriteDataFile(const std::string &name, const std::string &content, mode_t mode) {
    const fs::path path = data_ / name;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
    }
    if (chmod(path.c_str(), mode) != 0) throw std::runtime_error("cannot chmod " + path.string());
    GiveToServerUser(path);
}

namespace {
// The processes whose parent is parent, from /proc.
std::vector<pid_t> Children(pid_t parent) {
    std::vector<pid_t> children;
    DIR *proc = opendir("/proc");
    if (!proc) throw std::runtime_error("cannot list /proc");
    while (const dirent *entry = readdir(proc)) {
        // atol gives 0 for non-numeric entries such as self or sys, which the next test skips.
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        if (pid <= 0) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const std::string stat = ReadAll(fs::path("/proc") / entry->d_name / "stat");
        // The last ')' ends the name, so the fields after it parse as state then parent pid. A
        // process gone before its stat is read yields an empty string and is skipped.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent) children.push_back(pid);
    }
    closedir(proc);
    return children;
}
}  // namespace

void PostgresServer::Freeze() {
    // A missing pid file reads as 0 and throws here. Only children that accepted SIGSTOP are
    // recorded, so Thaw resumes just those.
    const pid_t postmaster = ServerPid();
    if (postmaster <= 0 || kill(postmaster, SIGSTOP) != 0) throw std::runtime_error("cannot stop the server");
    // Stopped first, it starts no new backend while its children are stopped.
    frozen_ = {postmaster};
    for (const pid_t child : Children(postmaster))
        if (kill(child, SIGSTOP) == 0) frozen_.push_back(child);
}

void PostgresServer::Thaw() {
    // Clears the list after signalling, so a second Thaw, or the destructor's, sends nothing.
    for (const pid_t pid : frozen_) kill(pid, SIGCONT);
    frozen_.clear();
}

pid_t PostgresServer::ServerPid() const {
    // The first number in postmaster.pid is the postmaster's pid. A missing file leaves 0.
    std::ifstream in(data_ / "postmaster.pid");
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
}

std::string PostgresServer::Log() const { return ReadAll(folder_ / "server.log"); }

std::string PostgresServer::SocketConnInfo(const std::string &user, const std::string &database) const {
    return "host=" + socket_.string() + " port=" + std::to_string(port_) + " user=" + user + " dbname=" + database;
}

std::string PostgresServer::TcpConnInfo(const std::string &user, const std::string &database) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=" + user + " dbname=" + database;
}

// -X skips psqlrc, and -A -t give bare unaligned rows. ON_ERROR_STOP turns an SQL error into a
// nonzero exit, which Run turns into an exception. Trailing newlines are trimmed, so a single
// value comes back as just its text.
std::string PostgresServer::Sql(const std::string &sql, const std::string &database) const {
    std::string out = Run({(bin_ / "psql").string(), "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-d",
                           SocketConnInfo("postgres", database), "-c", sql},
                          false);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}
