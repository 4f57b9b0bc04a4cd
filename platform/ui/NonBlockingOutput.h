#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

// One of the program's standard streams, written without ever holding up
// the main thread: text goes out at once as far as the descriptor takes it,
// the rest waits in a bounded queue and goes out when the descriptor can
// take more (a pipe nobody reads, a stopped terminal). What does not fit is
// dropped and counted, and the count said once it can be. A reader that went
// away (EPIPE; SIGPIPE must be ignored) is told once through OnBroken.
class NonBlockingOutput {
public:
    // fd stays the caller's. limit: the most bytes kept waiting.
    explicit NonBlockingOutput(int fd, std::size_t limit = 256 * 1024);
    // What still waits gets a last chance (Flush, bounded).
    ~NonBlockingOutput();
    NonBlockingOutput(const NonBlockingOutput &) = delete;
    NonBlockingOutput &operator=(const NonBlockingOutput &) = delete;

    // Whole lines, each with its line end.
    void Write(const std::string &text);
    // The words for a count of lines dropped (a whole line with its end).
    void SetDroppedWords(std::function<std::string(std::uint64_t lines)> words) { droppedWords_ = std::move(words); }
    // Called once, from the main loop, when the reader has gone.
    void OnBroken(std::function<void()> broken) { onBroken_ = std::move(broken); }

    // Waits at most timeoutMs for the descriptor to take what waits.
    void Flush(int timeoutMs);

    bool Broken() const { return broken_; }
    std::uint64_t Dropped() const { return dropped_; }
    std::size_t Waiting() const { return queue_.size(); }

private:
    // Writes from the queue until it is empty or the descriptor is full.
    void Drain();
    // One write that never blocks: bytes taken, 0 when full, -1 when broken.
    long WriteSome(const char *data, std::size_t size);
    void Broke();
    void Watch();

    int fd_;
    int own_ = -1;  // a non-blocking description of the same pipe or terminal
    bool socket_ = false;
    std::size_t limit_;
    std::string queue_;
    std::uint64_t dropped_ = 0;
    std::uint64_t droppedUnsaid_ = 0;
    bool broken_ = false;
    std::function<std::string(std::uint64_t)> droppedWords_;
    std::function<void()> onBroken_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
