// UIMissionDetails: the panel under the classic list with the next mission's data: its
// title, the truck it needs, the cargo's weight, name and picture, and the reward. Filled
// each time the panel is shown.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIMissionDetails : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> missionNoText;
    engine::Ref<engine::Text> truckCapacityText;
    engine::Ref<engine::Text> truckLevelRequiredText;  // left as authored
    engine::Ref<engine::Text> objectWeightText;
    engine::Ref<engine::Text> rewardCashText;
    engine::Ref<engine::Text> objectNameText;
    engine::Ref<engine::Image> truckIcon;  // left as authored
    engine::Ref<engine::Image> objectIcon;

    void OnEnable() override;
    // Fills the texts and the cargo picture from the next classic mission.
    void ShowDetails();

    static void Reflect(engine::Reflector<UIMissionDetails>& r);
};

}  // namespace game
