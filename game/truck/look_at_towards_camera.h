// LookAtTowardsCamera: turns its object, about the vertical only, to face the main camera,
// easing there at `damping` (a worker or a sign that turns to the player).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "game/truck/main_camera_finder.h"

namespace game {

class LookAtTowardsCamera : public engine::Behaviour {
  public:
    float damping = 5;  // share of the turn per second

    void Update() override;

    static void Reflect(engine::Reflector<LookAtTowardsCamera>& r) {
        r.Field("damping", &LookAtTowardsCamera::damping);
    }

  private:
    MainCameraFinder _camera;
};

}  // namespace game
