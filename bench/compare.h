// Timing our operation against the bare SQL for the same rows. Each run
// happens inside an outer transaction that is rolled back afterwards, so
// every iteration starts from the same data; the figures therefore leave
// out the final commit. A benchmark reports ours_ms, bare_ms and ratio.
#pragma once

#include "platform/db/database.h"
#include "shell/connections.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

namespace bench {

inline double timedAndRolledBack(const std::function<void()>& work)
{
    db::Database& main = shell::mainDb();
    db::Transaction outer(main);
    const auto t0 = std::chrono::steady_clock::now();
    {
        db::Transaction tx(main);
        work();
        tx.commit();
    }
    const auto t1 = std::chrono::steady_clock::now();
    outer.rollback();
    return std::chrono::duration<double>(t1 - t0).count();
}

// The figures every benchmark prints: mean times and their ratio.
inline void setRatioCounters(benchmark::State& state, double oursTotal, double bareTotal, int n)
{
    state.counters["ours_ms"] = oursTotal / n * 1000;
    state.counters["bare_ms"] = bareTotal / n * 1000;
    state.counters["ratio"] = oursTotal / bareTotal;
}

// Times our operation and the bare SQL alternately, each from the same data.
inline void compare(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& bare)
{
    double oursTotal = 0, bareTotal = 0;
    int n = 0;
    for (auto _ : state) {
        const double o = timedAndRolledBack(ours);
        bareTotal += timedAndRolledBack(bare);
        state.SetIterationTime(o);
        oursTotal += o;
        ++n;
    }
    setRatioCounters(state, oursTotal, bareTotal, n);
}

// One generated world at a time (World(size) builds an account set), made
// again when a benchmark asks for another size.
template <class World> World& worldOf(int size)
{
    static std::unique_ptr<World> w;
    static int made = 0;
    if (!w || made != size) {
        shell::closeDatabases();
        w.reset();
        w = std::make_unique<World>(size);
        made = size;
    }
    return *w;
}

// main() of a benchmark program: an offscreen application (the services
// expect one; nothing is drawn), then every benchmark asked for.
inline int runBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shell::closeDatabases();
    return 0;
}

} // namespace bench
