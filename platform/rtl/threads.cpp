#include "platform/rtl/threads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <array>
#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "platform/rtl/exceptions.h"

// Nobody spins. A worker that waits for its synchronous call, or for room
// among its posted calls, sleeps on a condition variable; the main thread
// serves calls from its event loop, at most once a frame for posted calls
// unless a worker waits for room among them, and sleeps in the event loop
// when there is nothing to do. Whoever makes a change that a sleeper waits
// for writes it, then looks at the sleeper count or the serving flag, and
// the sleeper counts itself before it looks at the change, all in
// sequentially consistent order, so one of the two always sees the other
// and no wake-up is lost.

namespace {
using Clock = std::chrono::steady_clock;

// The main thread takes posted calls once a frame, for at most a slice of
// it, so that painting and input never wait longer.
constexpr auto FrameInterval = std::chrono::milliseconds(16);
constexpr auto ServeSlice = std::chrono::milliseconds(14);

const std::thread::id MainThreadId = std::this_thread::get_id();

bool OnMainThread() { return std::this_thread::get_id() == MainThreadId; }

// The thread object whose Execute runs on this thread, if any.
thread_local TThread *RunningThread = nullptr;

// Where threads sleep until a change. Wakers pay for the lock only when
// somebody sleeps.
class WakeChannel {
public:
    template <class Ready, class BeforeSleeping>
    void Wait(Ready ready, BeforeSleeping beforeSleeping)
    {
        if (ready())
            return;
        beforeSleeping();
        std::unique_lock lock(FLock);
        FSleepers.fetch_add(1);
        while (!ready())
            FWoken.wait(lock);
        FSleepers.fetch_sub(1);
    }

    // Call after the change that makes a sleeper ready.
    void WakeAll()
    {
        if (FSleepers.load() == 0)
            return;
        { std::lock_guard lock(FLock); }
        FWoken.notify_all();
    }

private:
    std::mutex FLock;
    std::condition_variable FWoken;
    std::atomic<int> FSleepers{0};
};

// One queued call; it lives on the stack of the worker that waits for it.
struct alignas(64) SyncCall {
    SyncCall(void (*invoke)(const void *), const void *procedure) : invoke(invoke), procedure(procedure) {}
    void (*const invoke)(const void *);
    const void *const procedure;
    std::exception_ptr error;
    std::atomic<bool> done{false};
    SyncCall *next = nullptr;
};

// Calls wait in one slot, which a worker fills with a single atomic step and
// the main thread empties with another, so that a round trip moves as few
// cache lines between the two cores as it can; while the slot is taken,
// further workers' calls wait in a locked list behind it.
class SyncQueue {
public:
    void Push(SyncCall &call)
    {
        SyncCall *none = nullptr;
        if (FSlot.compare_exchange_strong(none, &call))
            return;
        std::lock_guard lock(FLock);
        (FTail ? FTail->next : FHead) = &call;
        FTail = &call;
        FCount.fetch_add(1);
    }

    SyncCall *Pop()
    {
        if (FSlot.load() != nullptr)
            return FSlot.exchange(nullptr);
        if (FCount.load() == 0)
            return nullptr;
        std::lock_guard lock(FLock);
        SyncCall *call = FHead;
        if (call) {
            FHead = call->next;
            if (!FHead)
                FTail = nullptr;
            FCount.fetch_sub(1);
        }
        return call;
    }

    // Every call queued now, oldest first, linked through next; calls
    // queued from here on wait for the next take.
    SyncCall *TakeAll()
    {
        SyncCall *first = FSlot.exchange(nullptr);
        if (FCount.load() == 0)
            return first;
        std::lock_guard lock(FLock);
        SyncCall *rest = FHead;
        FHead = FTail = nullptr;
        FCount.store(0);
        if (!first)
            return rest;
        first->next = rest;
        return first;
    }

    bool Empty() const { return FSlot.load() == nullptr && FCount.load() == 0; }

private:
    alignas(64) std::atomic<SyncCall *> FSlot{nullptr};
    alignas(64) std::atomic<int> FCount{0};
    std::mutex FLock;
    SyncCall *FHead = nullptr;
    SyncCall *FTail = nullptr;
};

// These are never destroyed: a thread still ending, or parked in a call, at
// process exit may use them while the exit runs the destructors.
SyncQueue &Queue = *new SyncQueue;
// Workers waiting for their call to be done.
WakeChannel &CallsDone = *new WakeChannel;
// The main thread waiting in WaitFor for a call or a thread's end, and other
// threads waiting for a thread's end.
WakeChannel &CallQueuedOrThreadEnded = *new WakeChannel;
// True while the main thread is in a loop that looks at the queue again
// without being woken through the event loop (also while it runs a call).
alignas(64) std::atomic<bool> MainThreadPolling{false};
// True while an event (or the frame's timer) that will serve the queue is on
// its way; the same for an event that serves a waiting worker at once.
alignas(64) std::atomic<bool> ServeEventPosted{false};
alignas(64) std::atomic<bool> AtOnceServeEventPosted{false};
// When the main thread last began to serve; only the main thread uses it.
Clock::time_point LastServe;
void ServeFromEventLoop();
void ServeNow();

void PostEvent(std::atomic<bool> &posted, void (*serve)())
{
    if (posted.exchange(true))
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        posted.store(false);
        return;
    }
    QMetaObject::invokeMethod(app, serve, Qt::QueuedConnection);
}

void ServeWaitingWorker()
{
    AtOnceServeEventPosted.store(false);
    ServeNow();
}

void PostServeEvent() { PostEvent(ServeEventPosted, &ServeFromEventLoop); }
// For a worker that waits for its synchronous call, or for room among its
// posted calls: a full ring would otherwise hold it until the next frame.
void ServeAtOnce() { PostEvent(AtOnceServeEventPosted, &ServeWaitingWorker); }

// Rings of threads that post calls; the main thread serves them.
std::mutex &RingsLock = *new std::mutex;
std::vector<threads_detail::TPostRing *> &Rings = *new std::vector<threads_detail::TPostRing *>;
// Rings whose oldest call waits at a reset gate.
alignas(64) std::atomic<int> HeldRings{0};

void NotifyMainThread()
{
    if (!MainThreadPolling.load())
        PostServeEvent();
    CallQueuedOrThreadEnded.WakeAll();
}
} // namespace

namespace threads_detail {
// A thread's posted calls in order: the thread fills slots and moves the
// tail, the main thread runs them and moves the head. A checkpoint travels
// with the call after it. Once the main thread has stored the head that
// empties the ring and cleared FServing, it touches the ring no more, so the
// thread may free it as soon as it sees both. The thread destroys a call
// when it takes its slot again: freeing what the thread allocated on the
// main thread would make the two contend for the allocator.
class TPostRing {
public:
    explicit TPostRing(TThread &owner) : FOwner(owner) {}
    ~TPostRing()
    {
        for (uint64 index = FNext > Capacity ? FNext - Capacity : 0; index < FNext; ++index)
            DestroyCall(FSlots[index % Capacity]);
    }

    // The posting thread's side. Slots are handed over in runs, at each
    // checkpoint, before every wait and every PublishRun calls, so that the
    // tail's cache line, which the main thread watches, moves seldom.
    TPostedCall &Begin()
    {
        if (FHasError.load(std::memory_order_acquire))
            RaiseError();
        if (FNext - FHeadSeen >= Capacity) {
            FHeadSeen = FHead.load(std::memory_order_acquire);
            if (FNext - FHeadSeen >= Capacity) {
                Publish();
                // Half the ring at once, so that the two threads do not
                // take turns at every slot.
                CallsDone.Wait([this] { return FNext - FHead.load() <= Capacity / 2; }, ServeAtOnce);
                FHeadSeen = FHead.load(std::memory_order_acquire);
            }
        }
        TPostedCall &slot = FSlots[FNext % Capacity];
        if (FNext >= Capacity)
            DestroyCall(slot);
        slot.Gate = std::exchange(FPendingGate, nullptr);
        return slot;
    }
    void End()
    {
        if (++FNext - FTail.load(std::memory_order_relaxed) >= PublishRun)
            Publish();
    }
    void Publish()
    {
        if (FTail.load(std::memory_order_relaxed) == FNext)
            return;
        FTail.store(FNext);
        NotifyMainThread();
    }
    // Hands over what was posted before it; the checkpoint goes with the
    // next call. One that no call follows holds nothing back.
    void MarkCheckpoint(TEvent &gate)
    {
        Publish();
        FPendingGate = &gate;
    }
    bool Drained() const { return FHead.load() == FTail.load() && !FServing.load(); }
    void WaitUntilDrained()
    {
        FPendingGate = nullptr;
        Publish();
        CallsDone.Wait([this] { return Drained(); }, PostServeEvent);
    }
    // Raises the exception a posted call raised, if any, once.
    void RaiseError()
    {
        if (!FHasError.load(std::memory_order_acquire))
            return;
        std::exception_ptr error = std::exchange(FError, nullptr);
        FHasError.store(false);
        TPostedCall &slot = Begin(); // the calls posted from here on run again
        slot.Invoke = nullptr;
        slot.Destroy = nullptr;
        End();
        std::rethrow_exception(error);
    }

    // The main thread's side.
    bool Ready() const
    {
        const uint64 head = FHead.load(std::memory_order_relaxed);
        if (FServing.load(std::memory_order_relaxed) || head == FTail.load())
            return false;
        return !FHolding || FSlots[head % Capacity].Gate->Signaled();
    }
    void BeginServing() { FServing.store(true); }
    // Serves the calls posted so far, up to a gate that holds them (in one
    // step, only up to the next checkpoint after a call); true when it took
    // any.
    bool Serve(bool oneStep)
    {
        uint64 head = FHead.load(std::memory_order_relaxed);
        const uint64 tail = FTail.load(std::memory_order_acquire);
        const uint64 first = head;
        bool ranCall = false;
        // The head moves in runs, so that a thread watching it for room is
        // not sent its line for every call.
        for (; head != tail; ++head) {
            if ((head - first) % HeadRun == 0)
                FHead.store(head, std::memory_order_release);
            TPostedCall &slot = FSlots[head % Capacity];
            if (slot.Gate && ((oneStep && ranCall) || !PassCheckpoint(*slot.Gate)))
                break;
            if (!slot.Invoke) {
                FDroppingForError = false;
                continue;
            }
            ranCall = true;
            if (FDropping || FDroppingForError)
                continue;
            try {
                slot.Invoke(slot.Storage);
            } catch (...) {
                FError = std::current_exception();
                FDroppingForError = true;
                FHasError.store(true, std::memory_order_release);
            }
        }
        FHead.store(head); // before a sleeper is looked for: see WakeChannel
        return head != first;
    }
    void EndServing() { FServing.store(false); } // the last access to the ring

private:
    static constexpr uint64 Capacity = 16384;
    static constexpr uint64 PublishRun = 32;
    static constexpr uint64 HeadRun = 16;

    static void DestroyCall(TPostedCall &slot)
    {
        if (slot.Destroy)
            slot.Destroy(slot.Storage);
    }

    // Whether the calls after a checkpoint may run now, as a thread that
    // waited for each call would have found at its test.
    bool PassCheckpoint(TEvent &gate)
    {
        if (FDropping || FDroppingForError)
            return true;
        // Termination counts only before the wait: a walk released from its
        // gate by a stop still takes its next step.
        if (!FHolding && FOwner.FStopRequested.load()) {
            FDropping = true;
            return true;
        }
        if (!FHolding) {
            if (gate.Signaled())
                return true;
            FHolding = true;
            HeldRings.fetch_add(1); // before the second look: a SetEvent now sees it
        }
        if (!gate.Signaled())
            return false;
        FHolding = false;
        HeldRings.fetch_sub(1);
        return true;
    }

    TThread &FOwner;
    const std::unique_ptr<TPostedCall[]> FSlots{new TPostedCall[Capacity]()};
    // The posting thread's.
    alignas(64) std::atomic<uint64> FTail{0}; // what the main thread may take
    uint64 FNext = 0;                         // the next slot to fill
    uint64 FHeadSeen = 0;
    TEvent *FPendingGate = nullptr; // the checkpoint passed since the last call
    std::exception_ptr FError;      // handed over through FHasError
    // The main thread's.
    alignas(64) std::atomic<uint64> FHead{0};
    std::atomic<bool> FServing{false};
    bool FDropping = false;         // stopped from outside before a checkpoint
    bool FDroppingForError = false; // a call raised; until the thread saw it
    bool FHolding = false;          // the oldest slot is a checkpoint at a reset gate
    alignas(64) std::atomic<bool> FHasError{false};
};
} // namespace threads_detail

namespace {
using threads_detail::TPostRing;

// Serves every ring that has calls to run now, up to what was posted when
// it got there (or one step of each); true when it took any.
bool ServePosted(bool oneStep = false)
{
    // A call may run a nested event loop that serves again: each turn keeps
    // its own rings, and a ring being served is not Ready.
    std::array<TPostRing *, 8> serving;
    std::size_t count = 0;
    {
        std::lock_guard lock(RingsLock);
        for (TPostRing *ring : Rings)
            if (count < serving.size() && ring->Ready()) {
                ring->BeginServing();
                serving[count++] = ring;
            }
    }
    bool ran = false;
    for (std::size_t i = 0; i < count; ++i) {
        ran = serving[i]->Serve(oneStep) || ran;
        serving[i]->EndServing();
    }
    if (ran)
        CallsDone.WakeAll();
    return ran;
}

bool PostedReady()
{
    std::lock_guard lock(RingsLock);
    for (const TPostRing *ring : Rings)
        if (ring->Ready())
            return true;
    return false;
}

// Calls the main thread can run now.
bool WorkReady() { return !Queue.Empty() || PostedReady(); }

// Marks the main thread as polling the queue for its lifetime. When polling
// ends while calls wait, an event is posted so they are not left behind.
class PollingScope {
public:
    PollingScope() : FWasPolling(MainThreadPolling.exchange(true)) {}
    ~PollingScope()
    {
        MainThreadPolling.store(FWasPolling);
        if (!FWasPolling && WorkReady())
            PostServeEvent();
    }
    PollingScope(const PollingScope &) = delete;
    PollingScope &operator=(const PollingScope &) = delete;

private:
    bool FWasPolling;
};

void RunCall(SyncCall *call)
{
    try {
        call->invoke(call->procedure);
    } catch (...) {
        call->error = std::current_exception();
    }
    call->done.store(true); // the worker may return at once: no access after this
    CallsDone.WakeAll();
}

// Runs the oldest queued call on the main thread; false when none is queued.
bool RunQueuedCall()
{
    SyncCall *call = Queue.Pop();
    if (!call)
        return false;
    RunCall(call);
    return true;
}

// Posted calls wait for the next frame; a worker that waits is served at
// once (see ServeAtOnce).
void ServeFromEventLoop()
{
    const auto since = Clock::now() - LastServe;
    if (!Queue.Empty() || since >= FrameInterval) {
        ServeNow();
        return;
    }
    static QTimer *const frame = [] {
        auto *timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, &ServeNow);
        return timer;
    }();
    // The serve event stays counted as on its way until the timer serves.
    frame->start(int(std::chrono::ceil<std::chrono::milliseconds>(FrameInterval - since).count()));
}

// Serves what is ready for at most a slice; what comes meanwhile, or is left,
// makes a new serve event, which waits for the next frame.
void ServeNow()
{
    ServeEventPosted.store(false);
    PollingScope polling;
    LastServe = Clock::now();
    const auto sliceEnd = LastServe + ServeSlice;
    while (Clock::now() < sliceEnd && (RunQueuedCall() || ServePosted())) {
    }
}
} // namespace

TThread::TThread(bool CreateSuspended)
{
    if (!CreateSuspended)
        throw EThread("A thread must be created suspended and started with Start");
}

TThread::~TThread()
{
    if (FStarted && !Finished()) {
        Terminate();
        WaitFor();
    }
}

void TThread::Start()
{
    if (FStarted)
        throw EThread("Cannot call Start on a running or finished thread");
    FStarted = true;
    try {
        std::thread(&TThread::Run, this).detach();
    } catch (const std::system_error &error) {
        FStarted = false;
        throw EThread(String("Thread creation error: ") + error.what());
    }
}

void TThread::Run()
{
    RunningThread = this;
    try {
        Execute();
        WaitForPosted();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    if (FPostRing) {
        // Calls posted before an exception escaped still run.
        FPostRing->WaitUntilDrained();
        std::lock_guard lock(RingsLock);
        std::erase(Rings, FPostRing.get());
    }
    FPostRing.reset();
    const bool freeSelf = FreeOnTerminate();
    FFinished.store(true); // the owner may free the object from here on
    if (freeSelf)
        delete this;
    CallQueuedOrThreadEnded.WakeAll();
}

void TThread::Terminate()
{
    if (RunningThread != this)
        FStopRequested.store(true);
    FTerminated.store(true);
    TerminatedSet();
}

TPostRing &TThread::PostRing()
{
    if (!FPostRing) {
        FPostRing = std::make_unique<TPostRing>(*this);
        std::lock_guard lock(RingsLock);
        Rings.push_back(FPostRing.get());
    }
    return *FPostRing;
}

threads_detail::TPostedCall &TThread::BeginPost() { return PostRing().Begin(); }

void TThread::EndPost() { FPostRing->End(); }

bool TThread::Checkpoint(TEvent &Gate)
{
    if (Terminated())
        return false;
    if (!Gate.Signaled())
        Gate.WaitFor(INFINITE);
    PostRing().MarkCheckpoint(Gate);
    return true;
}

void TThread::WaitForPosted()
{
    if (!FPostRing)
        return;
    FPostRing->WaitUntilDrained();
    FPostRing->RaiseError();
}

uint32 TThread::WaitFor()
{
    if (!FStarted)
        throw EThread("Cannot wait for a thread that was never started");
    if (FreeOnTerminate())
        throw EThread("Cannot wait for a thread that frees itself");
    if (RunningThread == this)
        throw EThread("A thread cannot wait for itself");
    if (OnMainThread()) {
        PollingScope polling;
        while (!Finished()) {
            if (!RunQueuedCall() && !ServePosted())
                CallQueuedOrThreadEnded.Wait([this] { return Finished() || WorkReady(); }, [] {});
        }
    } else {
        CallQueuedOrThreadEnded.Wait([this] { return Finished(); }, [] {});
    }
    return 0;
}

void TThread::RunOnMainThread(TInvoker invoke, const void *procedure)
{
    if (OnMainThread()) {
        invoke(procedure);
        return;
    }
    // Posted calls come first.
    if (RunningThread)
        RunningThread->WaitForPosted();
    SyncCall call{invoke, procedure};
    Queue.Push(call);
    if (!MainThreadPolling.load())
        ServeAtOnce();
    CallQueuedOrThreadEnded.WakeAll();
    // A call still waiting may be stuck behind a call that runs a nested
    // event loop, which only events reach.
    CallsDone.Wait([&call] { return call.done.load(); }, ServeAtOnce);
    if (call.error)
        std::rethrow_exception(call.error);
}

bool CheckSynchronize()
{
    if (!OnMainThread())
        throw EThread("CheckSynchronize called on a thread that is not the main thread");
    SyncCall *call = Queue.TakeAll();
    bool ran = call != nullptr;
    while (call) {
        SyncCall *next = call->next; // read first: the call's worker may return once it is done
        RunCall(call);
        call = next;
    }
    return ServePosted(true) || ran;
}

TEvent::TEvent(bool InitialState) : FSignaled(InitialState) {}

// Waiters are woken under the lock, so a waiter that returns may free the
// event at once: the setter no longer touches it.
void TEvent::SetEvent()
{
    {
        std::lock_guard lock(FLock);
        FSignaled.store(true);
        FChanged.notify_all();
    }
    // Posted calls held at this gate may go on.
    if (HeldRings.load() > 0) {
        PostServeEvent();
        CallQueuedOrThreadEnded.WakeAll();
    }
}

void TEvent::ResetEvent()
{
    std::lock_guard lock(FLock);
    FSignaled.store(false);
}

bool TEvent::Signaled() { return FSignaled.load(); }

TWaitResult TEvent::WaitFor(uint32 Timeout)
{
    std::unique_lock lock(FLock);
    const auto signaled = [this] { return FSignaled.load(); };
    if (Timeout == INFINITE) {
        FChanged.wait(lock, signaled);
        return wrSignaled;
    }
    return FChanged.wait_for(lock, std::chrono::milliseconds(Timeout), signaled) ? wrSignaled : wrTimeout;
}
