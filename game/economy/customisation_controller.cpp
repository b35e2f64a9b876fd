// The customisation screen's run state.
#include "game/economy/customisation_controller.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked =
    GameRun::AddResetHook([] { CustomisationController::Instance = nullptr; });
}  // namespace
}  // namespace game
