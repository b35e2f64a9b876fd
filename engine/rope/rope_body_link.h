// Marks an object that ropes may bind to and hold: a rope end attached to it keeps the
// object within the rope's length of the rope's other end. A dynamic rigid body on the
// object is moved back when it strays too far and loses its speed away from the rope (a
// hook cannot fall further than its rope, a cargo cannot leave its tie-downs). A kinematic
// body is driven by its own code and only pulls the rope along. An object without a body
// is held like a dynamic one.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class Rigidbody;

class RopeBodyLink final : public Behaviour {
  public:
    void Awake() override;

    // Pulls the linked object (at `attachPoint`, a world point on it) back so that it is no
    // farther than `maxDistance` from `anchor`. Returns true when it had to.
    bool Constrain(glm::vec3 attachPoint, glm::vec3 anchor, float maxDistance);

    static void Reflect(Reflector<RopeBodyLink>&) {}

  private:
    Rigidbody* Body();
    Ref<Rigidbody> _body;
};

}  // namespace engine
