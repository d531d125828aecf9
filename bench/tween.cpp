// Cost of one frame of the tween manager with 1,000 running tweens (engine frame included, empty
// of anything else). Run with --benchmark_repetitions for medians; the defaults below do that.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kLong = 1e7f;  // seconds: no tween ends while the benchmark runs

// Local-position tweens of 1,000 scene objects (the common case: scripted moves, pops).
void BM_FrameWith1000TransformTweens(benchmark::State& state) {
    fw::Engine engine;
    auto& tweens = engine.Service<fw::TweenManager>();
    for (int i = 0; i < kTweens; ++i) {
        fw::SceneObject* o = engine.scene().CreateObject("o");
        tweens.MoveLocal(o->transform(), {static_cast<float>(i), 1, 2}, kLong).SetEase(fw::Ease::Linear);
    }
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.counters["tweens"] = tweens.activeTweenCount();
}
BENCHMARK(BM_FrameWith1000TransformTweens)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Float tweens through a setter with an update callback (fills, alphas, count-ups).
void BM_FrameWith1000ValueTweens(benchmark::State& state) {
    fw::Engine engine;
    auto& tweens = engine.Service<fw::TweenManager>();
    std::vector<float> values(kTweens);
    int updates = 0;
    for (int i = 0; i < kTweens; ++i)
        tweens.Value(0, 100, kLong, [&values, i](float v) { values[i] = v; }).OnUpdate([&updates] {
            ++updates;
        });
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = tweens.activeTweenCount();
}
BENCHMARK(BM_FrameWith1000ValueTweens)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
