// TimerCashController: a placeholder that level scenes carry where the timed cash reward
// will sit. It has no fields and does nothing; it is registered so the scenes load.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class TimerCashController : public engine::Behaviour {};

}  // namespace game
