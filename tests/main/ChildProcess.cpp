/*
 * Starts a program with posix_spawn, with standard input from /dev/null and standard output and
 * error sent to fresh temporary files that Stdout and Stderr read back. Running reaps the child
 * without blocking and records its end once, in ended_ and exitCode_. Wait polls Running every 10
 * ms, and Signal sends nothing after that end was seen. The destructor kills a still-running
 * child, waits up to 10 s and removes both files.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char **environ;

namespace {
std::string TempFile(const char *tag) {
    std::string path = std::string("/tmp/roundness-test-") + tag + "-XXXXXX";
    // mkstemp fills in the XXXXXX and creates the file, so each path is unique and already exists;
    // that is why the child can open it without O_CREAT.
    const int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return path;
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv, const Options &options)
    : stdoutPath_(TempFile("out")), stderrPath_(TempFile("err")) {
    std::map<std::string, std::string> env;
    // Copies the parent's environment into a sorted map, skipping entries with no '='; the options
    // then set a variable or, for nullopt, remove it.
    for (char **e = environ; *e; ++e) {
        const char *eq = std::strchr(*e, '=');
        if (eq) env[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
    }
    for (const auto &[name, value] : options.environment) {
        if (value) env[name] = *value;
        else env.erase(name);
    }
    std::vector<std::string> envStrings;
    for (const auto &[name, value] : env) envStrings.push_back(name + "=" + value);
    std::vector<char *> envp, args;
    // envp and args point into envStrings and argCopy, so these must stay alive until posix_spawn
    // returns.
    for (auto &s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto &s : argCopy) args.push_back(s.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath_.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath_.c_str(), O_WRONLY | O_TRUNC, 0);
    // File actions run in order, so a pair whose child fd is 1 or 2 replaces the file opened for
    // it above.
    for (auto [from, to] : options.fds) posix_spawn_file_actions_adddup2(&actions, from, to);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    // posix_spawn does no PATH search, so args[0] must be a path such as FindOnPath returns.
    const int error = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        Signal(SIGKILL);
        Wait(std::chrono::seconds(10));
    }
    std::remove(stdoutPath_.c_str());
    std::remove(stderrPath_.c_str());
}

bool ChildProcess::Running() {
    if (ended_) return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    ended_ = true;
    // For example, exit(3) gives 3 and SIGKILL (9) gives 137; if waitpid fails, the child counts
    // as ended and the code stays -1.
    if (r == pid_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

bool ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void ChildProcess::Signal(int signal) {
    // After the child was reaped its pid may belong to another process, so no signal goes out.
    if (!ended_) kill(pid_, signal);
}

std::string ChildProcess::Stdout() const { return ReadFile(stdoutPath_); }
std::string ChildProcess::Stderr() const { return ReadFile(stderrPath_); }

std::string ChildProcess::FindOnPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry means the current directory: "/usr/bin::/bin" tries "./program"
        // second.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}
