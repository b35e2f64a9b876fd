// The level controller's run state.
#include "game/flow/game_controller.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] { GameController::instance = nullptr; });
}  // namespace
}  // namespace game
