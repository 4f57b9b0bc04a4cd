#pragma once

#include <functional>
#include <utility>

// A listener's hold on an event channel: the listener hears the channel for
// as long as it keeps this. Destroying it (or Disconnect) ends the listening;
// either side may go first, in any order.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection &&other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection &operator=(Connection &&other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto disconnect = std::exchange(disconnect_, nullptr)) disconnect();
    }
    bool Connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};
