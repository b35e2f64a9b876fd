// Facing along the camera's view.
#include "game/truck/ui_look_at_camera.h"

#include "engine/core/type_of.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"

namespace game {

CQ_REGISTER_COMPONENT(UiLookAtCamera)

void UiLookAtCamera::Update() {
    engine::Camera* camera = _camera.Get(GetEngine());
    if (camera == nullptr)
        return;
    const glm::quat view = camera->transform->Rotation();
    const glm::vec3 forward = view * glm::vec3(0, 0, 1);
    // Looking straight down the up vector gives no rotation; take the camera's own then.
    const glm::quat wanted =
        std::abs(forward.y) > 0.9999f ? view : glm::quatLookAtLH(forward, glm::vec3(0, 1, 0));
    transform->SetRotation(wanted);
}

}  // namespace game
