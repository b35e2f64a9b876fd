// The main menu's and the transition screen's run state.
#include "game/flow/ui_manager.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] {
    UiManager::Instance = nullptr;
    UiLoadingRounded::Instance = nullptr;
});
}  // namespace
}  // namespace game
