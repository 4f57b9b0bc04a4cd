#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A child process with pipes on stdin, stdout and stderr. Its stdout is read
// as benchmark lines: "P NS LEN HEX" lines are packets, the others replies.
class TChildProcess {
public:
    struct TPacket {
        std::int64_t ns = 0;  // CLOCK_MONOTONIC when the child's handler ran
        std::string bytes;
        std::int64_t readNs = 0;  // when the read that brought it returned, if the child says
    };

    // Throws std::runtime_error when the program cannot be started.
    TChildProcess(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv = {});
    ~TChildProcess();
    TChildProcess(const TChildProcess &) = delete;
    TChildProcess &operator=(const TChildProcess &) = delete;

    pid_t Pid() const { return pid_; }
    void Send(const std::string &line);

    // The next reply line, or none when the timeout passed or stdout closed.
    std::optional<std::string> NextReply(std::chrono::milliseconds timeout);
    // The next reply starting with one of the words, skipping others (kept
    // in Skipped()).
    std::optional<std::string> NextReplyOf(const std::vector<std::string> &words, std::chrono::milliseconds timeout);
    // The next stderr line, as NextReply.
    std::optional<std::string> NextErrorLine(std::chrono::milliseconds timeout);

    std::size_t PacketCount() const;
    std::size_t BytesReceived() const;
    std::vector<TPacket> PacketsFrom(std::size_t index) const;
    // Waits until the child has reported at least total bytes in packets.
    bool WaitBytes(std::size_t total, std::chrono::milliseconds timeout) const;

    // Waits for the child to end, killing it after the timeout; its exit
    // status (as from waitpid) and resource use.
    int Wait(std::chrono::milliseconds timeout, rusage *usage = nullptr);
    bool Exited() const { return exited_; }
    std::string StderrTail() const;
    const std::vector<std::string> &Skipped() const { return skipped_; }

private:
    void ReadStdout();
    void ReadStderr();

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    bool exited_ = false;
    int status_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::string> replies_;
    std::deque<std::string> errors_;
    std::string stderrTail_;
    std::vector<TPacket> packets_;
    std::size_t bytes_ = 0;
    bool outClosed_ = false, errClosed_ = false;
    std::vector<std::string> skipped_;
    std::thread outThread_, errThread_;
};
