// The fixed world rotation.
#include "game/truck/lock_rotation.h"

#include "engine/core/type_of.h"

#include "engine/core/transform.h"

namespace game {

// Sets the world rotation again each frame, overriding any turn the parent has made since.
CQ_REGISTER_COMPONENT(LockRotation)

void LockRotation::Update() {
    static const glm::quat kLocked = engine::EulerToQuat({kPitch, kYaw, kRoll});
    transform->SetRotation(kLocked);
}

}  // namespace game
