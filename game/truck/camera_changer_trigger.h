// CameraChangerTrigger: a camera switch zone. When the truck (ForTruck) or the crane
// (ForCrane) drives in, its authored listeners switch cameras. Each vehicle is reported once
// per entry: its first collider in; leaving and coming back reports it again.
#pragma once

#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "game/truck/trigger_occupants.h"

namespace game {

class CameraChangerTrigger : public engine::Behaviour {
  public:
    enum class TriggerType : int { None = 0, ForCrane = 1, ForTruck = 2 };

    TriggerType triggerType = TriggerType::None;
    engine::Event<> OnReachAction;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    static void Reflect(engine::Reflector<CameraChangerTrigger>& r);

  private:
    engine::GameObject* VehicleFor(const engine::Collider& other) const;

    TriggerOccupants _vehicles;
};

}  // namespace game

template <>
struct engine::EnumNames<game::CameraChangerTrigger::TriggerType> {
    using T = game::CameraChangerTrigger::TriggerType;
    static constexpr std::pair<T, const char*> values[] = {
        {T::None, "None"},
        {T::ForCrane, "ForCrane"},
        {T::ForTruck, "ForTruck"},
    };
};
