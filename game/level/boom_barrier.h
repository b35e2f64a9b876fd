// BoomBarrier: a boom gate across a lane that lifts and lowers on its own cycle, and never
// comes down on a vehicle. The boom (its `boom` transform, a kinematic body) turns about its
// local z from level (0) to `raisedAngle` and back, `speed` radians of the cycle a second
// from `phase`. A trigger collider on this object marks the space under the boom's sweep:
// while a vehicle is inside it a lowering boom goes back up and waits there, as a real
// barrier's loop makes it, so a truck caught under it is not pressed into the road. Driving
// into a boom that is already down still costs the truck a hit.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "game/truck/trigger_occupants.h"

namespace engine {
class Collider;
}

namespace game {

class BoomBarrier : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> boom;
    float raisedAngle = 85;  // degrees above level at the top of the cycle
    float speed = 0.7f;      // radians of the cycle per second
    float phase = 0;         // radians; 0 is half way up and rising

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Degrees above level now.
    float Angle() const;
    // Whether a vehicle is under the boom's sweep.
    bool VehicleUnder() const { return !_vehicles.Empty(); }

    static void Reflect(engine::Reflector<BoomBarrier>& r);
    static void Validate(const BoomBarrier& barrier, engine::FieldProblems& problems);
    static void ValidateLinks(const BoomBarrier& barrier, engine::FieldProblems& problems);

  private:
    void Pose();

    TriggerOccupants _vehicles;
    float _cycle = 0;  // radians, kept in [0, 2 pi)
};

}  // namespace game
