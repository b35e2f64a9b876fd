// ObjectDropAreaScript: the place on the truck where the crane sets the cargo down. The box
// outlines it and turns green while the crane's hook is over it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace game {

class ObjectDropAreaScript : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> dropPoint;  // where and how the hook sets the cargo down
    engine::Ref<engine::Image> box;

    void TurnBoxGreen();
    void TurnBoxWhite();

    static void Reflect(engine::Reflector<ObjectDropAreaScript>& r) {
        r.Field("dropPoint", &ObjectDropAreaScript::dropPoint)
            .Field("box", &ObjectDropAreaScript::box)
            .Method("TurnBoxGreen", &ObjectDropAreaScript::TurnBoxGreen)
            .Method("TurnBoxWhite", &ObjectDropAreaScript::TurnBoxWhite);
    }
};

}  // namespace game
