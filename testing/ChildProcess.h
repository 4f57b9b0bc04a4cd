#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Another program run by a test or a benchmark. Its standard output and
// error are read as they come, line by line and as whole texts; standard
// input is /dev/null or a pipe for Send. It is killed when the object goes,
// if it still runs.
class ChildProcess {
public:
    struct Options {
        // Variables to set, or to remove (nullopt); the rest is inherited.
        std::map<std::string, std::optional<std::string>> environment;
        std::string workingDirectory;
        // (parent fd, child fd) pairs handed over besides the standard ones.
        std::vector<std::pair<int, int>> fds;
        // Standard input is a pipe written by Send; else /dev/null.
        bool input = false;
        // Sees every line of standard output on the reading thread; a line it
        // takes (returns true) is neither queued for NextLine nor kept in Stdout.
        std::function<bool(const std::string &line)> takeLine;
    };

    // A program name without '/' is looked up on PATH. Throws
    // std::runtime_error when the program cannot be started.
    ChildProcess(const std::vector<std::string> &argv, Options options);
    explicit ChildProcess(const std::vector<std::string> &argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t Pid() const { return pid_; }

    // Writes the line and a newline to standard input.
    void Send(const std::string &line);
    // Closes standard input: the child reads its end.
    void CloseInput();

    // The next line of standard output, without its newline; none when the
    // timeout passed or the output ended.
    std::optional<std::string> NextLine(std::chrono::milliseconds timeout);
    // The same for standard error.
    std::optional<std::string> NextErrorLine(std::chrono::milliseconds timeout);
    // What it wrote so far; once it has ended, everything it wrote.
    std::string Stdout();
    std::string Stderr();

    bool Running();
    // True when it ended within the time.
    bool Wait(std::chrono::milliseconds timeout);
    // Waits up to grace, then kills it; returns once it has ended.
    void Stop(std::chrono::milliseconds grace);
    void Signal(int signal);
    // After it ended: the exit code, or 128 + the signal that ended it; the
    // status as waitpid gives it; its resource use.
    int ExitCode() const { return exitCode_; }
    int Status() const { return status_; }
    const rusage &Usage() const { return usage_; }

    // The full path of a program on PATH; empty when there is none.
    static std::string FindOnPath(const std::string &program);

private:
    struct Stream {
        std::string text;
        std::deque<std::string> lines;
        bool closed = false;
    };
    void ReadStream(int fd, Stream &stream, const std::function<bool(const std::string &)> &takeLine);
    std::optional<std::string> NextLineOf(Stream &stream, std::chrono::milliseconds timeout);
    std::string TextOf(Stream &stream);

    pid_t pid_ = -1;
    int input_ = -1;
    bool ended_ = false;
    int status_ = 0;
    int exitCode_ = -1;
    rusage usage_{};
    Options options_;

    std::mutex mutex_;
    std::condition_variable changed_;
    Stream out_, err_;
    std::thread outThread_, errThread_;
};
