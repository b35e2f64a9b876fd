// UiLookAtCamera: keeps its object facing the same way as the main camera, so a label or
// ring in the world is always seen face on.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "game/truck/main_camera_finder.h"

namespace game {

class UiLookAtCamera : public engine::Behaviour {
  public:
    void Update() override;

    static void Reflect(engine::Reflector<UiLookAtCamera>&) {}

  private:
    MainCameraFinder _camera;
};

}  // namespace game
