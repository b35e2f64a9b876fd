// One frame of the showcase scene at a phone's 1080 x 2340 pixels, drawn by the software
// GL (Mesa llvmpipe through SDL's offscreen driver): the engine's frame (input, physics,
// updates, tweens, cameras, UI layout) and the render into the window's framebuffer, waited
// for with glFinish so the rasteriser's work is inside the measurement.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/offscreen_window.h"
#include "engine/core/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl.h"
#include "engine/render/render_module.h"
#include "world_labels.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Processor time of every thread of the process (the GL's rasteriser threads included).
double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double Median(std::vector<double>& values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// Reports the median frame (the goal is a median under 16.7 ms) and, of that frame's
// parts, the engine's frame with its GL calls (the calling thread: vertex work and binning
// on a software GL) and the wait for the rasteriser's threads to finish the picture.
//
// BM_RenderShowcaseWorldLabels adds 20 world-space labels (a plate and a text each, facing
// the camera, depth-tested) over the quay: what they cost on top of the showcase.
static void RunShowcase(benchmark::State& state, void (*addToScene)(engine::Engine&)) {
    std::string error;
    auto window = benchrun::OpenPortraitWindow(&error);
    if (window == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        engine::Engine run;
        run.input.screenSize = glm::vec2(window->DrawableSize());
        engine::RenderModule& render = run.GetOrAddModule<engine::RenderModule>();
        if (!render.StartRenderer({}, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        render.SetDrawEveryFrame(true);
        if (!run.scenes.LoadScene("showcase")) {
            state.SkipWithError("the showcase scene does not load");
            return;
        }
        if (addToScene != nullptr) {
            run.Frame(engine::Engine::kHeadlessFrameTime);  // the scene is loaded in a frame
            addToScene(run);
        }
        // Shaders, meshes, glyphs and the shadow map are made in the first frames.
        for (int i = 0; i < 10; ++i) {
            run.Frame(engine::Engine::kHeadlessFrameTime);
            window->Present();
        }
        glFinish();
        std::vector<double> frames, engineParts, waits;
        frames.reserve(4096);
        engineParts.reserve(4096);
        waits.reserve(4096);
        const double cpuBefore = ProcessCpuMilliseconds();
        for (auto _ : state) {
            Clock::time_point start = Clock::now();
            run.Frame(engine::Engine::kHeadlessFrameTime);
            Clock::time_point submitted = Clock::now();
            window->Present();
            glFinish();
            Clock::time_point done = Clock::now();
            if (frames.size() < frames.capacity()) {
                frames.push_back(Milliseconds(start, done));
                engineParts.push_back(Milliseconds(start, submitted));
                waits.push_back(Milliseconds(submitted, done));
            }
        }
        const double cpu = ProcessCpuMilliseconds() - cpuBefore;
        const engine::RenderStats& stats = render.LastStats();
        // A figure that depends less on what else the machine runs than wall time does.
        state.counters["cpu_ms_per_frame"] = cpu / static_cast<double>(state.iterations());
        state.counters["median_ms"] = Median(frames);
        state.counters["p95_ms"] = frames.empty() ? 0 : frames[frames.size() * 95 / 100];
        state.counters["engine_ms"] = Median(engineParts);
        state.counters["finish_ms"] = Median(waits);
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["casters"] = stats.shadowCasters;
        state.counters["meshes"] = stats.meshesDrawn;
        state.counters["triangles"] = stats.triangles;
        state.counters["pixels"] = run.input.screenSize.x * run.input.screenSize.y;
        run.scenes.UnloadAll();
        render.StopRenderer();
    }
}

static void BM_RenderShowcase(benchmark::State& state) {
    RunShowcase(state, nullptr);
}
BENCHMARK(BM_RenderShowcase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

static void BM_RenderShowcaseWorldLabels(benchmark::State& state) {
    RunShowcase(state, AddBenchWorldLabels);
}
BENCHMARK(BM_RenderShowcaseWorldLabels)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
