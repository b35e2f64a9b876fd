// The race's run state.
#include "game/modes/pvp_level_controller.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] { PvPLevelController::instance = nullptr; });
}  // namespace
}  // namespace game
