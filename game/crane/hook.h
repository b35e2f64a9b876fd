// Hook: a tie-down anchor of the cargo. A securing rope end snaps onto hookLocation; the
// circle over the anchor shows where a rope end can go while the anchor is free.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace game {

class Hook : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> hookLocation;  // the pose an attached rope end takes
    engine::Ref<engine::Transform> hookModel;     // the circle is drawn over it
    engine::Ref<engine::Image> circle;
    bool isEmpty = true;

    // Shows the circle exactly when VALUE is true and no rope end sits here.
    void EnableCircle(bool value);

    static void Reflect(engine::Reflector<Hook>& r) {
        r.Field("hookLocation", &Hook::hookLocation)
            .Field("hookModel", &Hook::hookModel)
            .Field("circle", &Hook::circle)
            .Field("isEmpty", &Hook::isEmpty)
            .Method("EnableCircle", &Hook::EnableCircle);
    }
};

}  // namespace game
