// DriveCanvas: picks the look of the on-screen driving controls on its first frame: which
// gearbox panel is shown (the "Gear" key) and which steering-wheel picture the wheel uses
// (the "Wheel" key). Each key is an index taken modulo the number of choices, so any stored
// number picks one; a canvas with no panels or no pictures logs that once and leaves that
// part as authored.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace game {

class DriveCanvas : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> allGearBoxes;  // its children are the gearbox panels
    engine::Ref<engine::Image> steeringImage;
    std::vector<std::string> allSteeringSprites;  // sprite names

    void Start() override;

    // The choice an index picks among COUNT (above zero): the index modulo COUNT, made
    // non-negative so a negative stored number still picks one.
    static int Pick(int index, int count);

    static void Reflect(engine::Reflector<DriveCanvas>& r);

  private:
    void ShowGearBox(int index);
    void ShowSteeringWheel(int index);
};

}  // namespace game
