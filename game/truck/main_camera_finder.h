// The main camera, found once and found again only when it has gone or been switched off,
// so components that face the camera every frame do not search for it every frame.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace game {

class MainCameraFinder {
  public:
    engine::Camera* Get(const engine::Engine& engine) {
        engine::Camera* camera = _camera.Get();
        if (camera == nullptr || !camera->IsActiveAndEnabled()) {
            camera = engine::Camera::Main(engine);
            _camera = camera;
        }
        return camera;
    }

  private:
    engine::Ref<engine::Camera> _camera;
};

}  // namespace game
