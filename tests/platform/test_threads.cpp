/*
 * Checks worker threads that hand calls to the main thread and block until these have run. The
 * main thread serves such calls in three ways: from a running event loop, inside WaitFor, or
 * through CheckSynchronize. Variables changed only inside synchronized calls need no lock, and
 * results are read after waiting for the worker. Other tests cover exceptions crossing threads,
 * nested and ending event loops, termination, misuse, and the ways a thread object can be
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QEventLoop>

#include <atomic>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/threads.h"
#include "test_threads_support.h"

using namespace std::chrono_literals;
using threadtest::ClosureThread;
using threadtest::OnMainThread;
using threadtest::ServeUntil;

namespace {
// The sequence 0 to count - 1, which is what the recorded calls must equal when none is lost,
// repeated or out of order.
std::vector<int> Numbers(int count)
{
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

// The way in which the main thread lets the worker's calls run.
enum class Serving { EventLoop, WaitFor, CheckSynchronize };

struct ServeCase {
    const char *name;
    Serving serving;
    int calls;
    std::chrono::microseconds workerGap; // worker's pause between calls
    std::chrono::microseconds callCost;  // time each call takes on the main thread
};

// Waits for the worker on the main thread, serving its calls as the case says.
void Serve(ClosureThread &worker, Serving serving, QEventLoop &loop)
{
    switch (serving) {
    case Serving::EventLoop:
        loop.exec(); // the worker's last call quits it
        break;
    case Serving::CheckSynchronize:
        // Polls, because a single CheckSynchronize runs just what is queued at that moment and the
        // worker keeps adding calls.
        while (!worker.Finished())
            CheckSynchronize();
        break;
    case Serving::WaitFor:
        // Nothing to do here: the WaitFor below serves the calls while it waits.
        break;
    }
    // Needed in the other cases too. The event loop ends during the worker's last call, when the
    // worker itself is still running and using variables of the test.
    EXPECT_EQ(worker.WaitFor(), 0u);
}

// Gaps longer than the spin budget make both sides fall back to sleeping.
TEST(Synchronize, RunsEveryCallOnTheMainThreadInOrder)
{
    const ServeCase cases[] = {
        {"event loop, back to back", Serving::EventLoop, 20000, 0us, 0us},
        {"event loop, worker pauses", Serving::EventLoop, 300, 60us, 0us},
        {"event loop, slow calls", Serving::EventLoop, 300, 0us, 60us},
        {"WaitFor, back to back", Serving::WaitFor, 20000, 0us, 0us},
        {"WaitFor, worker pauses", Serving::WaitFor, 300, 60us, 0us},
        {"WaitFor, slow calls", Serving::WaitFor, 300, 0us, 60us},
        {"CheckSynchronize", Serving::CheckSynchronize, 3000, 0us, 0us},
    };
    for (const ServeCase &c : cases) {
        // Filled only by calls on the main thread and read after Serve has waited for the worker,
        // so a plain vector is enough.
        std::vector<int> seen;
        int offMainThread = 0;
        QEventLoop loop;
        ClosureThread worker([&](ClosureThread &self) {
            for (int i = 0; i < c.calls; ++i) {
                self.Sync([&, i] {
                    seen.push_back(i);
                    offMainThread += !OnMainThread();
                    // Keeps the main thread busy inside the call, which makes the worker wait
                    // longer for its return.
                    std::this_thread::sleep_for(c.callCost);
                });
                std::this_thread::sleep_for(c.workerGap);
            }
            // Lets loop.exec() return in the event loop cases. In the others the loop is not
            // running, and quitting it has no effect.
            self.Sync([&] { loop.quit(); });
        });
        worker.Start();
        Serve(worker, c.serving, loop);
        EXPECT_EQ(seen, Numbers(c.calls)) << c.name;
        EXPECT_EQ(offMainThread, 0) << c.name;
    }
}

TEST(Synchronize, KeepsTheOrderOfEachOfManyWorkers)
{
    constexpr int workerCount = 8;
    constexpr int calls = 3000;
    for (const Serving serving : {Serving::EventLoop, Serving::WaitFor}) {
        // One list per worker, since the order is promised within a worker and not between
        // workers.
        std::vector<std::vector<int>> seen(workerCount);
        // Needs no atomic, as it is increased only in synchronized calls, which the main thread
        // runs one after another.
        int workersDone = 0;
        QEventLoop loop;
        std::vector<std::unique_ptr<ClosureThread>> workers;
        for (int w = 0; w < workerCount; ++w) {
            workers.push_back(std::make_unique<ClosureThread>([&, w](ClosureThread &self) {
                for (int i = 0; i < calls; ++i) {
                    self.Sync([&, w, i] { seen[w].push_back(i); });
                    // Each worker pauses six times, and at different call numbers: worker 0 at 0,
                    // 500, 1000 and so on, worker 1 at 1, 501, 1001. This varies how their calls
                    // interleave.
                    if (i % 500 == w)
                        std::this_thread::sleep_for(50us);
                }
                self.Sync([&] {
                    // Quitting before the last worker has reported would leave the other workers'
                    // calls without a running loop.
                    if (++workersDone == workerCount)
                        loop.quit();
                });
            }));
        }
        for (auto &worker : workers)
            worker->Start();
        if (serving == Serving::EventLoop)
            loop.exec();
        for (auto &worker : workers) // the first wait serves every worker's calls
            worker->WaitFor();
        for (int w = 0; w < workerCount; ++w)
            EXPECT_EQ(seen[w], Numbers(calls)) << "worker " << w;
        EXPECT_EQ(workersDone, workerCount);
    }
}

TEST(Synchronize, CarriesAnExceptionBackToTheCallingThread)
{
    String caught;
    bool callAfterwards = false;
    ClosureThread worker([&](ClosureThread &self) {
        try {
            // Thrown on the main thread, but it must surface from Sync in the worker with its type
            // intact, or the catch below would not match.
            self.Sync([] { throw EConvertError("'x' is not a valid integer value"); });
        } catch (const EConvertError &error) {
            caught = error.Message();
        }
        // Shows that a failed call does not block those that follow.
        self.Sync([&] { callAfterwards = true; });
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(caught, "'x' is not a valid integer value");
    EXPECT_TRUE(callAfterwards);
    // The closure caught the exception, so nothing escaped from the thread.
    EXPECT_FALSE(worker.FatalException());
}

TEST(Synchronize, OnTheMainThreadRunsTheCallDirectly)
{
    // Never started: Sync is called on the object from the main thread, where queueing the call
    // and waiting for it would block forever.
    ClosureThread idle([](ClosureThread &) {});
    bool ran = false;
    idle.Sync([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_THROW(idle.Sync([] { throw EThread("raised on the main thread"); }), EThread);
    // False means that nothing was waiting, so the two calls above left no entry in the queue.
    EXPECT_FALSE(CheckSynchronize());
}

// Uses the form of Synchronize that takes a pointer to a member function instead of a closure.
class CountingThread : public TThread {
public:
    CountingThread() : TThread(true) {}
    int Calls = 0;

protected:
    void Execute() override
    {
        for (int i = 0; i < 100; ++i)
            Synchronize(&CountingThread::Count);
    }

private:
    // Adds 1 only when it runs on the main thread, so a total of 100 proves both the number of
    // calls and where they ran.
    void Count() { Calls += OnMainThread(); }
};

TEST(Synchronize, RunsAMethodOfTheThread)
{
    CountingThread thread;
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(thread.Calls, 100);
}

TEST(CheckSynchronize, RunsTheQueuedCallsOnlyOnTheMainThread)
{
    bool ran = false;
    bool refusedOffMainThread = false;
    ClosureThread worker([&](ClosureThread &self) {
        try {
            // Runs on the worker, where serving the queue has to be refused.
            CheckSynchronize();
        } catch (const EThread &) {
            refusedOffMainThread = true;
        }
        self.Sync([&] { ran = true; });
    });
    worker.Start();
    // CheckSynchronize returns true once it has run a call. It may find nothing for a while, since
    // the worker first makes its refused attempt.
    while (!CheckSynchronize())
        std::this_thread::yield();
    EXPECT_TRUE(ran);
    worker.WaitFor();
    // Set on the worker itself, hence read only after WaitFor.
    EXPECT_TRUE(refusedOffMainThread);
}

// A call that runs a nested event loop (a modal dialog, say) still lets
// another thread's calls through.
TEST(Synchronize, ServesOtherThreadsWhileACallRunsANestedEventLoop)
{
    QEventLoop nested;
    TEvent firstCallRunning;
    bool secondCallRan = false;
    ClosureThread first([&](ClosureThread &self) {
        self.Sync([&] {
            // Holds back the second thread until the first call is already running on the main
            // thread, so its own call must be served from inside that one.
            firstCallRunning.SetEvent();
            nested.exec(); // the second call quits it
        });
    });
    ClosureThread second([&](ClosureThread &self) {
        firstCallRunning.WaitFor();
        self.Sync([&] {
            secondCallRan = true;
            nested.quit();
        });
    });
    first.Start();
    second.Start();
    // Runs the first call and with it the nested loop, which ends only when the second thread's
    // call quits it. If nested loops did not serve calls, this line would never return.
    first.WaitFor();
    second.WaitFor();
    EXPECT_TRUE(secondCallRan);
}

// The event loop quits while the worker still makes calls; they wait, and a
// later WaitFor serves the rest.
TEST(Synchronize, SurvivesTheEventLoopQuitting)
{
    constexpr int calls = 2000;
    std::vector<int> seen;
    QEventLoop loop;
    ClosureThread worker([&](ClosureThread &self) {
        for (int i = 0; i < calls; ++i) {
            self.Sync([&, i] {
                seen.push_back(i);
                // Quits at call 500 of 2000, so most of the calls are still to come when the loop
                // is told to stop.
                if (i == calls / 4)
                    loop.quit();
            });
        }
    });
    worker.Start();
    loop.exec();
    // Serves what the loop left over; afterwards the sequence must have no gap or repeat at the
    // point of change.
    worker.WaitFor();
    EXPECT_EQ(seen, Numbers(calls));
}

TEST(TThread, KeepsTheExceptionThatEscapesExecute)
{
    ClosureThread failing([](ClosureThread &) { throw EInOutError("The device is not ready"); });
    failing.Start();
    // The return value is 0 even though the closure threw, so a caller learns of the failure from
    // FatalException.
    EXPECT_EQ(failing.WaitFor(), 0u);
    EXPECT_TRUE(failing.Finished());
    // ASSERT, because rethrowing an empty exception pointer below would be undefined behaviour.
    ASSERT_TRUE(failing.FatalException());
    try {
        std::rethrow_exception(failing.FatalException());
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Message(), "The device is not ready");
    }
}

TEST(TThread, ReportsTerminationAndTheEnd)
{
    TEvent terminated;
    ClosureThread worker([&](ClosureThread &self) {
        // Termination is a request: the running code has to look at the flag and leave by itself.
        while (!self.Terminated())
            std::this_thread::yield();
        terminated.SetEvent();
    });
    EXPECT_FALSE(worker.Terminated());
    EXPECT_FALSE(worker.Finished());
    worker.Start();
    // A timeout of 0 only polls. The event cannot be set yet, because the worker loops until
    // Terminate is called.
    EXPECT_EQ(terminated.WaitFor(0), wrTimeout);
    worker.Terminate();
    EXPECT_TRUE(worker.Terminated());
    worker.WaitFor();
    EXPECT_TRUE(worker.Finished());
    EXPECT_EQ(terminated.WaitFor(0), wrSignaled);
    EXPECT_EQ(worker.WaitFor(), 0u); // a second wait returns at once
}

// Passes false to the base constructor, asking for a thread that is not created suspended, which
// is refused.
class UnsuspendedThread : public TThread {
public:
    UnsuspendedThread() : TThread(false) {}

protected:
    void Execute() override {}
};

TEST(TThread, RefusesMisuse)
{
    EXPECT_THROW({ UnsuspendedThread thread; }, EThread);

    ClosureThread unstarted([](ClosureThread &) {});
    // A thread that was never started would never finish, so waiting for it raises instead of
    // hanging.
    EXPECT_THROW(unstarted.WaitFor(), EThread);

    bool refusedSelfWait = false;
    ClosureThread selfWaiting([&](ClosureThread &self) {
        try {
            // A thread waiting for its own end would block forever.
            self.WaitFor();
        } catch (const EThread &) {
            refusedSelfWait = true;
        }
    });
    selfWaiting.Start();
    // A second start is refused straight after the first one, and again below once the thread has
    // finished.
    EXPECT_THROW(selfWaiting.Start(), EThread);
    selfWaiting.WaitFor();
    EXPECT_TRUE(refusedSelfWait);
    EXPECT_THROW(selfWaiting.Start(), EThread);
}

// A thread that is not the main thread waits for another one; the main thread
// serves the calls of the one waited for.
TEST(TThread, WaitsForAnotherThreadOffTheMainThread)
{
    int calls = 0;
    ClosureThread busy([&](ClosureThread &self) {
        for (int i = 0; i < 200; ++i)
            self.Sync([&] { ++calls; });
    });
    bool sawBusyFinished = false;
    ClosureThread waiting([&](ClosureThread &) {
        // Waits on a worker and cannot serve calls there, so busy depends on the main thread for
        // its 200 calls.
        busy.WaitFor();
        sawBusyFinished = busy.Finished();
    });
    busy.Start();
    waiting.Start();
    // Although the main thread waits for the other thread, it must also serve the calls of busy;
    // otherwise all three would wait for each other.
    waiting.WaitFor();
    EXPECT_TRUE(sawBusyFinished);
    EXPECT_EQ(calls, 200);
}

// Looping threads keep their state outside the object, as their members would
// be gone while the base destructor waits.
std::atomic<int> LoopCalls{0};
// Points to an event local to the test, which sets it before a thread starts and clears it when
// both threads are gone.
TEvent *LoopRunning = nullptr;

class LoopingThread : public TThread {
public:
    LoopingThread() : TThread(true) {}

protected:
    void Execute() override
    {
        // Signals before the first Synchronize, so the test can go on while that call is still
        // unserved.
        LoopRunning->SetEvent();
        while (!Terminated())
            Synchronize([] { ++LoopCalls; });
    }
};

TEST(TThread, DestroyedWhileRunningTerminatesAndWaits)
{
    TEvent running;
    LoopRunning = &running;
    // The first pass destroys a thread whose calls have been served for a while, the second one
    // whose first call has not been served at all.
    for (const bool servedBefore : {true, false}) {
        LoopCalls = 0;
        // Without the reset the second pass would see the signal of the first and not wait for its
        // own thread.
        running.ResetEvent();
        auto thread = std::make_unique<LoopingThread>();
        thread->Start();
        running.WaitFor();
        if (servedBefore) { // else the thread is blocked in its first call
            EXPECT_TRUE(ServeUntil([] { return LoopCalls >= 50; }));
        }
        thread.reset(); // serves the pending call, so the thread can end
        // Read after the destructor has returned, when the thread has ended and the count must be
        // final.
        const int callsAtEnd = LoopCalls;
        // Gives a call left in the queue the chance to run; it would raise the count and fail the
        // check below.
        threadtest::ServeFor(20ms);
        EXPECT_EQ(LoopCalls, callsAtEnd);
    }
    LoopRunning = nullptr;
}

// Reports its own destruction through an event. Counter and event belong to the test, because they
// are read after the object is gone.
class SelfFreeingThread : public TThread {
public:
    SelfFreeingThread(int &calls, TEvent &gone) : TThread(true), FCalls(calls), FGone(gone) {}
    ~SelfFreeingThread() override { FGone.SetEvent(); }

protected:
    void Execute() override
    {
        // Capturing this is fine here, since the object is deleted only after Execute has
        // returned.
        for (int i = 0; i < 10; ++i)
            Synchronize([this] { ++FCalls; });
    }

private:
    int &FCalls;
    TEvent &FGone;
};

TEST(TThread, FreeOnTerminateDeletesTheObjectAfterExecute)
{
    int calls = 0;
    TEvent gone;
    // Created with plain new, because the thread deletes itself. After Start the pointer must not
    // be used or deleted.
    auto *thread = new SelfFreeingThread(calls, gone);
    EXPECT_FALSE(thread->FreeOnTerminate());
    thread->SetFreeOnTerminate(true);
    EXPECT_TRUE(thread->FreeOnTerminate());
    thread->Start();
    // The main thread has to serve the ten calls while it waits, so it polls the event with a
    // timeout of 0; blocking on it would stop the thread in its first call.
    EXPECT_TRUE(ServeUntil([&] { return gone.WaitFor(0) == wrSignaled; }));
    EXPECT_EQ(calls, 10);
}

TEST(TThread, UnstartedThreadIsFreedWithoutWaiting)
{
    // The block below destroys the thread at once. As it never started, the destructor must return
    // without waiting and the closure must not run.
    bool ran = false;
    { ClosureThread never([&](ClosureThread &) { ran = true; }); }
    EXPECT_FALSE(ran);
}
} // namespace
