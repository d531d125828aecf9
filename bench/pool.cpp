// Instantiating a 200-object prefab: straight through the resource store, through the object
// pool on first use (template read and parsed, then built), and through the pool on reuse (an
// idle object handed out again). Run with --benchmark_repetitions=N for medians.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Singleton.h"

namespace {

// Size of the benchmark tree. MakeTree aborts if its own count differs, so the "objects" counter
// below can't drift from what is really built.
constexpr int kObjects = 200;

// A level-like tree: a root, 9 groups of 21 leaves and one extra leaf, each with a pose.
nlohmann::json MakeTree() {
    nlohmann::json root = {{"name", "Big"}, {"tag", "Level"}, {"children", nlohmann::json::array()}};
    int made = 1;
    for (int g = 0; g < 9; ++g) {
        nlohmann::json group = {{"name", "Group" + std::to_string(g)},
                                {"position", {g * 2.0, 0.0, 0.0}},
                                {"children", nlohmann::json::array()}};
        // Counts the group itself. The inner loop's ++made counts its 21 leaves, so each pass of
        // the outer loop adds 22.
        ++made;
        for (int i = 0; i < 21; ++i, ++made)
            group["children"].push_back({{"name", "Leaf" + std::to_string(i)},
                                         {"position", {0.0, 0.5, i * 1.0}},
                                         {"rotation", {0.0, i * 15.0, 0.0}},
                                         {"scale", {1.0, 1.0, 1.0}}});
        root["children"].push_back(group);
    }
    root["children"].push_back({{"name", "Extra"}});
    ++made;
    // 1 root + 9 * (1 + 21) + 1 extra = 200. A change to either loop bound must be matched in
    // kObjects.
    if (made != kObjects) std::abort();
    return root;
}

// One content folder with the prefab at Prefab/Bench/Big for the whole program.
const std::string& ContentRoot() {
    // The lambda runs on the first call only, and later calls return the same path. The process id
    // in the name keeps runs side by side out of each other's folder.
    static const std::string root = [] {
        auto dir =
            std::filesystem::temp_directory_path() / ("flatwalk_bench_pool_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Prefab" / "Bench");
        // The temporary stream closes at the end of this statement, so the prefab is complete on
        // disk before any engine looks for it.
        std::ofstream(dir / "Prefab" / "Bench" / "Big.json") << MakeTree().dump();
        return dir.string();
    }();
    return root;
}

// An engine and pool set up afresh for each call of a benchmark function. The engine member is
// built before the constructor body, so it exists when the pool's Init runs.
struct BenchWorld {
    BenchWorld() : engine(ContentRoot()) {
        fw::Log::SetConsoleEnabled(false);
        ObjectPool::Instance().Init();
    }
    // The destructor body runs before the members are destroyed, so the singletons go while the
    // engine is still alive.
    ~BenchWorld() { SingletonRegistry::DestroyAll(); }
    void Destroy(fw::SceneObject* o) {
        engine.scene().Destroy(o);
        // No benchmark here runs an engine frame, so the flush is called by hand.
        engine.scene().FlushDestroyed();
    }
    fw::Engine engine;
};

void BM_ResourcesInstantiate(benchmark::State& state) {
    BenchWorld w;
    // Loaded outside the loop, so the timing covers building objects from a ready prefab and no
    // file reading.
    auto prefab = w.engine.resources().LoadPrefab("Prefab/Bench/Big");
    if (!prefab) {
        state.SkipWithError("prefab missing");
        return;
    }
    for (auto _ : state) {
        fw::SceneObject* o = w.engine.resources().Instantiate(prefab.get(), w.engine.scene(), nullptr);
        benchmark::DoNotOptimize(o);
        // Destroying the 200 objects is kept out of the timing, and it keeps the scene from
        // growing with the iteration count.
        state.PauseTiming();
        w.Destroy(o);
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
}

void BM_PoolFirstUse(benchmark::State& state) {
    BenchWorld w;
    ObjectPool& pool = ObjectPool::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Both the pool's dictionary and the resource cache are emptied, since a template left in
        // either could spare the next Get the read and parse being measured.
        pool.GODic.clear();
        w.engine.resources().ClearCache();
        state.ResumeTiming();
        fw::SceneObject* o = pool.Get("Bench", "Big", false);
        benchmark::DoNotOptimize(o);
        state.PauseTiming();
        if (!o) {
            state.SkipWithError("pool gave no object");
            // SkipWithError only marks the run as failed, so the loop has to be left explicitly.
            break;
        }
        w.Destroy(o);
        state.ResumeTiming();
    }
}

// The first Get pays for loading and building before the loop starts. Each iteration then times a
// Recycle and Get pair, which leaves one object out again for the next round.
void BM_PoolReuse(benchmark::State& state) {
    BenchWorld w;
    ObjectPool& pool = ObjectPool::Instance();
    fw::SceneObject* o = pool.Get("Bench", "Big", false);
    if (!o) {
        state.SkipWithError("pool gave no object");
        return;
    }
    for (auto _ : state) {
        pool.Recycle(o, false);
        o = pool.Get("Bench", "Big", true);
        benchmark::DoNotOptimize(o);
    }
}

}  // namespace

BENCHMARK(BM_ResourcesInstantiate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolFirstUse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolReuse)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Leaves before ContentRoot is first called, so a mistyped flag creates no folder.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Must follow the last benchmark, as each one reads the prefab from here. If a filter selected
    // none, this call creates the folder and then removes it.
    std::filesystem::remove_all(ContentRoot());
    return 0;
}
