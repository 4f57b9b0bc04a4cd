#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The packets a reader child reports on its standard output, one line each:
// "P NS LEN HEX [READNS]". Filled on the thread that reads the child's
// output, read by the session.
class PacketLog {
public:
    struct Packet {
        std::int64_t ns = 0;  // CLOCK_MONOTONIC when the child's handler ran
        std::string bytes;
        std::int64_t readNs = 0;  // when the read that brought it returned, if the child says
    };

    // Keeps a packet line; false for any other line.
    bool Take(const std::string &line);

    std::size_t Count() const;
    std::vector<Packet> From(std::size_t index) const;
    // Waits until the packets hold at least total bytes.
    bool WaitBytes(std::size_t total, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Packet> packets_;
    std::size_t bytes_ = 0;
};
