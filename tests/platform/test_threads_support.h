#pragma once
// Helpers for the thread tests: a thread whose body is a closure, and ways
// for the main thread to serve synchronous calls through its event loop.
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/rtl/threads.h"

namespace threadtest {
// A thread running the given body; Sync hands a call to the main thread,
// Posted posts one, Check and WaitPosted reach the thread's own Checkpoint
// and WaitForPosted.
// Wait for it before it is destroyed: the body is a member of the object.
class ClosureThread : public TThread {
public:
    explicit ClosureThread(std::function<void(ClosureThread &)> body)
        : TThread(true), FBody(std::move(body))
    {
    }
    template <class TProcedure>
    void Sync(const TProcedure &procedure) { Synchronize(procedure); }
    template <class TProcedure>
    void Posted(TProcedure &&procedure) { Post(std::forward<TProcedure>(procedure)); }
    bool Check(TEvent &gate) { return Checkpoint(gate); }
    void WaitPosted() { WaitForPosted(); }

protected:
    void Execute() override { FBody(*this); }

private:
    std::function<void(ClosureThread &)> FBody;
};

inline bool OnMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Runs the main thread's event loop until done() holds; false when it still
// does not after a minute (a hang guard, not a time limit on the code).
inline bool ServeUntil(const std::function<bool()> &done)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// Runs the main thread's event loop for a while.
inline void ServeFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    ServeUntil([end] { return std::chrono::steady_clock::now() >= end; });
}
} // namespace threadtest
