// PedalHints: the game's side of an on-screen pedal. A press closes the race hint and, the
// first time ever, announces that the tutorial is done (the "TutorialCompleted" key, 1 once
// announced; both only where the onboarding runs), then starts the continuous haptic that
// the release stops. A pedal switched off while held counts as released.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/driving_controls.h"

namespace game {

class PedalHints : public engine::Behaviour {
  public:
    engine::Ref<engine::PedalButton> pedal;  // default: the pedal on this object

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::Reflector<PedalHints>& r) { r.Field("pedal", &PedalHints::pedal); }

  private:
    void Pressed();
    void Released();

    int _pressListener = -1;
    int _releaseListener = -1;
    bool _pressed = false;
    bool _gameRun = false;
    bool _haptics = false;  // the run has outside SDKs to play them
};

}  // namespace game
