// The slow-motion switch: the engine's time scale.
#include "game/presentation/slowmo_toggler.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"

namespace game {

void SlowmoToggler::Slowmo(bool slowmo) {
    GetEngine().time.timeScale = slowmo ? kSlowScale : 1.0f;
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::SlowmoToggler)
