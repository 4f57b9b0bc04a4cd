// The serial component as a benchmark child: reads DEVICE with the window's
// settings and follows the line protocol the peers (pyserial, node serialport)
// follow too, so the driver measures all three the same way.
//
// Commands on stdin, one a line:
//   open                          -> "opened" or "error TEXT"
//   close                         -> "closed NS" (time ComClose took)
//   stops N MODE MIN_MS MAX_MS    -> N times: open, wait MIN..MAX ms (delivering
//                                    packets), time ComClose: "stop NS WAKE_NS
//                                    RELEASE_NS" (WAKE_NS: until the pending read
//                                    returned, -1 when none was pending;
//                                    RELEASE_NS: releasing the port); then
//                                    "stops-done"
//   usage                         -> "usage USER_US SYS_US VOLUNTARY INVOLUNTARY"
//                                    (getrusage of the whole process)
//   quit
// Every packet handed to OnPacketReceived: "P MONOTONIC_NS LENGTH HEX READ_NS",
// READ_NS being when the read that brought it returned.
#include <poll.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "GaugeLine.h"
#include "MonotonicNs.h"
#include "TPollDispatcher.h"
#include "TPosixSerialPort.h"
#include "TSerialPorts.h"
#include "TTimedSerialPort.h"
#include "comthread.h"

using namespace ComThread;

namespace {

// One write per line, as the peers do.
void Say(const std::string &line) {
    std::string text = line + "\n";
    const char *p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::string Hex(const std::string &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The gauge window's stored settings.
void Configure(TComThread &com) {
    GaugeLine::Configure(com);
    com.SetPacketSize(80);
}

class TReaderChild {
public:
    explicit TReaderChild(const std::string &device)
        : opener_([this](const std::string &path) -> std::unique_ptr<TSerialPort> {
              return std::make_unique<TTimedSerialPort>(TPosixSerialPort::Open(path), clocks_);
          }) {
        TMainThreadDispatcher::SetCurrent(&dispatcher_);
        TSerialPorts::AssignDevice("COM2", device);
        Configure(com_);
        com_.OnPacketReceived = [this](TObject *, AnsiString &buffer) {
            const std::int64_t t = MonotonicNs();
            Say("P " + std::to_string(t) + " " + std::to_string(buffer.Length()) + " " + Hex(buffer.str()) + " " +
                std::to_string(clocks_.readReturnedNs.load()));
        };
    }
    ~TReaderChild() {
        com_.ComClose();
        TMainThreadDispatcher::SetCurrent(nullptr);
    }

    int Run() {
        std::string pending;
        for (;;) {
            pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {dispatcher_.Fd(), POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return 1;
            }
            if (fds[1].revents & POLLIN) dispatcher_.RunPending();
            if (fds[0].revents & (POLLIN | POLLHUP)) {
                char buffer[4096];
                const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
                if (n <= 0) return 0;
                pending.append(buffer, static_cast<std::size_t>(n));
                for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                    const std::string line = pending.substr(0, end);
                    pending.erase(0, end + 1);
                    if (!Command(line)) return 0;
                }
            }
        }
    }

private:
    bool Open() {
        com_.ComInit();
        if (com_.Connected()) return true;
        Say("error " + com_.ErrorText().str() + " " + com_.ErrorDetail().str());
        return false;
    }

    std::int64_t TimedClose() {
        const std::int64_t start = MonotonicNs();
        com_.ComClose();
        return MonotonicNs() - start;
    }

    // "NS WAKE_NS RELEASE_NS" for one close.
    std::string TimedCloseParts() {
        clocks_.wokenNs = 0;
        const std::int64_t start = MonotonicNs();
        com_.ComClose();
        const std::int64_t total = MonotonicNs() - start;
        const std::int64_t woken = clocks_.wokenNs.load();
        return std::to_string(total) + " " + std::to_string(woken >= start ? woken - start : -1) + " " +
               std::to_string(clocks_.releaseEndNs.load() - clocks_.releaseStartNs.load());
    }

    bool Command(const std::string &line) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "open") {
            if (Open()) Say("opened");
        } else if (word == "close") {
            Say("closed " + std::to_string(TimedClose()));
        } else if (word == "stops") {
            int count = 0;
            std::string mode;
            int minMs = 0, maxMs = 0;
            in >> count >> mode >> minMs >> maxMs;
            std::uniform_int_distribution<int> waitMs(minMs, maxMs);
            for (int i = 0; i < count; ++i) {
                if (!Open()) break;
                dispatcher_.PumpFor(std::chrono::milliseconds(waitMs(random_)));
                Say("stop " + TimedCloseParts());
            }
            dispatcher_.RunPending();
            Say("stops-done");
        } else if (word == "usage") {
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            const auto us = [](const timeval &t) { return std::int64_t{t.tv_sec} * 1000000 + t.tv_usec; };
            Say("usage " + std::to_string(us(u.ru_utime)) + " " + std::to_string(us(u.ru_stime)) + " " +
                std::to_string(u.ru_nvcsw) + " " + std::to_string(u.ru_nivcsw));
        } else if (word == "quit") {
            return false;
        } else if (!word.empty()) {
            Say("error unknown command " + word);
        }
        return true;
    }

    TTimedSerialPort::TClocks clocks_;
    TSerialPorts::ScopedOpener opener_;
    TPollDispatcher dispatcher_;
    TComThread com_{nullptr};
    std::mt19937 random_{12345};
};

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DEVICE\n", argv[0]);
        return 2;
    }
    TReaderChild child(argv[1]);
    return child.Run();
}
