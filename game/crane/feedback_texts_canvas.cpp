// The pop-up canvas's run state.
#include "game/crane/feedback_texts_canvas.h"

#include "game/data/game_run.h"

namespace game {
namespace {
const bool kResetHooked = GameRun::AddResetHook([] { FeedbackTextsCanvas::instance = nullptr; });
}  // namespace
}  // namespace game
