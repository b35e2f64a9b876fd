// The onboarding controller's run state.
#include "game/modes/on_boarding_controller.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] { OnBoardingController::instance = nullptr; });
}  // namespace
}  // namespace game
