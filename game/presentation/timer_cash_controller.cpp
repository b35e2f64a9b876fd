// Registration of the placeholder component, so scenes that carry it load.
#include "game/presentation/timer_cash_controller.h"

#include "engine/core/type_of.h"

CQ_REGISTER_COMPONENT(game::TimerCashController)
