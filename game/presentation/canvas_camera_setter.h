// CanvasCameraSetter: binds its canvas to the camera that is main on the canvas's first
// frame, one metre in front of it, so an overlay canvas authored in another scene follows
// the level's camera.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class CanvasCameraSetter : public engine::Behaviour {
  public:
    void Start() override;
};

}  // namespace game
