// VehicleStatusText: the test ground's readout of a truck's damage and star rating, a plain
// Text in drive_test so a person trying the damage model by hand sees each counted hit. It
// stands in for nothing of the level's HUD (its health bar comes with the HUD) and no level
// uses it. The text is rebuilt only when a figure changes; unchanged frames allocate nothing.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/text.h"
#include "game/truck/vehicle.h"

namespace game {

class VehicleStatusText : public engine::Behaviour {
  public:
    engine::Ref<Vehicle> vehicle;
    engine::Ref<engine::Text> text;  // empty: the Text on this object
    std::string format = "DAMAGE {0}   STARS {1}";

    void Awake() override;
    void Update() override;

    static void Reflect(engine::Reflector<VehicleStatusText>& r);

  private:
    long _shownDamage = -1;  // as shown, in whole percent; -1 before the first frame
    int _shownStars = -1;
};

}  // namespace game
