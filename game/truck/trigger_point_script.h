// TriggerPointScript: an area a vehicle drives into: the finish of a classic level, of the
// bonus level and of the race, or the crane's parking spot. Each vehicle is reported once
// per entry (its first collider in); leaving and coming back reports it again.
//
// - TruckParking: the player's truck completes the level.
// - TruckParkingBonus: the player's truck completes the bonus level (nothing else does).
// - TruckParkingPvP: the player's truck wins the race; the computer truck arriving first
//   loses it for the player.
// - CraneParking: the crane is parked when it is inside with exactly 4 tyres in the area;
//   becoming parked switches the crane's controls on, shows the crane camera and praises the
//   player, once (a fifth tyre, or only three, keeps the crane waiting).
//
// OnReachAction runs after each of these. Tyres are the colliders tagged "tyre" (the wheel
// models' trigger spheres); `tyres` lists the ones inside.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"  // the marker's fields, for its reference to load
#include "engine/ui/screen_marker.h"
#include "engine/ui/text.h"
#include "game/truck/crane_parking_latch.h"
#include "game/truck/trigger_occupants.h"

namespace game {

class TriggerPointScript : public engine::Behaviour {
  public:
    static constexpr float kPraiseTime = 2;  // s of the good-feedback pop-up

    enum class TriggerType : int {
        None = 0,
        CraneParking = 1,
        TruckParking = 2,
        TruckParkingBonus = 3,
        TruckParkingPvP = 4,
    };

    TriggerType triggerType = TriggerType::None;
    engine::Event<> OnReachAction;
    // The on-screen marker of this point (the level shows it); one without a target of its
    // own marks this object.
    engine::Ref<engine::ScreenMarker> hudElement;
    std::vector<engine::Ref<engine::GameObject>> tyres;  // tyre objects inside

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    bool IsCraneParked() const { return _parking.Parked(); }

    static void Reflect(engine::Reflector<TriggerPointScript>& r);

  private:
    // The vehicle OTHER belongs to that this area reacts to, or null.
    engine::GameObject* VehicleFor(const engine::Collider& other) const;
    void Reached(engine::GameObject& vehicle);
    void DropGone();
    void CheckCraneParked();
    void CraneParked(engine::GameObject& crane);

    TriggerOccupants _vehicles;
    TriggerOccupants _tyres;
    CraneParkingLatch _parking;
};

}  // namespace game

template <>
struct engine::EnumNames<game::TriggerPointScript::TriggerType> {
    using T = game::TriggerPointScript::TriggerType;
    static constexpr std::pair<T, const char*> values[] = {
        {T::None, "None"},
        {T::CraneParking, "CraneParking"},
        {T::TruckParking, "TruckParking"},
        {T::TruckParkingBonus, "TruckParkingBonus"},
        {T::TruckParkingPvP, "TruckParkingPvP"},
    };
};
