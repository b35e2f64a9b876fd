// The frame loop shared by every backend.
#include "engine/platform/app_loop.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/sdl_backend.h"
#include "engine/render/render_module.h"

namespace engine {

// Picks a backend from the options and drives it through one run: Init, then NewFrame,
// Engine::Frame and Render in turn until a quit request or a limit, then the screenshot, the quit
// notice and Shutdown. If Init fails, the run ends at once with code 1 and none of the later steps
// happen.
std::unique_ptr<AppBackend> MakeBackend(const AppOptions& options) {
    if (options.headless) {
        HeadlessSettings settings;
        settings.offscreenRenderer = !options.screenshotPath.empty();
        settings.screenSize = options.headlessScreenSize;
        return std::make_unique<HeadlessBackend>(settings);
    }
    return std::make_unique<SdlBackend>(options.window, options.liveInput);
}

int RunApp(Engine& engine, const AppOptions& options) {
    std::unique_ptr<AppBackend> backend = MakeBackend(options);
    return RunApp(engine, *backend, options);
}

int RunApp(Engine& engine, AppBackend& backend, const AppOptions& options) {
    std::string error;
    if (!backend.Init(engine, &error)) {
        Debug::LogError(error);
        return 1;
    }
    int framesLeft = options.frames.value_or(-1);
    const float secondsLimit = options.seconds.value_or(-1);
    while (!engine.QuitRequested()) {
        float dt = backend.NewFrame(engine);
        // NewFrame may have taken in a quit request, and then no further frame is run or drawn.
        if (engine.QuitRequested())
            break;
        engine.Frame(dt);
        backend.Render(engine);
        if (framesLeft > 0 && --framesLeft == 0)
            break;
        // The slack absorbs rounding in the summed frame times: a clock that lands just under the
        // limit does not cost an extra frame.
        if (secondsLimit > 0 && engine.time.time + 1e-4f >= secondsLimit)
            break;
        if (options.headless && framesLeft < 0 && secondsLimit < 0 &&
            engine.time.frameCount >= options.headlessFrameCap) {
            break;
        }
    }
    int code = 0;
    if (!options.screenshotPath.empty()) {
        // Saved before Shutdown, which closes what the backend opened. A failed save only sets the
        // exit code, so the quit notice and Shutdown still follow.
        RenderModule& render = engine.GetOrAddModule<RenderModule>();
        if (render.SaveScreenshot(options.screenshotPath, options.screenshotSuperSize, &error)) {
            Debug::Log("Screenshot saved to: " + options.screenshotPath);
        } else {
            Debug::LogError(error);
            code = 1;
        }
    }
    engine.SendApplicationQuit();
    backend.Shutdown(engine);
    return code;
}

}  // namespace engine
