// Settings store: one write and one read, on a file in a temp folder and in memory. A write is
// a committed SQLite transaction (write-ahead log, no sync per commit); a read is served from the
// store's in-memory copy.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/SqlitePrefs.h"

namespace {

class TempStore {
  public:
    explicit TempStore(bool onFile) {
        if (!onFile) {
            prefs = fw::SqlitePrefs::InMemory();
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "fwbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        prefs = fw::SqlitePrefs::Open(dir_ + "/save.db");
    }
    ~TempStore() {
        prefs.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    std::unique_ptr<fw::SqlitePrefs> prefs;

  private:
    std::string dir_;
};

void FillLikeAGame(fw::Prefs& p) {
    // About as many keys as a save holds after a while of play.
    for (int i = 1; i <= 40; ++i) p.SetInt("UnLockItemId" + std::to_string(i), i % 2);
    p.SetInt("Gold", 1234);
    p.SetString("LastSignedTime", "2024-01-31");
}

void BM_PrefsSetInt(benchmark::State& state) {
    TempStore s(state.range(0) != 0);
    FillLikeAGame(*s.prefs);
    int v = 0;
    const std::string key = "Gold";
    for (auto _ : state) s.prefs->SetInt(key, ++v);
    state.SetLabel(state.range(0) ? "file" : "memory");
}

void BM_PrefsGetInt(benchmark::State& state) {
    TempStore s(state.range(0) != 0);
    FillLikeAGame(*s.prefs);
    const std::string key = "Gold";
    for (auto _ : state) benchmark::DoNotOptimize(s.prefs->GetInt(key, 0));
    state.SetLabel(state.range(0) ? "file" : "memory");
}

void BM_PrefsSetString(benchmark::State& state) {
    TempStore s(state.range(0) != 0);
    FillLikeAGame(*s.prefs);
    const std::string key = "LastSignedTime";
    std::string value = "{\"target\":[1,2,3,4,5,6,7,8]}";
    int v = 0;
    for (auto _ : state) {
        value[11] = static_cast<char>('0' + (++v % 10));
        s.prefs->SetString(key, value);
    }
    state.SetLabel(state.range(0) ? "file" : "memory");
}

}  // namespace

BENCHMARK(BM_PrefsSetInt)->Arg(1)->Arg(0);
BENCHMARK(BM_PrefsGetInt)->Arg(1)->Arg(0);
BENCHMARK(BM_PrefsSetString)->Arg(1)->Arg(0);

BENCHMARK_MAIN();
