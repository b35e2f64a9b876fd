// The player's look between the inner backend's frame start and the frame.
#include "tools/autoplay/autoplay_backend.h"

#include "engine/core/engine.h"

namespace autoplay {

float AutoplayBackend::NewFrame(engine::Engine& engine) {
    const float dt = _inner->NewFrame(engine);
    if (!engine.QuitRequested())
        _player.Look();
    return dt;
}

}  // namespace autoplay
