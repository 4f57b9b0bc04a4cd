#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// gauge-sim started as a child with its stdout and stderr on pipes.
class CliProcess {
public:
    explicit CliProcess(const std::vector<std::string> &args);
    ~CliProcess(); // kills the child if it is still running
    CliProcess(const CliProcess &) = delete;
    CliProcess &operator=(const CliProcess &) = delete;

    // One line of stdout without its newline; empty on timeout or end.
    std::string ReadLine(std::chrono::milliseconds timeout);
    // The rest of stderr, up to its end or the timeout.
    std::string ReadStderr(std::chrono::milliseconds timeout);
    void Signal(int signal);
    // Exit code, or nothing while the child is still running after the
    // timeout; -1 if a signal ended it.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int exitCode_ = -1;
    int stdout_ = -1;
    int stderr_ = -1;
    std::string stdoutBuffer_;
};
