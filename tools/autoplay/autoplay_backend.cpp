// The player's look between the inner backend's frame start and the frame.
#include "tools/autoplay/autoplay_backend.h"

#include "engine/core/engine.h"
#include "engine/render/render_module.h"
#include "engine/ui/ui_system.h"

namespace autoplay {

bool AutoplayBackend::Init(engine::Engine& engine, std::string* error) {
    if (!_inner->Init(engine, error))
        return false;
    const engine::RenderModule* render = engine.GetModule<engine::RenderModule>();
    if (render == nullptr || render->GetRenderer() == nullptr)
        engine::UiSystem::Of(engine).SetDrawListsEveryFrame(false);
    return true;
}

float AutoplayBackend::NewFrame(engine::Engine& engine) {
    const float dt = _inner->NewFrame(engine);
    if (!engine.QuitRequested())
        _player.Look();
    return dt;
}

}  // namespace autoplay
