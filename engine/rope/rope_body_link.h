// Marks an object that ropes may bind to and hold: a rope end attached to it keeps the
// object within the rope's length of the rope's other end. The link moves the object back
// when it strays too far and takes away its speed away from the rope.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class RopeBodyLink : public Behaviour {
  public:
    // Pulls the linked object (at `attachPoint`, a world point on it) back so that it is no
    // farther than `maxDistance` from `anchor`. Returns true when it had to.
    bool Constrain(glm::vec3 attachPoint, glm::vec3 anchor, float maxDistance);

    static void Reflect(Reflector<RopeBodyLink>&) {}
};

}  // namespace engine
