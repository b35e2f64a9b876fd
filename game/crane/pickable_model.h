// PickableModel: marks the cargo's model. A vehicle's hits against an object carrying it
// never count as damage: the cargo riding on the truck touches it all the time.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace game {

class PickableModel : public engine::Behaviour {
  public:
    static void Reflect(engine::Reflector<PickableModel>&) {}
};

}  // namespace game
