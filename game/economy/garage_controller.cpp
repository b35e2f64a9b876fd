// The garage's run state.
#include "game/economy/garage_controller.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] { GarageController::Instance = nullptr; });
}  // namespace
}  // namespace game
