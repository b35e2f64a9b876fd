// CraneComponentsController: the crane cockpit's controls in one place: the cockpit itself,
// the Pick and Drop buttons, the lever and the on-screen crane button. The level shows the
// cockpit when the crane's controls come on and swaps Pick for Drop once the cargo is lifted.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace game {

class Joystick3D;
class PickDropButton;

class CraneComponentsController : public engine::Behaviour {
  public:
    static inline engine::Ref<CraneComponentsController> instance;

    engine::Ref<engine::GameObject> craneCorpit;
    engine::Ref<engine::GameObject> joystickControls;
    engine::Ref<engine::GameObject> buttonControls;
    engine::Ref<engine::GameObject> canvasJoystick2D;
    engine::Ref<Joystick3D> lever;
    engine::Ref<engine::Transform> craneButton;
    engine::Ref<PickDropButton> pickButton;
    engine::Ref<PickDropButton> dropButton;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void EnablePickButton(bool value);
    void EnableDropButton(bool value);
    void EnableCraneComponents(bool value);
    void PressCrane3DButton();
    void ReadyPicking();
    void ReadyDropping();
    void EnableCraneButton(bool value);

    static void Reflect(engine::Reflector<CraneComponentsController>& r);
    static void ValidateLinks(const CraneComponentsController& controls,
                              engine::FieldProblems& problems);
};

}  // namespace game
