// The HUD's run state.
#include "game/flow/gameplay_ui_manager.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] { Gameplay_UiManager::Instance = nullptr; });
}  // namespace
}  // namespace game
