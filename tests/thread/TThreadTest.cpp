/*
 * Tests how TThread hands calls to the main thread through Synchronize. Each test installs a
 * TManualDispatcher as the current main-thread dispatcher, so queued calls run only when the test
 * pumps them. Workers are TTestThread objects that run a lambda body once. The tests cover a call
 * running on the main thread, an exception travelling back to the worker, a queued call withdrawn
 * when the main thread calls WaitFor, refusal once the main thread waits, and WaitFor called from
 * inside a hand-over. A worker's failure is read afterwards through FatalException.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "TManualDispatcher.h"
#include "TThread.h"

using namespace std::chrono_literals;

namespace {

// A worker that runs a body once, with access to Synchronize.
class TTestThread : public TThread {
public:
    explicit TTestThread(std::function<void(TTestThread &)> body) : TThread(true), body_(std::move(body)) {}
    // Terminate then WaitFor, so a test that returns early never destroys the object while its
    // body runs; bodies that loop until Terminated end this way.
    ~TTestThread() override {
        Terminate();
        WaitFor();
    }
    // Synchronize is protected, so bodies reach it through this public wrapper.
    void Sync(const std::function<void()> &call) { Synchronize(call); }

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(TTestThread &)> body_;
};

class TThreadTest : public ::testing::Test {
protected:
    // The workers are locals of each test body, so they are destroyed before TearDown clears the
    // dispatcher.
    void SetUp() override { TMainThreadDispatcher::SetCurrent(&dispatcher); }
    void TearDown() override { TMainThreadDispatcher::SetCurrent(nullptr); }
    TManualDispatcher dispatcher;
};

// Returns an empty string for a null pointer.
std::string MessageOf(std::exception_ptr e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return ex.what();
    }
    return {};
}

// A refusal is told by its type and keeps the original text.
void ExpectRefused(std::exception_ptr e) {
    ASSERT_TRUE(e);
    try {
        std::rethrow_exception(e);
    } catch (const ESyncRefused &refused) {
        EXPECT_STREQ(refused.what(), "Synchronize called when main VCL thread in a WaitFor call");
    } catch (const std::exception &other) {
        ADD_FAILURE() << "not a refusal: " << other.what();
    }
}

TEST_F(TThreadTest, SynchronizeRunsTheCallOnTheMainThreadWhileTheWorkerWaits) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<bool> afterSync{false};
    TTestThread t([&](TTestThread &self) {
        self.Sync([&] { ranOn = std::this_thread::get_id(); });
        afterSync = true;
    });
    t.Start();
    // PumpUntil runs queued hand-overs on this thread until the condition holds or 10 s pass;
    // without the pump the worker would stay blocked in Sync.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return afterSync.load(); }, 10s));
    t.WaitFor();
    EXPECT_EQ(ranOn, mainId);
    EXPECT_FALSE(t.FatalException());
}

TEST_F(TThreadTest, AnExceptionFromTheCallTravelsBackToTheWorker) {
    TTestThread t([&](TTestThread &self) { self.Sync([] { throw std::runtime_error("handler failed"); }); });
    t.Start();
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return t.Finished(); }, 10s));
    t.WaitFor();
    EXPECT_EQ(MessageOf(t.FatalException()), "handler failed");
}

TEST_F(TThreadTest, WaitForWithdrawsAHandOverThatHasNotStarted) {
    std::atomic<bool> posted{false};
    bool ran = false;
    TTestThread t([&](TTestThread &self) {
        posted = true;
        self.Sync([&] { ran = true; });
    });
    t.Start();
    // Wait until the hand-over is queued, but never pump it.
    while (!posted) std::this_thread::sleep_for(1ms);
    // The extra 20 ms gives the worker time to go from setting posted to queuing its hand-over.
    std::this_thread::sleep_for(20ms);
    t.WaitFor();  // would hang if the queued hand-over kept the worker waiting
    ExpectRefused(t.FatalException());
    dispatcher.ProcessPending();  // the withdrawn call must not run any more
    EXPECT_FALSE(ran);
}

TEST_F(TThreadTest, SynchronizeIsRefusedOnceTheMainThreadWaits) {
    int calls = 0;
    TTestThread t([&](TTestThread &self) {
        while (!self.Terminated()) std::this_thread::sleep_for(1ms);
        self.Sync([&] { ++calls; });
    });
    t.Start();
    t.Terminate();
    t.WaitFor();
    dispatcher.ProcessPending();
    EXPECT_EQ(calls, 0);
    ExpectRefused(t.FatalException());
}

TEST_F(TThreadTest, WaitForFromInsideTheThreadsOwnHandOverRaisesInsteadOfHanging) {
    TTestThread *self = nullptr;
    std::string refused;
    TTestThread t([&](TTestThread &me) {
        me.Sync([&] {
            try {
                self->WaitFor();
            } catch (const std::exception &e) {
                refused = e.what();
            }
        });
    });
    // Set before Start, so the body sees it by the time the hand-over runs.
    self = &t;
    t.Start();
    // The WaitFor inside the hand-over runs on the main thread during this pump, while the worker
    // itself waits on that hand-over.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return t.Finished(); }, 10s));
    EXPECT_EQ(refused, "WaitFor called from the thread's own Synchronize");
}

TEST_F(TThreadTest, ATerminatedThreadSeesTheFlagAndWaitForReturns) {
    std::atomic<int> turns{0};
    TTestThread t([&](TTestThread &self) {
        while (!self.Terminated()) {
            ++turns;
            std::this_thread::sleep_for(1ms);
        }
    });
    t.Start();
    while (turns == 0) std::this_thread::sleep_for(1ms);
    t.Terminate();
    t.WaitFor();
    EXPECT_TRUE(t.Finished());
    EXPECT_FALSE(t.FatalException());
}

}  // namespace
