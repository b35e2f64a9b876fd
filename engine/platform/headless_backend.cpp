// Headless backend: fixed frame times, an offscreen renderer only when asked for.
#include "engine/platform/headless_backend.h"

#include "engine/core/engine.h"
#include "engine/render/render_module.h"

namespace engine {

bool HeadlessBackend::Init(Engine& engine, std::string* error) {
    engine.input.screenSize = _settings.screenSize;
    // The render module also serves headless runs: cameras project, sprites and icons
    // have their sizes, nothing is drawn.
    engine.GetOrAddModule<RenderModule>();
    if (!_settings.offscreenRenderer)
        return true;
    WindowSettings window;
    window.offscreen = true;
    window.hidden = true;
    window.vsync = false;
    window.resizable = false;
    // Captures draw into a target of their own size; the window itself is a formality.
    window.width = 16;
    window.height = 16;
    _window = SdlWindow::Open(window, error);
    if (_window == nullptr)
        return false;
    RenderModule& render = engine.GetOrAddModule<RenderModule>();
    if (!render.StartRenderer({}, error)) {
        _window.reset();
        return false;
    }
    render.SetDrawEveryFrame(false);
    return true;
}

float HeadlessBackend::NewFrame(Engine&) {
    return Engine::kHeadlessFrameTime;
}

void HeadlessBackend::Shutdown(Engine& engine) {
    if (_window == nullptr)
        return;
    if (RenderModule* render = engine.GetModule<RenderModule>())
        render->StopRenderer();
    _window.reset();
}

}  // namespace engine
