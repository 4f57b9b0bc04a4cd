/*
 * Runs the GAUGE_SIM_CLI program as a child through posix_spawn, with its stdout and stderr sent
 * into two pipes whose read ends the parent keeps. ReadLine and ReadStderr both pull bytes through
 * ReadSome, which waits with poll() against a deadline fixed once per call, so a call that needs
 * many reads still ends on time. ReadLine keeps the bytes after the first newline in stdoutBuffer_
 * for the next call, while ReadStderr keeps nothing between calls. Wait reaps the child and stores
 * its code in reaped_ and exitCode_, and Signal and the destructor check that flag so that a
 * reaped pid is never signalled.
 */
#include "CliProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// Reads whatever one poll() slice brings; false at end of stream or timeout.
bool ReadSome(int fd, std::string &into, std::chrono::steady_clock::time_point deadline)
{
    // Rounded up, so 0.4 ms left becomes a 1 ms poll rather than a 0 ms one that would return at
    // once and spin.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd pfd{fd, POLLIN, 0};
    // A poll timeout or error still returns true. The caller loops, and the next call either finds
    // the deadline passed or, after an interrupted poll, waits for the time that is left.
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
        return true;
    char buffer[1024];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
        into.append(buffer, static_cast<std::size_t>(n));
    // True while data came or the read was interrupted. End of stream (0) or any other read error
    // ends the caller's loop.
    return n > 0 || (n < 0 && errno == EINTR);
}

} // namespace

CliProcess::CliProcess(const std::vector<std::string> &args)
{
    int out[2];
    int err[2];
    // Close-on-exec keeps these pipe ends out of the spawned program. The dup2 actions below give
    // it stdout and stderr as copies without that flag.
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<char *> argv;
    // argv needs writable char pointers, so the path and the arguments are copied into strings
    // that live until posix_spawn returns.
    std::string program = GAUGE_SIM_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string &arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the pipes never reach end of stream when the child
    // exits.
    close(out[1]);
    close(err[1]);
    stdout_ = out[0];
    stderr_ = err[0];
    // The constructor throws here, so the destructor will not run and the read ends have to be
    // closed by hand.
    if (error != 0) {
        close(stdout_);
        close(stderr_);
        throw std::system_error(error, std::generic_category(), "posix_spawn " + program);
    }
}

CliProcess::~CliProcess()
{
    // SIGKILL then waitpid, so a child that was never waited for is neither left running nor left
    // as a zombie.
    if (!reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(stdout_);
    close(stderr_);
}

std::string CliProcess::ReadLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Example: with "a\nb" buffered, this returns "a" and keeps "b" for the next call.
        if (const auto newline = stdoutBuffer_.find('\n'); newline != std::string::npos) {
            std::string line = stdoutBuffer_.substr(0, newline);
            stdoutBuffer_.erase(0, newline + 1);
            return line;
        }
        if (!ReadSome(stdout_, stdoutBuffer_, deadline))
            return {};
    }
}

std::string CliProcess::ReadStderr(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    // Reads until end of stream or the deadline. Whatever arrived by then is returned, possibly
    // nothing.
    while (ReadSome(stderr_, text, deadline)) {
    }
    return text;
}

void CliProcess::Signal(int signal)
{
    if (!reaped_)
        kill(pid_, signal);
}

std::optional<int> CliProcess::Wait(std::chrono::milliseconds timeout)
{
    // Once reaped, later calls return the stored code at once, since waitpid on that pid would
    // fail.
    if (reaped_)
        return exitCode_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG checks without blocking. The loop checks every 10 ms until the deadline, so a
        // zero timeout makes exactly one check.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return exitCode_;
        }
        if (done < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
