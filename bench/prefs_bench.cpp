// Cost of the preference store's committed write and cached read, on a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/player_prefs.h"

namespace {

// A fresh temporary folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cq-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            _folder = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!_folder.empty())
            std::filesystem::remove_all(_folder, ignored);
    }
    std::string StorePath() const { return (_folder / "prefs.db").string(); }

  private:
    std::filesystem::path _folder;
};

// A store opened in its own temporary folder.
class TempStore {
  public:
    TempStore() { prefs.Open(_folder.StorePath(), &_error); }
    bool Ready(benchmark::State& state) {
        if (prefs.IsOpen())
            return true;
        state.SkipWithError(_error.c_str());
        return false;
    }

  private:
    TempFolder _folder;  // outlives the store, which closes first

  public:
    engine::PlayerPrefs prefs;

  private:
    std::string _error;
};

// One committed write per iteration: a handful of keys overwritten with new values, as the
// game does with cash and mission progress.
void BM_PrefsSetInt(benchmark::State& state) {
    TempStore store;
    if (!store.Ready(state))
        return;
    const char* const keys[] = {"Cash", "ClassicMission", "MissionStars0", "TControls"};
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        if (!store.prefs.SetInt(keys[value & 3], value)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetInt)->UseRealTime();

// Cached read of one key among a few hundred.
void BM_PrefsGetInt(benchmark::State& state) {
    TempStore store;
    if (!store.Ready(state))
        return;
    for (int i = 0; i < 300; ++i)
        store.prefs.SetInt("MissionStars" + std::to_string(i), i);
    store.prefs.SetInt("Cash", 1250);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.prefs.GetInt("Cash"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt);

// Save on pause or quit after a burst of writes: the write-ahead log folded into the file.
void BM_PrefsSaveAfter100Writes(benchmark::State& state) {
    TempStore store;
    if (!store.Ready(state))
        return;
    std::int32_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i)
            store.prefs.SetInt("Key" + std::to_string(i), ++value);
        state.ResumeTiming();
        store.prefs.Save();
    }
}
BENCHMARK(BM_PrefsSaveAfter100Writes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a store of 1,000 entries: part of every start of the game.
void BM_PrefsOpen1k(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.StorePath();
    std::string error;
    {
        engine::PlayerPrefs prefs;
        if (!prefs.Open(path, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 1000; ++i)
            prefs.SetInt("Key" + std::to_string(i), i);
    }
    for (auto _ : state) {
        engine::PlayerPrefs prefs;
        if (!prefs.Open(path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(prefs.GetInt("Key999"));
    }
}
BENCHMARK(BM_PrefsOpen1k)->Unit(benchmark::kMicrosecond);

}  // namespace
