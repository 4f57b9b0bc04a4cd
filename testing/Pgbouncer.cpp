/*
 * Starts a private PgBouncer and removes it again. The constructor writes pgbouncer.ini into a
 * fresh temporary folder, launches the program, and polls until a connection through it reaches
 * the server. Under root the program runs through setpriv as nobody. ConnInfo builds the string
 * that polling uses. Log reads the log file the ini names, so failures carry it. The destructor
 * signals, waits and deletes the folder.
 */
#include "Pgbouncer.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ChildProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

Pgbouncer::Pgbouncer(const PostgresServer &server, int poolSize) : port_(PostgresServer::FreeLoopbackPort()) {
    // mkdtemp rewrites the six X's in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/roundness-pgbouncer-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    // Any user name is taken, and every database is the server's, logged in as its superuser.
    std::ofstream ini(folder_ / "pgbouncer.ini");
    // The empty unix_socket_dir leaves it listening on TCP only. The logfile sits inside the
    // folder, where Log finds it.
    ini << "[databases]\n* = host=" << server.SocketFolder().string() << " port=" << server.Port() << " user=postgres\n"
        << "[pgbouncer]\nlisten_addr = 127.0.0.1\nlisten_port = " << port_
        << "\nunix_socket_dir =\nauth_type = any\npool_mode = transaction\ndefault_pool_size = " << poolSize
        << "\nmin_pool_size = 0\nreserve_pool_size = 0\nmax_client_conn = 100\n"
           "server_reset_query = DISCARD ALL\nserver_reset_query_always = 1\n"
           "ignore_startup_parameters = extra_float_digits\nlogfile = "
        << (folder_ / "pgbouncer.log").string() << "\n";
    ini.close();
    // Checked after close, so a failure to write the last buffered bytes is caught too.
    if (!ini) throw std::runtime_error("cannot write pgbouncer.ini");
    std::vector<std::string> argv;
    // It refuses to run as root.
    if (geteuid() == 0) {
        const passwd *user = getpwnam("nobody");
        if (!user) throw std::runtime_error("pgbouncer cannot run as root and there is no user 'nobody'");
        // Both the folder and the ini go to nobody, because the process, once switched, writes its
        // log into the folder and reads the ini.
        for (const fs::path &path : {folder_, folder_ / "pgbouncer.ini"})
            if (chown(path.c_str(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("cannot give " + path.string() + " to nobody");
        argv = {"setpriv", "--reuid=" + std::to_string(user->pw_uid), "--regid=" + std::to_string(user->pw_gid),
                "--clear-groups", "--"};
    }
    std::string program = ChildProcess::FindOnPath("pgbouncer");
    if (program.empty() && fs::exists("/usr/sbin/pgbouncer")) program = "/usr/sbin/pgbouncer";
    if (program.empty()) throw std::runtime_error("no pgbouncer: install it (scripts/setup.sh)");
    argv.push_back(program);
    argv.push_back((folder_ / "pgbouncer.ini").string());
    process_ = std::make_unique<ChildProcess>(argv);
    // Ready once a connection through it reaches the server.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Polls every 20 ms for at most 60 s. A process that has exited fails at once instead of
    // waiting out the deadline.
    while (PQping(ConnInfo("postgres").c_str()) != PQPING_OK) {
        if (!process_->Running() || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("pgbouncer did not answer: " + process_->Stderr() + Log());
        std::this_thread::sleep_for(20ms);
    }
}

Pgbouncer::~Pgbouncer() {
    if (process_) {
        // SIGINT asks for a shutdown, and Stop is then given 10 s.
        process_->Signal(SIGINT);
        process_->Stop(10s);
    }
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder_, error);
}

std::string Pgbouncer::ConnInfo(const std::string &database) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=postgres dbname=" + database;
}

std::string Pgbouncer::Log() const {
    std::ifstream in(folder_ / "pgbouncer.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
