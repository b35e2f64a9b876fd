// TouchDrag: while switched on, moves its object with the finger over the plane that faces
// the camera at the object's depth (taken when the finger is first seen), keeping the
// grab offset. It follows the pointer whose press landed on this object (or its parent),
// else the primary pointer. The rope ends switch it on when touched and off when let go.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class TouchDrag final : public Behaviour {
  public:
    bool keepGrabOffset = true;

    bool IsDragging() const { return _grabbing; }

    void OnEnable() override;
    void Update() override;

    static void Reflect(Reflector<TouchDrag>& r) {
        r.Field("keepGrabOffset", &TouchDrag::keepGrabOffset);
    }

  private:
    int FindPointer() const;

    bool _grabbing = false;
    int _pointer = -1;
    glm::vec3 _planePoint{0};
    glm::vec3 _planeNormal{0, 0, 1};
    glm::vec3 _offset{0};
};

}  // namespace engine
