// How the UI sees the 3D world: the main camera's projection between world points and
// screen pixels. The render layer installs one for its main camera
// (UiSystem::SetScreenProjection); markers and touch drags use it, tests give their own.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct ScreenRay {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
};

class ScreenProjection {
  public:
    virtual ~ScreenProjection() = default;
    // x, y in screen pixels (origin bottom-left); z is the depth in front of the camera
    // (negative behind it).
    virtual glm::vec3 WorldToScreenPoint(glm::vec3 world) const = 0;
    virtual ScreenRay ScreenPointToRay(glm::vec2 screen) const = 0;
    // The camera's viewing direction (unit length).
    virtual glm::vec3 ViewForward() const = 0;
};

}  // namespace engine
