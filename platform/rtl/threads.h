#pragma once
// Threads, manual-reset events and synchronous calls into the main (UI) thread.
//
// A worker changes the user interface only inside calls that it hands to the
// main thread with Synchronize; the worker blocks until the main thread has
// run the call. The main thread runs queued calls from its Qt event loop, in
// CheckSynchronize, and while it waits for a thread in TThread::WaitFor, so a
// worker blocked in Synchronize can always finish.
#include <atomic>
#include <concepts>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "platform/rtl/types.h"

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

private:
    using TInvoker = void (*)(const void *procedure);
    template <class TProcedure>
    static void InvokeProcedure(const void *procedure) { (*static_cast<const TProcedure *>(procedure))(); }
    static void RunOnMainThread(TInvoker invoke, const void *procedure);

    void Run();

    bool FStarted = false;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::atomic<bool> FFreeOnTerminate{false};
    std::exception_ptr FFatalException;
};

// Runs the synchronous calls queued at this moment on the main thread; true
// when it ran any. EThread when called on another thread.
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
    std::mutex FLock;
    std::condition_variable FChanged;
    bool FSignaled;
};
