/*
 * Keeps the current dispatcher in an atomic pointer; the release store and acquire load let
 * workers see it fully set up.
 */
#include "TMainThreadDispatcher.h"

#include <atomic>

namespace {
std::atomic<TMainThreadDispatcher *> current{nullptr};
}

TMainThreadDispatcher *TMainThreadDispatcher::Current() { return current.load(std::memory_order_acquire); }

void TMainThreadDispatcher::SetCurrent(TMainThreadDispatcher *dispatcher) {
    current.store(dispatcher, std::memory_order_release);
}
