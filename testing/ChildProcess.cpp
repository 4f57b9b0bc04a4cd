/*
 * Starts a program with posix_spawn and follows it from the parent. Two threads read its standard
 * output and error into Stream records guarded by one mutex, and callers take lines or whole texts
 * from them, waking on a condition variable. The end of the child is found by polling wait4
 * without blocking, which records the status, exit code and resource use once; Wait, Stop and
 * TextOf build on that. The destructor stops the child before joining the threads, since the
 * readers end only when the pipes close.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

// The parent's environment, copied as the base for the child's.
extern char **environ;

namespace {
using namespace std::chrono_literals;

// Once the child has ended, its output ends too, unless something it started
// still holds the pipe.
constexpr auto kOutputAfterEnd = 5s;

void ClosePair(int fds[2]) {
    close(fds[0]);
    close(fds[1]);
}
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv, Options options) : options_(std::move(options)) {
    if (argv.empty()) throw std::runtime_error("no program to start");
    // The map drops duplicate names and lets the options override or remove entries. Entries
    // without '=' are skipped, and the child's environment comes out sorted by name.
    std::map<std::string, std::string> env;
    for (char **e = environ; *e; ++e) {
        const char *eq = std::strchr(*e, '=');
        if (eq) env[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
    }
    for (const auto &[name, value] : options_.environment) {
        if (value) env[name] = *value;
        else env.erase(name);
    }
    std::vector<std::string> envStrings;
    for (const auto &[name, value] : env) envStrings.push_back(name + "=" + value);
    std::vector<char *> envp, args;
    // envp and args point into envStrings and argCopy, which stay alive until the constructor
    // returns, past the spawn call.
    for (auto &s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto &s : argCopy) args.push_back(s.data());
    args.push_back(nullptr);

    // in stays at −1 without an input pipe, which makes input_ −1 so that Send and CloseInput do
    // nothing.
    int in[2] = {-1, -1}, out[2], err[2];
    // O_CLOEXEC keeps these ends out of any spawned child; dup2 clears the flag on the new
    // descriptor, so the child's standard streams still work.
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(err, O_CLOEXEC) != 0) {
        ClosePair(out);
        throw std::runtime_error("pipe failed");
    }
    if (options_.input && pipe2(in, O_CLOEXEC) != 0) {
        ClosePair(out);
        ClosePair(err);
        throw std::runtime_error("pipe failed");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options_.input) posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    else posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    for (auto [from, to] : options_.fds) posix_spawn_file_actions_adddup2(&actions, from, to);
    if (!options_.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options_.workingDirectory.c_str());
    // A name containing a slash is run as a path; otherwise posix_spawnp searches PATH.
    const bool searchPath = argv[0].find('/') == std::string::npos;
    const int error = searchPath ? posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data())
                                 : posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copies of the child's write ends; otherwise the readers would never see
    // end of file.
    close(out[1]);
    close(err[1]);
    if (options_.input) close(in[0]);
    // posix_spawn returns its error code instead of setting errno, hence strerror(error).
    if (error != 0) {
        close(out[0]);
        close(err[0]);
        if (options_.input) close(in[1]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
    // The threads start last, after every step that can throw, so a throw never leaves a joinable
    // std::thread behind, whose destruction would call std::terminate.
    input_ = in[1];
    // takeLine filters standard output only; standard error keeps every line.
    outThread_ = std::thread([this, fd = out[0]] { ReadStream(fd, out_, options_.takeLine); });
    errThread_ = std::thread([this, fd = err[0]] { ReadStream(fd, err_, {}); });
}

ChildProcess::ChildProcess(const std::vector<std::string> &argv) : ChildProcess(argv, Options()) {}

ChildProcess::~ChildProcess() {
    Stop(0ms);
    // The pipes end with the child (nothing it starts may keep them).
    outThread_.join();
    errThread_.join();
}

// A final piece without a newline is still delivered, and text gets a newline only where the child
// wrote one.
void ChildProcess::ReadStream(int fd, Stream &stream, const std::function<bool(const std::string &)> &takeLine) {
    std::string pending;
    char buffer[65536];
    auto line = [&](const std::string &text, bool newline) {
        // takeLine runs outside the lock, on this reading thread.
        if (takeLine && takeLine(text)) return;
        std::lock_guard lock(mutex_);
        stream.lines.push_back(text);
        stream.text += text;
        if (newline) stream.text += '\n';
        changed_.notify_all();
    };
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // EINTR retries the read. End of file (0) or any other error ends reading.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        // For example, pending "a\nb\nc" yields the lines a and b and keeps c for the next read.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
            line(pending.substr(start, end - start), true);
            start = end + 1;
        }
        pending.erase(0, start);
    }
    if (!pending.empty()) line(pending, false);
    close(fd);
    // closed is set under the lock and notified, so waiters in NextLineOf and TextOf wake up.
    std::lock_guard lock(mutex_);
    stream.closed = true;
    changed_.notify_all();
}

void ChildProcess::Send(const std::string &line) {
    // Without an input pipe, or after CloseInput, nothing is written. A failed write stops the
    // send and leaves the rest unwritten.
    if (input_ < 0) return;
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(input_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void ChildProcess::CloseInput() {
    if (input_ < 0) return;
    close(input_);
    input_ = -1;
}

std::optional<std::string> ChildProcess::NextLineOf(Stream &stream, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Wakes as soon as a line is queued or the stream closes. Lines queued before the close are
    // still handed out; nullopt comes only with an empty queue.
    changed_.wait_for(lock, timeout, [&] { return !stream.lines.empty() || stream.closed; });
    if (stream.lines.empty()) return std::nullopt;
    std::string line = std::move(stream.lines.front());
    stream.lines.pop_front();
    return line;
}

std::optional<std::string> ChildProcess::NextLine(std::chrono::milliseconds timeout) {
    return NextLineOf(out_, timeout);
}

std::optional<std::string> ChildProcess::NextErrorLine(std::chrono::milliseconds timeout) {
    return NextLineOf(err_, timeout);
}

std::string ChildProcess::TextOf(Stream &stream) {
    // Once the child has ended, this waits up to kOutputAfterEnd for the reader to reach end of
    // file so the text is complete. While the child runs, it returns what has arrived.
    const bool ended = !Running();
    std::unique_lock lock(mutex_);
    if (ended) changed_.wait_for(lock, kOutputAfterEnd, [&] { return stream.closed; });
    return stream.text;
}

std::string ChildProcess::Stdout() { return TextOf(out_); }
std::string ChildProcess::Stderr() { return TextOf(err_); }

// The first non-zero wait4 result reaps the child, so ended_ caches it and later calls don't call
// wait4 again.
bool ChildProcess::Running() {
    if (ended_) return false;
    int status = 0;
    rusage usage{};
    const pid_t r = wait4(pid_, &status, WNOHANG, &usage);
    // EINTR counts as still running, and the next call retries.
    if (r == 0 || (r < 0 && errno == EINTR)) return true;
    ended_ = true;
    // If wait4 fails otherwise, the child counts as ended but exitCode_ stays −1.
    if (r == pid_) {
        status_ = status;
        usage_ = usage;
        // For example, exit(3) gives 3, and a kill by signal 9 gives 137.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return false;
}

bool ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls every 2 ms instead of blocking, until the child ends or the deadline passes.
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    // Closing input first lets a child that reads until end of input finish within grace. With 0
    // ms from the destructor, a running child is killed at once.
    CloseInput();
    if (Wait(grace)) return;
    Signal(SIGKILL);
    while (Running()) std::this_thread::sleep_for(1ms);
}

void ChildProcess::Signal(int signal) {
    // A reaped child is not signalled, since its pid may already belong to another process.
    if (!ended_) kill(pid_, signal);
}

std::string ChildProcess::FindOnPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    // Without PATH, /usr/bin:/bin is searched. An empty entry means the current directory, so
    // ":/bin" tries ./program first.
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        // Only execute permission is checked, and the first match wins.
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}
