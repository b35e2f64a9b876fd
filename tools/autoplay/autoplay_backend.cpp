// The UI of a run without a renderer.
#include "tools/autoplay/autoplay_backend.h"

#include "engine/render/render_module.h"
#include "engine/ui/ui_system.h"

namespace autoplay {

void SkipUndrawnUi(engine::Engine& engine) {
    const engine::RenderModule* render = engine.GetModule<engine::RenderModule>();
    if (render == nullptr || render->GetRenderer() == nullptr)
        engine::UiSystem::Of(engine).SetDrawListsEveryFrame(false);
}

}  // namespace autoplay
