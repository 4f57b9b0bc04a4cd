#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gauge_sim {

// A roundness gauge on a pseudo-terminal: the program under test opens
// DevicePath() like a real serial port and gets readings as the gauge sends
// them ("14.9250\r\n").
//
// The line is raw from creation (no echo, no CR/LF translation, 8 bits clean)
// and the simulator keeps its own handle on the slave side, so the reader may
// close and reopen the port without the line hanging up; bytes sent while no
// reader has the port open wait in the line's input queue. Only HangUp() (or
// destruction) hangs the line up, and that discards whatever the reader has
// not read yet - use DrainOutput() first when the reader must see everything.
//
// Threads: every member may be called from any thread, and the background
// stream may run while another thread calls Receive(), DrainOutput(),
// StopStreaming() or HangUp(). Send()/SendPaced() while the stream runs is safe
// but the bytes interleave with the stream's, so tests should not do it.
class GaugeSimulator {
public:
    GaugeSimulator();
    ~GaugeSimulator();
    GaugeSimulator(const GaugeSimulator &) = delete;
    GaugeSimulator &operator=(const GaugeSimulator &) = delete;

    const std::string &DevicePath() const;

    // Pacing of SendPaced(), SendReading() and the stream; 0 means no pacing.
    void SetCharTime(std::chrono::nanoseconds charTime);
    std::chrono::nanoseconds CharTime() const;
    // Time one character occupies on the wire; baud 0 gives 0 (no pacing).
    static std::chrono::nanoseconds CharTimeFor(unsigned baud, unsigned bitsPerChar = 11);

    // All bytes at once. Throws std::runtime_error after HangUp() or on an
    // error of the line.
    void Send(std::string_view bytes);
    // One byte per char time, on a fixed beat that does not drift.
    void SendPaced(std::string_view bytes);

    static std::string FormatReading(double diameter);
    void SendReading(double diameter);

    // Diameters of an out-of-round part, sample k taken at 6k degrees, within
    // [14.9000, 14.9999] and rounded to 4 decimals; the same seed always gives
    // the same part.
    static std::vector<double> GeneratePart(unsigned count, unsigned seed);

    // A background thread sends each chunk paced, one chunk per period tick
    // (the first at once), and repeats the list when loop is set. Replaces a
    // stream already running. An empty list starts nothing.
    void StartStreaming(std::vector<std::string> chunks, std::chrono::milliseconds period, bool loop);
    // Lets the chunk being sent finish (a reader never sees half a reading)
    // unless the reader has stopped reading and the line is full.
    void StopStreaming();
    bool Streaming() const;
    // Complete chunks sent by the current (or last) stream.
    std::size_t ChunksSent() const;
    // Why the last stream ended early; empty if it did not fail.
    std::string StreamingError() const;

    // Waits until the reader has read everything sent so far; false on timeout
    // (a timeout of 0 just checks). A reader in canonical mode counts as done
    // once only an unterminated line is left.
    bool DrainOutput(std::chrono::milliseconds timeout);

    // What the program wrote to the port: waits up to timeout for the first
    // byte, then returns after 20 ms without further bytes.
    std::string Receive(std::chrono::milliseconds timeout);

    // Closes the line: the reader's port reports POLLHUP and reads return 0,
    // the device node disappears. Stops the stream first. Idempotent.
    void HangUp();
    bool HungUp() const;

private:
    bool WriteAll(std::string_view bytes, const std::atomic<bool> *cancel);
    bool WritePaced(std::string_view bytes, const std::atomic<bool> *cancel);
    // False when cancelled before the line had room.
    bool WaitWritable(const std::atomic<bool> *cancel) const;
    void StopStreamingLocked();
    void StreamLoop(std::vector<std::string> chunks, std::chrono::milliseconds period, bool loop);

    std::string devicePath_;
    // Shared while a call uses the descriptors, exclusive to close them.
    mutable std::shared_mutex fdMutex_;
    int master_ = -1;
    int slave_ = -1;
    std::atomic<bool> hungUp_{false};
    std::atomic<std::chrono::nanoseconds::rep> charTimeNs_{0};

    // Serialises starting, stopping and hanging up.
    std::mutex controlMutex_;
    mutable std::mutex streamMutex_;
    std::condition_variable streamCv_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> streaming_{false};
    std::atomic<std::size_t> chunksSent_{0};
    std::string streamError_;
    std::thread streamThread_;
};

}  // namespace gauge_sim
