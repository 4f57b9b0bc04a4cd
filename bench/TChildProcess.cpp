/*
 * Runs a program through posix_spawnp with its three standard streams on pipes and reads its
 * output on two threads. The stdout thread sorts lines into packets and replies; the stderr thread
 * queues lines and keeps a tail. Both share mutex_ with the caller's methods, wake them through
 * changed_, and mark their stream closed at end of file so that waits can end. Wait closes stdin
 * and reaps the child, killing it at the timeout; the destructor calls Wait before joining the
 * threads.
 */
#include "TChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char **environ;

namespace {

// Non-hex characters decode as 0.
int FromHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Calls line() for each complete line read from fd until it closes.
template <class F>
void ReadLines(int fd, F line) {
    // pending holds the part of a line not yet ended by '\n' across reads. A last line without
    // '\n' is still delivered when the stream ends. A read error other than EINTR ends the loop
    // just as end of file does.
    std::string pending;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (auto end = pending.find('\n', start); end != std::string::npos; end = pending.find('\n', start)) {
            line(pending.substr(start, end - start));
            start = end + 1;
        }
        pending.erase(0, start);
    }
    if (!pending.empty()) line(pending);
}

}  // namespace

TChildProcess::TChildProcess(const std::vector<std::string> &argv, const std::vector<std::string> &extraEnv) {
    int in[2], out[2], err[2];
    // Every pipe end is close-on-exec, so the child keeps only the copies dup2'd onto 0, 1 and 2,
    // which do not carry the flag.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<std::string> env;
    // The child gets the parent's environment, minus each variable whose "NAME=" matches one in
    // extraEnv, followed by the extras. For example, an extra "LANG=C" replaces an inherited LANG.
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto &extra : extraEnv)
            if (entry.substr(0, entry.find('=') + 1) == extra.substr(0, extra.find('=') + 1)) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    for (const auto &extra : extraEnv) env.push_back(extra);
    std::vector<char *> args, envp;
    for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (const auto &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    const int error = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends here; if it kept a write end, the reader threads would
    // never see end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A constructor that throws runs no destructor, so all six ends are closed here before
    // throwing.
    if (error != 0) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    // The threads start last, once the descriptors they read are stored.
    outThread_ = std::thread([this] { ReadStdout(); });
    errThread_ = std::thread([this] { ReadStderr(); });
}

TChildProcess::~TChildProcess() {
    // Wait closes stdin and reaps or kills the child, which lets the child's write ends close so
    // the joins below can finish.
    if (!exited_) Wait(std::chrono::milliseconds(2000));
    if (in_ >= 0) close(in_);
    if (outThread_.joinable()) outThread_.join();
    if (errThread_.joinable()) errThread_.join();
    // out_ and err_ are closed only after the joins, once no thread reads them.
    close(out_);
    close(err_);
}

void TChildProcess::Send(const std::string &line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    // Writes until the whole line is out and retries after a signal. On an error, for example
    // after Wait has closed stdin and set in_ to -1, the rest of the line is dropped without
    // notice.
    while (done < text.size()) {
        const ssize_t n = write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void TChildProcess::ReadStdout() {
    ReadLines(out_, [this](const std::string &line) {
        // Parsed as in PacketLog::Take. bytes_ sums the declared lengths, and every line that is
        // not a packet becomes a reply.
        if (line.size() > 2 && line[0] == 'P' && line[1] == ' ') {
            TPacket packet;
            const auto s1 = line.find(' ', 2);
            const auto s2 = line.find(' ', s1 + 1);
            packet.ns = std::stoll(line.substr(2, s1 - 2));
            const std::size_t length = std::stoul(line.substr(s1 + 1, s2 - s1 - 1));
            const auto s3 = s2 == std::string::npos ? s2 : line.find(' ', s2 + 1);
            const std::string hex = s2 == std::string::npos ? std::string() : line.substr(s2 + 1, s3 == std::string::npos ? s3 : s3 - s2 - 1);
            if (s3 != std::string::npos) packet.readNs = std::stoll(line.substr(s3 + 1));
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                packet.bytes += static_cast<char>(FromHex(hex[i]) * 16 + FromHex(hex[i + 1]));
            packet.bytes.resize(length);
            std::lock_guard lock(mutex_);
            bytes_ += length;
            packets_.push_back(std::move(packet));
        } else {
            std::lock_guard lock(mutex_);
            replies_.push_back(line);
        }
        // notify_all runs after the branch's lock has been released.
        changed_.notify_all();
    });
    std::lock_guard lock(mutex_);
    // Marking stdout closed lets NextReply and WaitBytes stop waiting once nothing more can
    // arrive.
    outClosed_ = true;
    changed_.notify_all();
}

void TChildProcess::ReadStderr() {
    ReadLines(err_, [this](const std::string &line) {
        std::lock_guard lock(mutex_);
        errors_.push_back(line);
        stderrTail_ += line + "\n";
        // Only the last 4000 characters are kept for StderrTail, while errors_ keeps every line
        // until it is taken.
        if (stderrTail_.size() > 4000) stderrTail_.erase(0, stderrTail_.size() - 4000);
        changed_.notify_all();
    });
    std::lock_guard lock(mutex_);
    errClosed_ = true;
    changed_.notify_all();
}

std::optional<std::string> TChildProcess::NextReply(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return !replies_.empty() || outClosed_; });
    // A reply already queued is still handed out after stdout has closed; none is returned only
    // when the queue is empty.
    if (replies_.empty()) return std::nullopt;
    std::string line = std::move(replies_.front());
    replies_.pop_front();
    return line;
}

std::optional<std::string> TChildProcess::NextReplyOf(const std::vector<std::string> &words,
                                                      std::chrono::milliseconds timeout) {
    // One deadline covers all skipped replies, so each NextReply gets only the time that remains.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return std::nullopt;
        auto line = NextReply(left);
        if (!line) return std::nullopt;
        // The first word is the text before the first space, or the whole line. With words {"OK"},
        // "OK 3" is returned and "STATUS x" goes to skipped_, leaving the queue.
        const std::string first = line->substr(0, line->find(' '));
        for (const auto &w : words)
            if (first == w) return line;
        skipped_.push_back(*line);
    }
}

std::optional<std::string> TChildProcess::NextErrorLine(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return !errors_.empty() || errClosed_; });
    if (errors_.empty()) return std::nullopt;
    std::string line = std::move(errors_.front());
    errors_.pop_front();
    return line;
}

std::size_t TChildProcess::PacketCount() const {
    std::lock_guard lock(mutex_);
    return packets_.size();
}

std::size_t TChildProcess::BytesReceived() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::vector<TChildProcess::TPacket> TChildProcess::PacketsFrom(std::size_t index) const {
    std::lock_guard lock(mutex_);
    if (index >= packets_.size()) return {};
    return std::vector<TPacket>(packets_.begin() + static_cast<std::ptrdiff_t>(index), packets_.end());
}

bool TChildProcess::WaitBytes(std::size_t total, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Returns true only when the bytes have arrived; stdout closing first ends the wait with
    // false.
    return changed_.wait_for(lock, timeout, [&] { return bytes_ >= total || outClosed_; }) && bytes_ >= total;
}

int TChildProcess::Wait(std::chrono::milliseconds timeout, rusage *usage) {
    if (exited_) return status_;
    // Closing stdin first gives a child that reads it end of file, so it can exit on its own
    // before the kill.
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    rusage u{};
    for (;;) {
        // Polls every 2 ms instead of blocking so that the deadline is kept. At the deadline it
        // sends SIGKILL, and the blocking wait4 reaps the child.
        const pid_t done = wait4(pid_, &status_, WNOHANG, &u);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            while (wait4(pid_, &status_, 0, &u) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    exited_ = true;
    // usage receives the child's resource use as wait4 reports it, and exited_ makes later calls
    // return the stored status.
    if (usage) *usage = u;
    return status_;
}

std::string TChildProcess::StderrTail() const {
    std::lock_guard lock(mutex_);
    return stderrTail_;
}
