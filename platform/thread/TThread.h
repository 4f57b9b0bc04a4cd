#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "ESyncRefused.h"
#include "Exception.h"
#include "TMainThreadDispatcher.h"
#include "TObject.h"

// A worker thread in the component style: created suspended, started with
// Start, asked to stop with Terminate, joined with WaitFor. Synchronize runs a
// call on the main thread while the worker waits for it.
//
// WaitFor and Synchronize never block each other: once the main thread is in
// WaitFor, new hand-overs are refused and one queued but not yet started is
// withdrawn; the worker's Synchronize then raises ESyncRefused.
class TThread : public TObject {
public:
    explicit TThread(bool CreateSuspended);
    TThread(const TThread &) = delete;
    TThread &operator=(const TThread &) = delete;
    // Terminates and waits for a thread still running; a derived class must
    // have ended the thread itself before its own parts are destroyed.
    virtual ~TThread();

    void Start();
    void Terminate() { terminated_.store(true, std::memory_order_release); }
    bool Terminated() const { return terminated_.load(std::memory_order_acquire); }
    // Called on the main thread; returns once Execute has ended.
    void WaitFor();
    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    // What ended Execute by raising, if anything; valid after WaitFor.
    std::exception_ptr FatalException() const { return fatal_; }

protected:
    virtual void Execute() = 0;
    // Runs call on the main thread and waits; an exception it throws is
    // raised again here. Raises ESyncRefused when the main thread is in
    // WaitFor for this thread.
    void Synchronize(const std::function<void()> &call);

private:
    struct Handover;
    struct SyncState;
    void Run();

    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::exception_ptr fatal_;
    std::thread thread_;

    // Shared with the calls posted to the main thread, which may outlive
    // this object when they were withdrawn.
    std::shared_ptr<SyncState> sync_;
};
