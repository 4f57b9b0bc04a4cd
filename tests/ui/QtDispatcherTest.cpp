#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <thread>
#include <vector>

#include "TApplication.h"
#include "TThread.h"

namespace {

// Hands a numbered call over to the main thread a few times; the last one
// raises.
class TCaller : public TThread {
public:
    explicit TCaller(int calls) : TThread(true), calls_(calls) {}
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    AnsiString error;

protected:
    void Execute() override {
        for (int i = 0; i < calls_; ++i)
            Synchronize([this, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        try {
            Synchronize([] { throw Exception("from the main thread"); });
        } catch (const Exception &e) {
            error = e.Message();
        }
    }

private:
    int calls_;
};

TEST(QtDispatcherTest, SynchronizeRunsOnTheQtLoopInOrderAndCarriesErrorsBack) {
    ASSERT_NE(TMainThreadDispatcher::Current(), nullptr);
    TCaller caller(20);
    caller.Start();
    QElapsedTimer timer;
    timer.start();
    // Generous: only a hang should ever get near it.
    while (!caller.Finished() && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(caller.Finished());
    caller.WaitFor();
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(i);
    EXPECT_EQ(caller.order, expected);
    for (auto id : caller.threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(caller.error, AnsiString("from the main thread"));
}

TEST(QtDispatcherTest, NothingRunsUntilTheLoopTurns) {
    TCaller caller(1);
    caller.Start();
    // The worker blocks in its first hand-over; the loop has not turned.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(caller.order.empty());
    caller.WaitFor();  // withdraws the queued call
    EXPECT_TRUE(caller.order.empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(caller.order.empty()) << "a withdrawn call must not run later";
}

}  // namespace
