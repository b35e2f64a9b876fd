// CHILDENABLE: a scene tidy-up. CheckChilds moves every switched-off child of this object
// under a new root object "AllChild", keeping the order, and leaves the switched-on ones.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
}

namespace game {

class CHILDENABLE : public engine::Behaviour {
  public:
    // The "AllChild" object made, or nullptr when this object is in no scene.
    engine::GameObject* CheckChilds();

    static void Reflect(engine::Reflector<CHILDENABLE>& r) {
        r.Method("CheckChilds", &CHILDENABLE::CheckChildsOnThis);
    }

  private:
    void CheckChildsOnThis() { CheckChilds(); }
};

}  // namespace game
