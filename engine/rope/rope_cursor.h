// The length cursor of a rope: setting a length through it pays rope out or hauls it in at
// the rope's cursor end (a crane's drum), leaving the rest of the rope where it hangs.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class VerletRope;

class RopeCursor : public Behaviour {
  public:
    Ref<VerletRope> rope;  // the rope on this object when not set

    void Awake() override;
    // Sets the rope's rest length (metres) to `length`.
    void ChangeLength(float length);

    static void Reflect(Reflector<RopeCursor>& r);
};

}  // namespace engine
