/*
 * Plays a serial gauge on a pseudo-terminal. The constructor opens the master end and keeps the
 * slave end open. Send and SendPaced write on the caller's thread, and StartStreaming gives chunks
 * to a background thread that sends them on a fixed beat. Writes go through WriteAll, which waits
 * for room with WaitWritable, and WritePaced, which spaces single bytes by the character time.
 * Receive, DrainOutput and WriteAll hold fdMutex_ shared; only HangUp takes it exclusively.
 * controlMutex_ makes starting, stopping and hanging up run one at a time, and streamMutex_ guards
 * the stop flag's wait and the stored stream error.
 */
#include "GaugeSimulator.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <numbers>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace gauge_sim {

namespace {

using namespace std::chrono_literals;

// Short enough that a blocked wait notices a stop or a hang-up promptly.
constexpr auto kPollSlice = 10ms;
// How long Receive keeps reading after the last byte arrived before it returns what it has.
constexpr auto kReceiveSilence = 20ms;

// errno is read when the default argument is evaluated, so it must be called straight after the
// failing call. ptsname_r returns its error, so that call passes it in explicitly.
[[noreturn]] void ThrowErrno(const std::string &what, int error = errno) {
    throw std::system_error(error, std::generic_category(), what);
}

// Monotonic nanoseconds, so the pacing does not jump when the wall clock is changed.
std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Sleeps to an absolute deadline, so restarting after EINTR does not add to the total wait.
// clock_nanosleep returns its error number rather than setting errno, hence the comparison with
// its return value.
void SleepUntilNs(std::int64_t deadline) {
    const timespec at{static_cast<time_t>(deadline / 1'000'000'000), static_cast<long>(deadline % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// Rounds the remaining time up to whole milliseconds and caps it at kPollSlice, never below zero.
// 3.2 ms gives 4, 50 ms gives 10, and an overdue deadline gives 0.
int PollTimeoutMs(std::chrono::steady_clock::duration remaining) {
    const auto slice =
        std::min(std::chrono::ceil<std::chrono::milliseconds>(remaining), std::chrono::milliseconds(kPollSlice));
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(slice.count(), 0));
}

}  // namespace

GaugeSimulator::GaugeSimulator() {
    // Close-on-exec: a child holding the master would keep the line up after HangUp().
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) ThrowErrno("posix_openpt");
    try {
        // Sets close-on-exec again through fcntl in addition to the open flag.
        if (fcntl(master_, F_SETFD, FD_CLOEXEC) != 0) ThrowErrno("fcntl(FD_CLOEXEC)");
        if (grantpt(master_) != 0) ThrowErrno("grantpt");
        if (unlockpt(master_) != 0) ThrowErrno("unlockpt");
        char name[128];
        if (const int error = ptsname_r(master_, name, sizeof name); error != 0) ThrowErrno("ptsname_r", error);
        devicePath_ = name;

        // Held for our whole life: without it the line hangs up whenever the
        // reader closes the port, and bytes sent before it opens would be lost.
        slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) ThrowErrno("open " + devicePath_);
        termios tio{};
        if (tcgetattr(slave_, &tio) != 0) ThrowErrno("tcgetattr " + devicePath_);
        // Raw mode stops the line discipline from echoing, translating or buffering by line, so
        // the bytes reach the reader as they were sent.
        cfmakeraw(&tio);
        if (tcsetattr(slave_, TCSANOW, &tio) != 0) ThrowErrno("tcsetattr " + devicePath_);

        const int flags = fcntl(master_, F_GETFL);
        // Non-blocking master: write and read return EAGAIN rather than blocking, so WriteAll and
        // Receive can check for a hang-up or a cancel between waits.
        if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) ThrowErrno("fcntl(O_NONBLOCK)");
    } catch (...) {
        // Closes what was opened before the failure, so a throwing constructor leaves no
        // descriptors behind.
        if (slave_ >= 0) close(slave_);
        close(master_);
        throw;
    }
}

// HangUp also stops and joins any stream thread before the descriptors close.
GaugeSimulator::~GaugeSimulator() { HangUp(); }

const std::string &GaugeSimulator::DevicePath() const { return devicePath_; }

void GaugeSimulator::SetCharTime(std::chrono::nanoseconds charTime) {
    // Negative durations are stored as 0, which turns pacing off.
    charTimeNs_ = std::max<std::chrono::nanoseconds::rep>(charTime.count(), 0);
}

std::chrono::nanoseconds GaugeSimulator::CharTime() const { return std::chrono::nanoseconds(charTimeNs_.load()); }

// Time for one character, rounded to the nearest nanosecond. At 9600 baud and 11 bits:
// (11,000,000,000 + 4800) / 9600 = 1,145,833 ns. Baud 0 means no pacing.
std::chrono::nanoseconds GaugeSimulator::CharTimeFor(unsigned baud, unsigned bitsPerChar) {
    if (baud == 0) return 0ns;
    const std::uint64_t bitNs = std::uint64_t{bitsPerChar} * 1'000'000'000u;
    return std::chrono::nanoseconds((bitNs + baud / 2) / baud);
}

// No cancel flag: a caller's write can only end by finishing or by an exception.
void GaugeSimulator::Send(std::string_view bytes) { WriteAll(bytes, nullptr); }

void GaugeSimulator::SendPaced(std::string_view bytes) { WritePaced(bytes, nullptr); }

std::string GaugeSimulator::FormatReading(double diameter) {
    // to_chars, not printf: the program sets the user's locale, and a gauge
    // always sends a decimal point.
    char text[400];
    // Fixed notation with four decimals: 14.925 becomes "14.9250", and the line end "\r\n" is then
    // added.
    const auto result = std::to_chars(text, text + sizeof text, diameter, std::chars_format::fixed, 4);
    if (result.ec != std::errc()) throw std::invalid_argument("cannot format reading");
    std::string reading(text, result.ptr);
    reading += "\r\n";
    return reading;
}

void GaugeSimulator::SendReading(double diameter) { SendPaced(FormatReading(diameter)); }

// The same count and seed always give the same diameters. Each part sums three harmonics with
// randomized amplitude and phase around the nominal diameter, adds small noise, and rounds to four
// decimals.
std::vector<double> GaugeSimulator::GeneratePart(unsigned count, unsigned seed) {
    // Only raw mt19937 output is used: its sequence is fixed by the standard,
    // the distributions' results are not.
    std::mt19937 rng(seed);
    // The output of mt19937 is below 2^32, so this gives a uniform value in [0, 1).
    const auto uniform = [&rng] { return static_cast<double>(rng()) / 4294967296.0; };

    struct Harmonic {
        int order;
        double amplitude;
        double phase;
    };
    Harmonic harmonics[] = {{2, 0.010, 0.0}, {3, 0.005, 0.0}, {5, 0.0025, 0.0}};
    for (Harmonic &harmonic : harmonics) {
        // Scales each amplitude by a factor between 0.6 and 1.4 and gives it a random phase.
        harmonic.amplitude *= 0.6 + 0.8 * uniform();
        harmonic.phase = 2.0 * std::numbers::pi * uniform();
    }

    constexpr double kNominal = 14.95;
    constexpr double kNoise = 0.0006;
    std::vector<double> diameters;
    diameters.reserve(count);
    for (unsigned k = 0; k < count; ++k) {
        // Every 60 readings make one turn of the part, 6 degrees apart, so longer parts repeat the
        // shape with new noise.
        const double angle = static_cast<double>(k % 60) * std::numbers::pi / 30.0;
        double diameter = kNominal;
        for (const Harmonic &harmonic : harmonics)
            diameter += harmonic.amplitude * std::cos(harmonic.order * angle + harmonic.phase);
        // The sum of two uniforms minus 1 lies in (-1, 1) and peaks at 0, so the noise stays
        // within ±0.0006.
        diameter += kNoise * (uniform() + uniform() - 1.0);
        diameter = std::round(diameter * 1e4) / 1e4;
        // Clamps to 14.9000..14.9999, so every reading formats with the same "14." prefix.
        diameters.push_back(std::clamp(diameter, 14.9000, 14.9999));
    }
    return diameters;
}

// A running stream is stopped and joined first, so only one stream thread exists at a time. The
// error and the sent count are reset even when chunks is empty; in that case no thread starts and
// Streaming() stays false.
void GaugeSimulator::StartStreaming(std::vector<std::string> chunks, std::chrono::milliseconds period, bool loop) {
    std::lock_guard control(controlMutex_);
    StopStreamingLocked();
    if (hungUp_) throw std::runtime_error("gauge line " + devicePath_ + " is hung up");
    {
        std::lock_guard lock(streamMutex_);
        streamError_.clear();
    }
    chunksSent_ = 0;
    // Returning here leaves stopRequested_ set from the stop above, which does no harm because no
    // thread reads it.
    if (chunks.empty()) return;
    stopRequested_ = false;
    streaming_ = true;
    // A negative period is treated as 0, which sends the chunks back to back.
    streamThread_ = std::thread(&GaugeSimulator::StreamLoop, this, std::move(chunks),
                                std::max(period, std::chrono::milliseconds(0)), loop);
}

void GaugeSimulator::StopStreaming() {
    std::lock_guard control(controlMutex_);
    StopStreamingLocked();
}

bool GaugeSimulator::Streaming() const { return streaming_; }

std::size_t GaugeSimulator::ChunksSent() const { return chunksSent_; }

std::string GaugeSimulator::StreamingError() const {
    std::lock_guard lock(streamMutex_);
    return streamError_;
}

// Returns true once the reader's side holds no unread bytes, and false when the timeout passes
// first. The shared lock is released between checks, so HangUp is never held off for more than one
// round.
bool GaugeSimulator::DrainOutput(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        {
            std::shared_lock lock(fdMutex_);
            if (hungUp_) throw std::runtime_error("gauge line " + devicePath_ + " is hung up");
            // The pty hands written bytes to the reader's queue from a kernel
            // worker; polling the slave finishes that hand-over first, so the
            // count below includes bytes still on their way.
            pollfd pfd{slave_, POLLIN, 0};
            if (poll(&pfd, 1, 0) < 0 && errno != EINTR) ThrowErrno("poll " + devicePath_);
            int queued = 0;
            if (ioctl(slave_, FIONREAD, &queued) != 0) ThrowErrno("FIONREAD " + devicePath_);
            // Both checks must show nothing pending; POLLIN alone covers bytes that the count does
            // not include yet.
            if (queued == 0 && !(pfd.revents & POLLIN)) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
}

// Waits up to timeout for the first data. Once something arrives it keeps reading until
// kReceiveSilence passes with nothing new, so a reply split into several writes comes back as one
// string, and the call can take longer than timeout.
std::string GaugeSimulator::Receive(std::chrono::milliseconds timeout) {
    std::shared_lock lock(fdMutex_);
    std::string received;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (hungUp_) throw std::runtime_error("gauge line " + devicePath_ + " is hung up");
        const auto remaining = deadline - std::chrono::steady_clock::now();
        if (remaining <= 0ns) return received;
        pollfd pfd{master_, POLLIN, 0};
        const int ready = poll(&pfd, 1, PollTimeoutMs(remaining));
        if (ready < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("poll " + devicePath_);
        }
        // An empty poll slice only means the slice ended; the loop checks for a hang-up and the
        // deadline again.
        if (ready == 0) continue;
        // A wake-up without POLLIN, such as an error or hang-up on the line, is treated as a line
        // failure.
        if (!(pfd.revents & POLLIN)) throw std::runtime_error("gauge line " + devicePath_ + " failed");
        char buffer[4096];
        // Drains everything that is ready until the non-blocking read reports EAGAIN.
        for (;;) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                received.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ThrowErrno("read " + devicePath_);
            break;
        }
        deadline = std::chrono::steady_clock::now() + kReceiveSilence;
    }
}

// Stops the stream, then closes both ends. It can be called more than once: the -1 checks skip
// descriptors that are already closed, and the destructor relies on this.
void GaugeSimulator::HangUp() {
    std::lock_guard control(controlMutex_);
    StopStreamingLocked();
    // Set before taking the lock so a writer waiting for room gives up.
    hungUp_ = true;
    // The exclusive lock waits for Receive, DrainOutput and WriteAll to leave, so none of them is
    // still using a descriptor when it is closed.
    std::unique_lock lock(fdMutex_);
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
    if (slave_ >= 0) {
        close(slave_);
        slave_ = -1;
    }
}

bool GaugeSimulator::HungUp() const { return hungUp_; }

// Writes until every byte is accepted, waiting for room on EAGAIN. It returns false only when
// cancel is set while it waits; a hang-up or a write error throws.
bool GaugeSimulator::WriteAll(std::string_view bytes, const std::atomic<bool> *cancel) {
    std::shared_lock lock(fdMutex_);
    if (hungUp_) throw std::runtime_error("gauge line " + devicePath_ + " is hung up");
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ThrowErrno("write " + devicePath_);
        if (!WaitWritable(cancel)) return false;
    }
    return true;
}

// Sends one byte at a time, each a character time after the previous one; the first byte goes out
// at once. With a character time of 0 the whole string is written at once.
bool GaugeSimulator::WritePaced(std::string_view bytes, const std::atomic<bool> *cancel) {
    const std::int64_t charNs = charTimeNs_;
    if (charNs == 0) return WriteAll(bytes, cancel);
    std::int64_t next = MonotonicNs();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) SleepUntilNs(next);
        if (!WriteAll(bytes.substr(i, 1), cancel)) return false;
        next += charNs;
        // After a stall (full line, busy machine) keep the pace from now
        // instead of catching up with a burst.
        next = std::max(next, MonotonicNs());
    }
    return true;
}

// Polls in kPollSlice steps, so a hang-up or cancel is noticed within about 10 ms. It returns true
// when there is room and false when cancelled, and throws on a hang-up or a line error.
bool GaugeSimulator::WaitWritable(const std::atomic<bool> *cancel) const {
    for (;;) {
        if (hungUp_) throw std::runtime_error("gauge line " + devicePath_ + " is hung up");
        if (cancel && *cancel) return false;
        pollfd pfd{master_, POLLOUT, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(std::chrono::milliseconds(kPollSlice).count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("poll " + devicePath_);
        }
        if (ready == 0) continue;
        if (pfd.revents & POLLOUT) return true;
        throw std::runtime_error("gauge line " + devicePath_ + " failed");
    }
}

// Caller must hold controlMutex_. Setting the flag under streamMutex_ means the stream thread
// cannot check the predicate, miss the change and then sleep through the notification.
void GaugeSimulator::StopStreamingLocked() {
    {
        std::lock_guard lock(streamMutex_);
        stopRequested_ = true;
    }
    streamCv_.notify_all();
    if (streamThread_.joinable()) streamThread_.join();
    // Cleared here as well, because the thread's own clearing is skipped when no thread was
    // started.
    streaming_ = false;
}

// Runs on streamThread_. The cancel flag it passes to WritePaced is stopRequested_, so a stop also
// cuts short a chunk that is partly sent. Any exception ends the stream and is kept for
// StreamingError().
void GaugeSimulator::StreamLoop(std::vector<std::string> chunks, std::chrono::milliseconds period, bool loop) {
    try {
        auto tick = std::chrono::steady_clock::now();
        for (bool more = true; more;) {
            for (std::size_t i = 0; i < chunks.size(); ++i) {
                if (!WritePaced(chunks[i], &stopRequested_)) {
                    more = false;
                    break;
                }
                ++chunksSent_;
                // Without loop, the stream ends right after the last chunk. With loop, it waits
                // one more period and starts again from the first chunk.
                if (!loop && i + 1 == chunks.size()) {
                    more = false;
                    break;
                }
                // A chunk longer than the period restarts the beat rather than
                // sending the next ones back to back.
                tick = std::max(tick + period, std::chrono::steady_clock::now());
                std::unique_lock lock(streamMutex_);
                // wait_until returns true only when the stop predicate holds, so a timeout moves
                // on to the next chunk.
                if (streamCv_.wait_until(lock, tick, [this] { return stopRequested_.load(); })) {
                    more = false;
                    break;
                }
            }
        }
    } catch (const std::exception &error) {
        std::lock_guard lock(streamMutex_);
        streamError_ = error.what();
    }
    streaming_ = false;
}

}  // namespace gauge_sim
