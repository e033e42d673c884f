// Round trip of a synchronous call from a worker thread into the main thread,
// served by the main thread's Qt event loop as in the program, against a
// plain mutex and condition-variable handoff to a partner thread measured in
// the same run.
//
// The benchmarks run on a worker thread (a TThread, like the search thread);
// the main thread runs the application's event loop, which serves the calls.
// "after idle" variants wait ~100 us before each call, so the serving side has
// gone back to sleep; only the call itself is timed. "after busy" variants keep
// the worker busy for the given microseconds between calls, as the search is
// while it examines a file, and "idle worker" ones let it sleep for the given
// milliseconds; both report the CPU the UI thread spends per second of wall
// time (ui_cpu, from its thread clock) and the whole process's CPU in cores
// (proc_cpu, from getrusage).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/rtl/threads.h"

namespace {
using Clock = std::chrono::steady_clock;

class BenchmarkThread : public TThread {
public:
    BenchmarkThread() : TThread(true) {}
    template <class TProcedure>
    void Call(const TProcedure &procedure) { Synchronize(procedure); }

protected:
    void Execute() override
    {
        benchmark::RunSpecifiedBenchmarks();
        Synchronize([] { QCoreApplication::quit(); });
    }
};

BenchmarkThread *Worker = nullptr;
clockid_t MainThreadClock;

double Seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The UI thread's and the process's CPU over a phase, per second of wall time.
class CpuMeter {
public:
    CpuMeter() : FWall(Seconds(CLOCK_MONOTONIC)), FUi(Seconds(MainThreadClock)), FProcess(ProcessCpuSeconds()) {}
    void Report(benchmark::State &state) const
    {
        const double wall = Seconds(CLOCK_MONOTONIC) - FWall;
        state.counters["ui_cpu%"] = 100 * (Seconds(MainThreadClock) - FUi) / wall;
        state.counters["proc_cpu"] = (ProcessCpuSeconds() - FProcess) / wall;
    }

private:
    double FWall, FUi, FProcess;
};

// Hands each call to a partner thread under one mutex and waits for it on a
// condition variable: the textbook handoff.
class PlainHandoff {
public:
    PlainHandoff() : FPartner([this] { Serve(); }) {}
    ~PlainHandoff()
    {
        {
            std::lock_guard lock(FLock);
            FQuit = true;
        }
        FRequested.notify_one();
        FPartner.join();
    }

    template <class TProcedure>
    void Call(const TProcedure &procedure)
    {
        std::unique_lock lock(FLock);
        FProcedure = &procedure;
        FInvoke = [](const void *p) { (*static_cast<const TProcedure *>(p))(); };
        FRequested.notify_one();
        FDone.wait(lock, [this] { return FProcedure == nullptr; });
    }

private:
    void Serve()
    {
        std::unique_lock lock(FLock);
        for (;;) {
            FRequested.wait(lock, [this] { return FQuit || FProcedure; });
            if (FQuit)
                return;
            FInvoke(FProcedure);
            FProcedure = nullptr;
            FDone.notify_one();
        }
    }

    std::mutex FLock;
    std::condition_variable FRequested;
    std::condition_variable FDone;
    const void *FProcedure = nullptr;
    void (*FInvoke)(const void *) = nullptr;
    bool FQuit = false;
    std::thread FPartner;
};

void WaitBusy(std::chrono::microseconds duration)
{
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
    }
}

template <class TCaller>
void BackToBack(benchmark::State &state, TCaller &caller)
{
    long calls = 0;
    for (auto _ : state)
        caller.Call([&calls] { ++calls; });
    benchmark::DoNotOptimize(calls);
}

template <class TCaller>
void AfterIdle(benchmark::State &state, TCaller &caller)
{
    long calls = 0;
    for (auto _ : state) {
        WaitBusy(std::chrono::microseconds(100));
        const auto start = Clock::now();
        caller.Call([&calls] { ++calls; });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    benchmark::DoNotOptimize(calls);
}

// Calls with the worker busy between them; only the calls are timed.
void BM_SynchronizeAfterBusy(benchmark::State &state)
{
    const auto busy = std::chrono::microseconds(state.range(0));
    long calls = 0;
    const CpuMeter meter;
    for (auto _ : state) {
        WaitBusy(busy);
        const auto start = Clock::now();
        Worker->Call([&calls] { ++calls; });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    meter.Report(state);
    benchmark::DoNotOptimize(calls);
}

// A worker that sleeps between calls: the UI thread must not keep spinning.
void BM_SynchronizeIdleWorker(benchmark::State &state)
{
    const auto idle = std::chrono::milliseconds(state.range(0));
    long calls = 0;
    const CpuMeter meter;
    for (auto _ : state) {
        std::this_thread::sleep_for(idle);
        Worker->Call([&calls] { ++calls; });
    }
    meter.Report(state);
    benchmark::DoNotOptimize(calls);
}

void BM_Synchronize(benchmark::State &state) { BackToBack(state, *Worker); }

void BM_MutexCondvarHandoff(benchmark::State &state)
{
    PlainHandoff handoff;
    BackToBack(state, handoff);
}

void BM_SynchronizeAfterIdle(benchmark::State &state) { AfterIdle(state, *Worker); }

void BM_MutexCondvarHandoffAfterIdle(benchmark::State &state)
{
    PlainHandoff handoff;
    AfterIdle(state, handoff);
}
} // namespace

BENCHMARK(BM_Synchronize)->UseRealTime();
BENCHMARK(BM_MutexCondvarHandoff)->UseRealTime();
BENCHMARK(BM_SynchronizeAfterIdle)->UseManualTime();
BENCHMARK(BM_MutexCondvarHandoffAfterIdle)->UseManualTime();
BENCHMARK(BM_SynchronizeAfterBusy)->UseManualTime()->Arg(10)->Arg(30)->Arg(60)->Arg(90)->Arg(150)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SynchronizeIdleWorker)->Arg(1)->Arg(5)->Arg(50)->Iterations(40)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication app(argc, argv);
    pthread_getcpuclockid(pthread_self(), &MainThreadClock);
    BenchmarkThread worker;
    Worker = &worker;
    worker.Start();
    app.exec(); // serves the calls until the worker's last one quits it
    worker.WaitFor();
    benchmark::Shutdown();
    return 0;
}
