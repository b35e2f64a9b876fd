// Places the cargo for players past their first mission.
#include "game/flow/first_level_test.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"

namespace game {

void FirstLevelTest::Start() {
    engine::PlayerPrefs* prefs = GetEngine().prefs;
    if (prefs == nullptr) {
        Debug::LogError("FirstLevelTest on '" + gameObject->Path() +
                        "': the run has no preference store");
        return;
    }
    if (prefs->GetInt("firstTimeOpen", 0) <= 0)
        return;
    if (!pickableObject || !pickableObjectLocation) {
        Debug::LogError("FirstLevelTest on '" + gameObject->Path() +
                        "': set pickableObject and pickableObjectLocation in the scene");
        return;
    }
    // A zero-length move: it lands by the end of this frame, and like every move it gives
    // way to a later tween of the same transform.
    engine::Tween::Move(pickableObject.Get(), pickableObjectLocation->Position(), 0);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::FirstLevelTest)
