// The level-fail screen: its hints, home by progress, retry and home through the HUD.
#include "game/economy/ui_level_fail.h"

#include "engine/core/type_of.h"

#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/flow/ui_manager.h"

namespace game {

// Chooses what the level-fail screen shows each time it is enabled, and passes its two buttons on
// to the HUD. OverloadedFail is static, so whoever raises it needs no screen instance; it must be
// up before the screen is enabled, because OnEnable reads it once and lowers it. Retry and home
// run the HUD's action first and then CloseWithoutMenu.
CQ_REGISTER_COMPONENT(UILevelFail)

namespace {
// A static outlives every screen, so a flag left up by a level whose fail screen did not open
// would pick the wrong hint later; the hook lowers it.
const bool kResetHooked = GameRun::AddResetHook([] { UILevelFail::OverloadedFail = false; });

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(value);
}
}  // namespace

void UILevelFail::Reflect(engine::Reflector<UILevelFail>& r) {
    r.Field("homeBtn", &UILevelFail::homeBtn)
        .Field("normalFailHint", &UILevelFail::normalFailHint)
        .Field("overloadedFailHint", &UILevelFail::overloadedFailHint)
        .Method("OnRetry", &UILevelFail::OnRetry)
        .Method("OnHome", &UILevelFail::OnHome)
        .CheckLinks([](const UILevelFail& s, engine::FieldProblems& p) {
            if (!s.homeBtn)
                p.Add("homeBtn", "must name the home button");
            if (!s.normalFailHint)
                p.Add("normalFailHint", "must name the ordinary failure hint");
            if (!s.overloadedFailHint)
                p.Add("overloadedFailHint", "must name the overloaded truck hint");
        });
}

void UILevelFail::OnEnable() {
    // With no preference store the home button is hidden, the same as for a player who has
    // completed no level.
    engine::PlayerPrefs* prefs = GameRun::Prefs("UILevelFail");
    // "FirstTimeLoad" is written when a level is completed: home only once there is a menu
    // worth going back to.
    SetActive(homeBtn, prefs != nullptr && prefs->GetInt("FirstTimeLoad", 0) != 0);
    // The copy lets both hints be set from one value, so exactly one of them is asked to show.
    const bool overloaded = OverloadedFail;
    SetActive(normalFailHint, !overloaded);
    SetActive(overloadedFailHint, overloaded);
    OverloadedFail = false;
}

void UILevelFail::OnRetry() {
    if (Gameplay_UiManager* hud = Gameplay_UiManager::Instance.Get())
        hud->RestartAfterFail();
    CloseWithoutMenu();
}

void UILevelFail::OnHome() {
    if (Gameplay_UiManager* hud = Gameplay_UiManager::Instance.Get())
        hud->HomeAfterFail();
    CloseWithoutMenu();
}

void UILevelFail::CloseWithoutMenu() {
    if (UiManager::Instance.Get() == nullptr)
        gameObject->SetActive(false);
}

}  // namespace game
