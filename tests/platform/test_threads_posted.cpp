// Posted calls: the order they keep with synchronous calls, and the
// checkpoints that make a worker that runs ahead look like one that waited
// for every call.
#include <gtest/gtest.h>

#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/threads.h"
#include "test_threads_support.h"

using namespace std::chrono_literals;
using threadtest::ClosureThread;
using threadtest::OnMainThread;

namespace {
// Waits, without serving anything, until the worker has posted count entries.
void AwaitPosted(const std::atomic<int> &posted, int count)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (posted.load() < count && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    ASSERT_EQ(posted.load(), count);
}

void ServeWithCheckSynchronizeFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
        CheckSynchronize();
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> values;
    for (int i = from; i < to; ++i)
        values.push_back(i);
    return values;
}

// Walks count entries, each a checkpoint and one posted call that records
// its number and runs onEntry; then a synchronous call records -1.
struct Walk {
    TEvent Gate{true};
    std::vector<int> Seen;
    std::atomic<int> Posted{0};
    std::function<void(Walk &, int)> OnEntry;
    ClosureThread Worker;

    Walk(int count, std::function<void(Walk &, int)> onEntry)
        : OnEntry(std::move(onEntry)), Worker([this, count](ClosureThread &self) {
              for (int i = 0; i < count && self.Check(Gate); ++i) {
                  self.Posted([this, i] {
                      Seen.push_back(i);
                      OnEntry(*this, i);
                  });
                  Posted.store(i + 1);
              }
              self.Sync([this] { Seen.push_back(-1); });
          })
    {
    }
};
} // namespace

// Far more calls than the ring holds, so that it wraps and the worker waits
// for room; every seventh call is synchronous.
TEST(PostedCalls, RunOnTheMainThreadInOrderWithSynchronousCalls)
{
    enum class Serving { EventLoop, WaitFor, CheckSynchronize };
    for (const Serving serving : {Serving::EventLoop, Serving::WaitFor, Serving::CheckSynchronize}) {
        constexpr int calls = 10000;
        std::vector<int> seen;
        int offMainThread = 0;
        QEventLoop loop;
        ClosureThread worker([&](ClosureThread &self) {
            for (int i = 0; i < calls; ++i) {
                const auto record = [&, i] {
                    seen.push_back(i);
                    offMainThread += !OnMainThread();
                };
                if (i % 7 == 0)
                    self.Sync(record);
                else
                    self.Posted(record);
            }
            self.Posted([&] { loop.quit(); });
        });
        worker.Start();
        if (serving == Serving::EventLoop)
            loop.exec();
        while (serving == Serving::CheckSynchronize && !worker.Finished())
            CheckSynchronize();
        worker.WaitFor();
        EXPECT_EQ(seen, Range(0, calls)) << int(serving);
        EXPECT_EQ(offMainThread, 0) << int(serving);
    }
}

// The worker has posted every entry before the main thread runs the first;
// the stop comes during entry 10.
TEST(PostedCalls, AStopFromOutsideDropsWhatFollowsTheNextCheckpoint)
{
    Walk walk(200, [](Walk &w, int i) {
        if (i == 10)
            w.Worker.Terminate();
    });
    walk.Worker.Start();
    AwaitPosted(walk.Posted, 200);
    walk.Worker.WaitFor();
    std::vector<int> expected = Range(0, 11);
    expected.push_back(-1);
    EXPECT_EQ(walk.Seen, expected);
}

// Entry 5 resets the gate: what the worker posted after it waits. Set again,
// the rest runs; stopped and set, only the entry at which it waited runs.
TEST(PostedCalls, AResetGateHoldsThePostedCallsAtTheNextCheckpoint)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "continued");
        Walk walk(50, [](Walk &w, int i) {
            if (i == 5)
                w.Gate.ResetEvent();
        });
        walk.Worker.Start();
        AwaitPosted(walk.Posted, 50);
        ServeWithCheckSynchronizeFor(100ms);
        EXPECT_EQ(walk.Seen, Range(0, 6));
        EXPECT_FALSE(walk.Worker.Finished());
        if (stop)
            walk.Worker.Terminate();
        walk.Gate.SetEvent();
        walk.Worker.WaitFor();
        std::vector<int> expected = Range(0, stop ? 7 : 50);
        expected.push_back(-1);
        EXPECT_EQ(walk.Seen, expected);
    }
}

TEST(PostedCalls, CheckSynchronizeRunsOneEntryAtATime)
{
    Walk walk(5, [](Walk &, int) {});
    walk.Worker.Start();
    AwaitPosted(walk.Posted, 5);
    for (int step = 1; step <= 5; ++step) {
        ASSERT_TRUE(CheckSynchronize());
        EXPECT_EQ(walk.Seen, Range(0, step));
    }
    walk.Worker.WaitFor();
    EXPECT_EQ(walk.Seen.back(), -1);
}

// The exception comes back at the worker's next wait; what it posted before
// that is dropped, what it posts afterwards runs. One that nobody waits for
// escapes Execute.
TEST(PostedCalls, AnExceptionIsRaisedAgainInThePostingThread)
{
    String caught;
    bool droppedRan = false, laterRan = false;
    ClosureThread worker([&](ClosureThread &self) {
        self.Posted([] { throw EConvertError("'x' is not a valid integer value"); });
        self.Posted([&] { droppedRan = true; });
        try {
            self.WaitPosted();
        } catch (const EConvertError &error) {
            caught = error.Message();
        }
        self.Posted([&] { laterRan = true; });
        self.Posted([] { throw EThread("left for Execute"); });
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(caught, "'x' is not a valid integer value");
    EXPECT_FALSE(droppedRan);
    EXPECT_TRUE(laterRan);
    ASSERT_TRUE(worker.FatalException());
    EXPECT_THROW(std::rethrow_exception(worker.FatalException()), EThread);
}

// What a call holds is freed where it was made, also for calls still in the
// ring when the thread ends.
TEST(PostedCalls, AreDestroyedOnThePostingThread)
{
    struct Probe {
        std::vector<std::thread::id> *Log;
        explicit Probe(std::vector<std::thread::id> *log) : Log(log) {}
        Probe(Probe &&other) noexcept : Log(std::exchange(other.Log, nullptr)) {}
        ~Probe()
        {
            if (Log)
                Log->push_back(std::this_thread::get_id());
        }
    };
    std::vector<std::thread::id> destroyedOn;
    std::thread::id workerId;
    int ran = 0;
    ClosureThread worker([&](ClosureThread &self) {
        workerId = std::this_thread::get_id();
        for (int i = 0; i < 3000; ++i)
            self.Posted([&ran, probe = Probe(&destroyedOn)] { ++ran; });
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(ran, 3000);
    EXPECT_EQ(destroyedOn, std::vector<std::thread::id>(3000, workerId));
}
