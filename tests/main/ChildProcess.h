#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Another program run by a test: its output goes to files read after it
// ends; it is killed when the object goes, if it still runs.
class ChildProcess {
public:
    struct Options {
        // Variables to set, or to remove (nullopt); the rest is inherited.
        std::map<std::string, std::optional<std::string>> environment;
        std::string workingDirectory;
        // (parent fd, child fd) pairs handed over besides the standard ones.
        std::vector<std::pair<int, int>> fds;
    };

    ChildProcess(const std::vector<std::string> &argv, const Options &options);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // True when it ended within the time.
    bool Wait(std::chrono::milliseconds timeout);
    void Signal(int signal);
    // After it ended: the exit code, or 128 + the signal that ended it.
    int ExitCode() const { return exitCode_; }
    std::string Stdout() const;
    std::string Stderr() const;

    // The full path of a program on PATH; empty when there is none.
    static std::string FindOnPath(const std::string &program);

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
    std::string stdoutPath_;
    std::string stderrPath_;
};
