// The notification controller's run state.
#include "game/presentation/notification_controller.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] { NotificationController::instance = nullptr; });
}  // namespace
}  // namespace game
