#pragma once
// Threads, manual-reset events and synchronous calls into the main (UI) thread.
//
// A worker changes the user interface only inside calls that it hands to the
// main thread with Synchronize; the worker blocks until the main thread has
// run the call. The main thread runs queued calls from its Qt event loop, in
// CheckSynchronize, and while it waits for a thread in TThread::WaitFor, so a
// worker blocked in Synchronize can always finish.
//
// A worker may also Post calls, which return at once: posted and synchronous
// calls of one thread run in the order they were made, and Checkpoint keeps
// the result the same as if the worker had waited for every call.
#include <atomic>
#include <concepts>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/rtl/types.h"

class TEvent;

namespace threads_detail {
// One posted call, built in place in its thread's ring. Gate is that of the
// checkpoint the thread passed just before the call, if any. Without Invoke
// the slot only lets calls run again after an exception was raised again.
struct alignas(64) TPostedCall {
    void (*Invoke)(void *storage);
    void (*Destroy)(void *storage);
    TEvent *Gate;
    alignas(8) unsigned char Storage[40];
};
class TPostRing;
} // namespace threads_detail

class TThread {
public:
    // A thread always begins with Start: its Execute may run only once the
    // derived object is complete, which a base constructor cannot ensure, so
    // CreateSuspended false raises EThread.
    explicit TThread(bool CreateSuspended);
    // Requests termination and waits for the end of a thread still running
    // (serving synchronous calls when called on the main thread). Members of
    // a derived class are gone by then: stop such a thread before freeing it.
    virtual ~TThread();
    TThread(const TThread &) = delete;
    TThread &operator=(const TThread &) = delete;

    // Runs Execute on a new thread; EThread when the thread was started before.
    void Start();
    // Asks Execute to end; Execute sees it through Terminated.
    void Terminate();
    bool Terminated() const { return FTerminated.load(); }
    // True once Execute has returned or raised.
    bool Finished() const { return FFinished.load(); }
    // Waits until Execute has ended and returns the thread's exit code (0).
    // On the main thread it keeps running queued synchronous calls meanwhile.
    // EThread when the thread was never started, frees itself, or is the caller.
    uint32 WaitFor();

    // When set, the thread object deletes itself after Execute; nobody may
    // wait for it or free it then. Set it before Start.
    bool FreeOnTerminate() const { return FFreeOnTerminate.load(); }
    void SetFreeOnTerminate(bool Value) { FFreeOnTerminate.store(Value); }

    // The exception that escaped Execute, or null; valid once Finished.
    std::exception_ptr FatalException() const { return FFatalException; }

protected:
    virtual void Execute() = 0;
    // Called by Terminate, on the thread that asked, once Terminated holds:
    // a thread that waits for something else than the thread layer wakes
    // itself here.
    virtual void TerminatedSet() {}

    // Runs the procedure on the main thread and returns when it is done; an
    // exception it raises there is raised again here. Calls run in the order
    // they were made. On the main thread itself the procedure runs directly.
    template <class TProcedure>
        requires std::invocable<const TProcedure &>
    void Synchronize(const TProcedure &AProcedure)
    {
        RunOnMainThread(&InvokeProcedure<TProcedure>, &AProcedure);
    }

    // The same for a method of the thread: Synchronize(&TMyThread::SyncCurrentText).
    template <class TDerived>
    void Synchronize(void (TDerived::*AMethod)())
    {
        const auto call = [this, AMethod] { (static_cast<TDerived *>(this)->*AMethod)(); };
        Synchronize(call);
    }

    // Called from Execute, like Checkpoint and WaitForPosted. Hands the
    // procedure to the main thread and returns at once; it runs there after
    // every call this thread made before, and before its next synchronous
    // call. The code between posted calls must not depend on what they do.
    // An exception a posted call raises is raised again in this thread at
    // its next Post, wait or Synchronize (or escapes Execute); the calls
    // posted after the one that raised are dropped until then. The
    // procedure is destroyed on this thread, which made what it holds, when
    // its place is taken again or the thread ends.
    template <class TProcedure>
    void Post(TProcedure &&AProcedure)
    {
        using TCall = std::decay_t<TProcedure>;
        static_assert(sizeof(TCall) <= sizeof(threads_detail::TPostedCall::Storage) && alignof(TCall) <= 8);
        threads_detail::TPostedCall &slot = BeginPost();
        ::new (static_cast<void *>(slot.Storage)) TCall(std::forward<TProcedure>(AProcedure));
        slot.Invoke = [](void *storage) { (*std::launder(static_cast<TCall *>(storage)))(); };
        slot.Destroy = [](void *storage) { std::launder(static_cast<TCall *>(storage))->~TCall(); };
        EndPost();
    }

    // The test a walk makes before each step: false when termination was
    // requested, else it waits until Gate is set and answers true. The main
    // thread treats the posted calls made after it as a walk that waited for
    // each of its calls would have made them: when termination was requested
    // from another thread before the main thread got here, they are dropped;
    // while Gate is reset, they wait. Gate must outlive the thread's calls.
    bool Checkpoint(TEvent &Gate);

    // Waits until every call this thread posted has run, so that what the
    // thread does next comes after them, as after a synchronous call.
    void WaitForPosted();

private:
    friend class threads_detail::TPostRing;
    using TInvoker = void (*)(const void *procedure);
    template <class TProcedure>
    static void InvokeProcedure(const void *procedure) { (*static_cast<const TProcedure *>(procedure))(); }
    static void RunOnMainThread(TInvoker invoke, const void *procedure);

    threads_detail::TPostRing &PostRing();
    threads_detail::TPostedCall &BeginPost();
    void EndPost();

    void Run();

    bool FStarted = false;
    std::atomic<bool> FTerminated{false};
    // Termination was asked for by another thread than this one.
    std::atomic<bool> FStopRequested{false};
    std::unique_ptr<threads_detail::TPostRing> FPostRing;
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FFreeOnTerminate{false};
    std::exception_ptr FFatalException;
};

// Runs the synchronous calls queued at this moment on the main thread, and
// each thread's posted calls up to its next checkpoint; true when it ran any.
// EThread when called on another thread.
bool CheckSynchronize();

enum TWaitResult { wrSignaled, wrTimeout };

// Time-out value that waits without limit.
constexpr uint32 INFINITE = 0xFFFFFFFFu;

// A manual-reset event: once set it stays signalled, releasing every waiter,
// until it is reset.
class TEvent {
public:
    explicit TEvent(bool InitialState = false);
    TEvent(const TEvent &) = delete;
    TEvent &operator=(const TEvent &) = delete;

    void SetEvent();
    void ResetEvent();
    // Waits until the event is signalled or Timeout milliseconds have passed.
    TWaitResult WaitFor(uint32 Timeout = INFINITE);

private:
    friend class TThread;
    friend class threads_detail::TPostRing;
    bool Signaled();

    std::mutex FLock;
    std::condition_variable FChanged;
    // Written under the lock, read also without it: on a line of its own, so
    // that a reader does not pull the lock's line from a thread that waits.
    alignas(64) std::atomic<bool> FSignaled;
};
