// The bonus level's run state.
#include "game/modes/bonus_level_controller.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] { BonusLevelController::instance = nullptr; });
}  // namespace
}  // namespace game
