/*
 * Parses the child's packet lines into Packet records and hands them from one thread to another.
 * Take runs on the thread that reads the child's output; it appends under mutex_ and wakes
 * changed_. Count, From and WaitBytes read under the same lock on the session's thread. bytes_
 * keeps the running sum of declared lengths, so WaitBytes never walks packets_.
 */
#include "PacketLog.h"

namespace {
// Any character outside 0-9, a-f and A-F decodes as 0.
int FromHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}
}  // namespace

bool PacketLog::Take(const std::string &line) {
    if (line.size() <= 2 || line[0] != 'P' || line[1] != ' ') return false;
    Packet packet;
    const auto s1 = line.find(' ', 2);
    const auto s2 = line.find(' ', s1 + 1);
    packet.ns = std::stoll(line.substr(2, s1 - 2));
    const std::size_t length = std::stoul(line.substr(s1 + 1, s2 - s1 - 1));
    const auto s3 = s2 == std::string::npos ? s2 : line.find(' ', s2 + 1);
    const std::string hex =
        s2 == std::string::npos ? std::string() : line.substr(s2 + 1, s3 == std::string::npos ? s3 : s3 - s2 - 1);
    if (s3 != std::string::npos) packet.readNs = std::stoll(line.substr(s3 + 1));
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        packet.bytes += static_cast<char>(FromHex(hex[i]) * 16 + FromHex(hex[i + 1]));
    // LEN, not the hex, sets the size: short hex is padded with zero bytes and long hex is cut.
    // For example "P 1000 3 414243 1200" gives ns 1000, bytes "ABC" and readNs 1200.
    packet.bytes.resize(length);
    {
        std::lock_guard lock(mutex_);
        bytes_ += length;
        packets_.push_back(std::move(packet));
    }
    changed_.notify_all();
    return true;
}

std::size_t PacketLog::Count() const {
    std::lock_guard lock(mutex_);
    return packets_.size();
}

std::vector<PacketLog::Packet> PacketLog::From(std::size_t index) const {
    std::lock_guard lock(mutex_);
    if (index >= packets_.size()) return {};
    return std::vector<Packet>(packets_.begin() + static_cast<std::ptrdiff_t>(index), packets_.end());
}

bool PacketLog::WaitBytes(std::size_t total, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return bytes_ >= total; });
}
