// Hook: a tie-down anchor of the cargo. A securing rope end snaps onto hookLocation; the
// circle over the anchor shows where a rope end can go while the anchor is free. The circle is
// an image on a screen-space canvas (the anchor prefab carries its own), placed every physics
// step at the main camera's screen point of hookModel, so it reads the same at any distance.
// An anchor is taken for good once a rope end is released onto it (isEmpty false); nothing
// frees it again.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace game {

class TruckScript;

class Hook : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> hookLocation;  // the pose an attached rope end takes
    engine::Ref<engine::Transform> hookModel;     // the circle is drawn over it
    engine::Ref<engine::Image> circle;
    bool isEmpty = true;

    // Shows the circle exactly when VALUE is true and no rope end sits here.
    void EnableCircle(bool value);

    // Once the truck drives the circle goes and the anchor takes no further steps.
    void FixedUpdate() override;
    // The circle over hookModel as the main camera sees it (x, y in pixels, z = 0); nothing
    // without a main camera.
    void PlaceCircle();

    static void Reflect(engine::Reflector<Hook>& r);
    // Scene data: an anchor needs its rope pose, its model and its circle.
    static void ValidateLinks(const Hook& hook, engine::FieldProblems& problems);

  private:
    engine::Ref<TruckScript> _truck;  // the level's truck, found once
};

}  // namespace game
