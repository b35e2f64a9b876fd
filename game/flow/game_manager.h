// GameManager: the main scene's manager. It publishes itself in Instance, lets touches act
// as the mouse, shows the balance on its first frame, and hides the main scene's own 3D
// dressing and cameras (_mainSceneThings) while a playable scene is on top.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace game {

class GameManager : public engine::Behaviour {
  public:
    static inline engine::Ref<GameManager> Instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows or hides the main-scene dressing, then stops any continuous haptic.
    void EnableMainSceneThings(bool value);

    static void Reflect(engine::Reflector<GameManager>& r) {
        r.Field("_mainSceneThings", &GameManager::_mainSceneThings)
            .Method("EnableMainSceneThings", &GameManager::EnableMainSceneThings);
    }

  private:
    engine::Ref<engine::GameObject> _mainSceneThings;
};

}  // namespace game
