#pragma once

#include <chrono>
#include <string>
#include <string_view>

// How long the gauge simulator's tests wait for what should come: only ever
// waited out when a test fails.
inline constexpr std::chrono::seconds kPatience{30};

// The program's side of the line, opened the way the program opens its port.
class PtyReader {
public:
    // Throws std::system_error when the device cannot be opened.
    explicit PtyReader(const std::string &path);
    ~PtyReader();
    PtyReader(const PtyReader &) = delete;
    PtyReader &operator=(const PtyReader &) = delete;

    int Fd() const { return fd_; }

    // Reads until count bytes came or the timeout passed; returns what came.
    std::string ReadExactly(std::size_t count, std::chrono::milliseconds timeout);
    // Whatever arrives within the wait.
    std::string ReadAvailable(std::chrono::milliseconds wait);
    // poll() revents for POLLIN, 0 on timeout.
    short WaitReadable(std::chrono::milliseconds timeout);
    void Write(std::string_view bytes);

private:
    int fd_ = -1;
};
