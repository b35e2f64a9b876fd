// The fail screen's run state.
#include "game/economy/ui_level_fail.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] { UILevelFail::OverloadedFail = false; });
}  // namespace
}  // namespace game
