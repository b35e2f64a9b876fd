// One frame of the showcase scene at a phone's 1080 x 2340 pixels, drawn by the software
// GL (Mesa llvmpipe through SDL's offscreen driver): the engine's frame (input, physics,
// updates, tweens, cameras, UI layout) and the render into the window's framebuffer, waited
// for with glFinish so the rasteriser's work is inside the measurement.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl.h"
#include "engine/render/render_module.h"

static void BM_RenderShowcase(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::WindowSettings settings;
    settings.offscreen = true;
    settings.hidden = true;
    settings.vsync = false;
    settings.resizable = false;
    settings.highDpi = false;
    settings.width = 1080;
    settings.height = 2340;
    std::string error;
    auto window = engine::SdlWindow::Open(settings, &error);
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
        // Shaders, meshes, glyphs and the shadow map are made in the first frames.
        for (int i = 0; i < 10; ++i) {
            run.Frame(engine::Engine::kHeadlessFrameTime);
            window->Present();
        }
        glFinish();
        for (auto _ : state) {
            run.Frame(engine::Engine::kHeadlessFrameTime);
            window->Present();
            glFinish();
        }
        const engine::RenderStats& stats = render.LastStats();
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;
        state.counters["pixels"] = run.input.screenSize.x * run.input.screenSize.y;
        run.scenes.UnloadAll();
        render.StopRenderer();
    }
}
BENCHMARK(BM_RenderShowcase)->Unit(benchmark::kMillisecond)->UseRealTime();
