#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Connection.h"

// Any number of listeners to one kind of event, on the main thread. A
// listener may connect or disconnect others, or itself, while it is being
// told; one that connects then hears the next event. The channel and its
// listeners may be destroyed in any order.
template <class Event>
class EventChannel {
public:
    using Listener = std::function<void(const Event &)>;

    EventChannel() = default;
    EventChannel(const EventChannel &) = delete;
    EventChannel &operator=(const EventChannel &) = delete;

    [[nodiscard]] Connection Connect(Listener listener) {
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
        entries_->push_back(entry);
        std::weak_ptr<Entries> entries = entries_;
        return Connection([entries, entry] {
            entry->connected = false;
            if (const auto list = entries.lock()) std::erase(*list, entry);
        });
    }

    void Emit(const Event &event) const {
        // A copy: the list may change while the listeners are told, and each
        // one is kept alive for its own call.
        const std::vector<std::shared_ptr<Entry>> now = *entries_;
        for (const auto &entry : now)
            if (entry->connected) entry->listener(event);
    }

    std::size_t Listeners() const { return entries_->size(); }

private:
    struct Entry {
        Listener listener;
        bool connected;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;
    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};
