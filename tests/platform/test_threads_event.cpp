#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/rtl/threads.h"
#include "test_threads_support.h"

using namespace std::chrono_literals;
using threadtest::ServeFor;
using threadtest::ServeUntil;

namespace {
TEST(TEvent, StaysSignalledUntilReset)
{
    for (const bool initial : {false, true}) {
        TEvent event(initial);
        EXPECT_EQ(event.WaitFor(0), initial ? wrSignaled : wrTimeout);
        event.SetEvent();
        EXPECT_EQ(event.WaitFor(0), wrSignaled);
        EXPECT_EQ(event.WaitFor(5), wrSignaled); // manual reset: still set
        EXPECT_EQ(event.WaitFor(), wrSignaled);
        event.ResetEvent();
        EXPECT_EQ(event.WaitFor(0), wrTimeout);
        EXPECT_EQ(event.WaitFor(5), wrTimeout);
    }
}

TEST(TEvent, ReleasesEveryWaiter)
{
    for (const bool withTimeout : {false, true}) {
        TEvent event;
        std::vector<TWaitResult> results(6, wrTimeout);
        std::vector<std::thread> waiters;
        for (auto &result : results)
            waiters.emplace_back([&, withTimeout] { result = withTimeout ? event.WaitFor(600000) : event.WaitFor(); });
        std::this_thread::sleep_for(2ms); // let some of them block first
        event.SetEvent();
        for (auto &waiter : waiters)
            waiter.join();
        EXPECT_EQ(results, std::vector<TWaitResult>(6, wrSignaled));
    }
}

// The walk of a search: it tests for termination and waits on the pause
// event before every step, and shows each step through a synchronous call.
class WalkThread : public TThread {
public:
    WalkThread() : TThread(true) {}
    int Steps = 0; // changed on the main thread only

    void PauseSearch() { PauseEvent.ResetEvent(); }
    void ContinueSearch() { PauseEvent.SetEvent(); }
    void StopSearch()
    {
        Terminate();
        PauseEvent.SetEvent();
    }

protected:
    void Execute() override
    {
        PauseEvent.SetEvent();
        while (!Terminated()) {
            PauseEvent.WaitFor();
            Synchronize([this] { ++Steps; });
        }
    }

private:
    TEvent PauseEvent;
};

// After a pause the walk may finish the step it is in, then stands still.
void ExpectStandsStill(WalkThread &walk)
{
    const int stepsAtPause = walk.Steps;
    ServeFor(50ms);
    EXPECT_LE(walk.Steps, stepsAtPause + 1);
}

TEST(TEvent, PausesContinuesAndStopsAWalk)
{
    WalkThread walk;
    walk.Start();
    EXPECT_TRUE(ServeUntil([&] { return walk.Steps >= 20; }));

    walk.PauseSearch();
    ExpectStandsStill(walk);

    const int stepsBeforeContinue = walk.Steps;
    walk.ContinueSearch();
    EXPECT_TRUE(ServeUntil([&] { return walk.Steps >= stepsBeforeContinue + 20; }));

    walk.PauseSearch();
    ExpectStandsStill(walk);
    const int stepsBeforeStop = walk.Steps;
    walk.StopSearch(); // the paused walk wakes, finishes its step and ends
    EXPECT_TRUE(ServeUntil([&] { return walk.Finished(); }));
    EXPECT_LE(walk.Steps, stepsBeforeStop + 1);
    walk.WaitFor();
}

// Clearing: continue and terminate a paused walk, then wait while serving.
TEST(TEvent, ClearWakesAPausedWalkAndWaitsForItsEnd)
{
    WalkThread walk;
    walk.Start();
    EXPECT_TRUE(ServeUntil([&] { return walk.Steps >= 5; }));
    walk.PauseSearch();
    ExpectStandsStill(walk);
    walk.ContinueSearch();
    walk.Terminate();
    walk.WaitFor();
    EXPECT_TRUE(walk.Finished());
}
} // namespace
