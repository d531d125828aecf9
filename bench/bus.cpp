// One message to ten listeners on the game's bus: the cost of a typical send (a joystick drag,
// a coin change) with the trace off, and with a trace sink that renders every argument.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/log/Trace.h"
#include "game/frame/Send.h"
#include "game/frame/Singleton.h"

namespace {

struct Counter {
    float sum = 0;
    void OnDrag(const BoxedArgs& objs) { sum += Unbox<fw::Vector2>(objs, 0).x; }
};

void SendToTen(benchmark::State& state, bool traced) {
    SingletonRegistry::DestroyAll();
    std::vector<Counter> listeners(10);
    for (Counter& c : listeners)
        Send::RegisterMsg(SendType::CtrlDrag, BroadcastCallBack(&c, &Counter::OnDrag));
    size_t traceBytes = 0;
    if (traced)
        fw::Trace::SetSink([&](const std::string&, const nlohmann::json& f) { traceBytes += f.size(); });
    const BoxedArgs objs{fw::Vector2(0.25f, 1.0f)};
    for (auto _ : state) {
        Send::SendMsg(SendType::CtrlDrag, objs);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners[9].sum);
    benchmark::DoNotOptimize(traceBytes);
    fw::Trace::SetSink(nullptr);
    SingletonRegistry::DestroyAll();
}

void BM_SendMsgToTenListeners(benchmark::State& state) {
    SendToTen(state, false);
}
void BM_SendMsgToTenListenersTraced(benchmark::State& state) {
    SendToTen(state, true);
}

// The argument array built at the call site, as the game's senders write it.
void BM_SendMsgToTenListenersBuildingArgs(benchmark::State& state) {
    SingletonRegistry::DestroyAll();
    std::vector<Counter> listeners(10);
    for (Counter& c : listeners)
        Send::RegisterMsg(SendType::CtrlDrag, BroadcastCallBack(&c, &Counter::OnDrag));
    float x = 0;
    for (auto _ : state) {
        Send::SendMsg(SendType::CtrlDrag, {fw::Vector2(x, 1.0f)});
        x += 0.001f;
    }
    benchmark::DoNotOptimize(listeners[9].sum);
    SingletonRegistry::DestroyAll();
}

}  // namespace

BENCHMARK(BM_SendMsgToTenListeners)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_SendMsgToTenListenersTraced)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_SendMsgToTenListenersBuildingArgs)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
