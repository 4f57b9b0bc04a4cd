/*
 * Runs Execute on a std::thread and carries out the Synchronize hand-over. A Handover moves from
 * Queued to Running to Done under SyncState's mutex, or from Queued to Withdrawn when WaitFor
 * steps in, and the worker waits on the condition variable for either end state. SyncState is
 * shared with each posted call by shared_ptr, and mainWaiting makes Synchronize refuse while the
 * main thread is in WaitFor.
 */
#include "TThread.h"

struct TThread::Handover {
    enum class State { Queued, Running, Done, Withdrawn };
    std::function<void()> call;
    State state = State::Queued;
    std::exception_ptr error;
};

struct TThread::SyncState {
    std::mutex mutex;
    std::condition_variable done;
    bool mainWaiting = false;
    // The hand-over WaitFor may withdraw; Synchronize sets it before posting and resets it after
    // its wait.
    std::shared_ptr<Handover> pending;
};

TThread::TThread(bool CreateSuspended) : sync_(std::make_shared<SyncState>()) {
    if (!CreateSuspended) Start();
}

// Terminate only sets a flag, so this waits until Execute notices it and returns.
TThread::~TThread() {
    if (thread_.joinable()) {
        Terminate();
        WaitFor();
    }
}

void TThread::Start() {
    if (thread_.joinable()) throw Exception("Thread already started");
    thread_ = std::thread([this] { Run(); });
}

void TThread::Run() {
    try {
        Execute();
    } catch (...) {
        // Kept for FatalException; the join in WaitFor orders this write before any later read.
        fatal_ = std::current_exception();
    }
    finished_.store(true, std::memory_order_release);
}

void TThread::WaitFor() {
    {
        std::lock_guard lock(sync_->mutex);
        // The main thread calling WaitFor from inside this thread's own
        // hand-over could never return: refuse instead of hanging.
        if (sync_->pending && sync_->pending->state == Handover::State::Running)
            throw Exception("WaitFor called from the thread's own Synchronize");
        // Set before withdrawing, so a Synchronize that takes the lock after this throws
        // ESyncRefused instead of posting.
        sync_->mainWaiting = true;
        if (sync_->pending && sync_->pending->state == Handover::State::Queued) {
            sync_->pending->state = Handover::State::Withdrawn;
            sync_->done.notify_all();
        }
    }
    // Skipped on the worker's own thread, where join would throw instead of waiting.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    std::lock_guard lock(sync_->mutex);
    sync_->mainWaiting = false;
}

void TThread::Synchronize(const std::function<void()> &call) {
    TMainThreadDispatcher *dispatcher = TMainThreadDispatcher::Current();
    if (!dispatcher) throw Exception("Synchronize called without a main thread dispatcher");

    auto handover = std::make_shared<Handover>();
    handover->call = call;
    {
        std::lock_guard lock(sync_->mutex);
        if (sync_->mainWaiting) throw ESyncRefused();
        sync_->pending = handover;
    }
    dispatcher->Post([sync = sync_, handover] {
        {
            std::lock_guard lock(sync->mutex);
            // A withdrawn call is dropped here, since the worker wakes on Withdrawn and throws
            // ESyncRefused.
            if (handover->state != Handover::State::Queued) return;
            handover->state = Handover::State::Running;
        }
        std::exception_ptr error;
        try {
            // Runs without the mutex, so a WaitFor called from inside it can take the lock and see
            // Running.
            handover->call();
        } catch (...) {
            error = std::current_exception();
        }
        // The waiting thread becomes the exception's only owner: it is
        // released where it is rethrown, never on both threads at once.
        std::lock_guard lock(sync->mutex);
        handover->error = std::move(error);
        handover->state = Handover::State::Done;
        sync->done.notify_all();
    });

    std::unique_lock lock(sync_->mutex);
    sync_->done.wait(lock, [&] {
        return handover->state == Handover::State::Done || handover->state == Handover::State::Withdrawn;
    });
    sync_->pending.reset();
    if (handover->state == Handover::State::Withdrawn) throw ESyncRefused();
    // The error is moved out of the hand-over, so only this thread holds it when it is rethrown.
    if (std::exception_ptr error = std::move(handover->error)) {
        lock.unlock();
        std::rethrow_exception(error);
    }
}
