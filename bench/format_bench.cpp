// Formatting of stored keys happens on menus and result screens; keep it cheap.
#include <benchmark/benchmark.h>

#include "engine/core/format.h"

static void BM_FormatKey(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Format("UIItem_Purchased_{0}_{1}", "Skins", 3));
    }
}
BENCHMARK(BM_FormatKey);
