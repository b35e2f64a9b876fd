// One frame of the garage's showroom at a phone's 1080 x 2340 pixels, drawn by the software
// GL (Mesa llvmpipe through SDL's offscreen driver): the turntable turning the third truck
// under the showroom's lights, with the garage's interface (arrows, exit) as the menu opens
// it for a returning player. The engine's frame and the render into the window's
// framebuffer, waited for with glFinish so the rasteriser's work is inside the measurement.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/offscreen_window.h"
#include "bench/shipped_run.h"
#include "engine/core/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl.h"
#include "engine/render/render_module.h"
#include "game/economy/garage_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// The median frame (the goal is a median under 16.7 ms), its 95th percentile and all
// threads' processor time per frame.
static void BM_RenderGarage(benchmark::State& state) {
    std::string error;
    auto window = benchrun::OpenPortraitWindow(&error);
    if (window == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        benchrun::ShippedRun shipped(/*quiet=*/true);
        if (!shipped.problem.empty()) {
            state.SkipWithError(shipped.problem.c_str());
            return;
        }
        engine::Engine& run = *shipped.e;
        shipped.prefs.SetInt("CurrentClassicMissionNo", 4);
        shipped.prefs.SetInt("UnlockedTrucks", 2);
        run.input.screenSize = glm::vec2(window->DrawableSize());
        engine::RenderModule& render = run.GetOrAddModule<engine::RenderModule>();
        if (!render.StartRenderer({}, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        render.SetDrawEveryFrame(true);
        if (!run.scenes.LoadScene("garage")) {
            state.SkipWithError("the garage scene does not load");
            return;
        }
        run.Frame(engine::Engine::kHeadlessFrameTime);  // the scene is loaded in a frame
        game::GarageController* garage = game::GarageController::Instance.Get();
        if (garage == nullptr) {
            state.SkipWithError("the garage scene holds no GarageController");
            return;
        }
        garage->Init();
        // Shaders, meshes, glyphs, icons and the shadow map are made in the first frames.
        for (int i = 0; i < 10; ++i) {
            run.Frame(engine::Engine::kHeadlessFrameTime);
            window->Present();
        }
        glFinish();
        std::vector<double> frames;
        frames.reserve(4096);
        const double cpuBefore = ProcessCpuMilliseconds();
        for (auto _ : state) {
            Clock::time_point start = Clock::now();
            run.Frame(engine::Engine::kHeadlessFrameTime);
            window->Present();
            glFinish();
            if (frames.size() < frames.capacity())
                frames.push_back(Milliseconds(start, Clock::now()));
        }
        const double cpu = ProcessCpuMilliseconds() - cpuBefore;
        const engine::RenderStats& stats = render.LastStats();
        state.counters["cpu_ms_per_frame"] = cpu / static_cast<double>(state.iterations());
        state.counters["median_ms"] = Median(frames);
        std::sort(frames.begin(), frames.end());
        state.counters["p95_ms"] = frames.empty() ? 0 : frames[frames.size() * 95 / 100];
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["meshes"] = stats.meshesDrawn;
        state.counters["triangles"] = stats.triangles;
        if (const char* picture = std::getenv("CQ_BENCH_PICTURE"))
            render.SaveScreenshot(picture, 1, nullptr);
        run.scenes.UnloadAll();
        render.StopRenderer();
    }
}
BENCHMARK(BM_RenderGarage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
