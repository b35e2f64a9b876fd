// Facing the camera across the ground.
#include "game/truck/look_at_towards_camera.h"

#include "engine/core/type_of.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"

namespace game {

CQ_REGISTER_COMPONENT(LookAtTowardsCamera)

void LookAtTowardsCamera::Update() {
    engine::Camera* camera = _camera.Get(GetEngine());
    if (camera == nullptr)
        return;
    glm::vec3 towards = camera->transform->Position() - transform->Position();
    towards.y = 0;  // upright: the height difference is ignored
    if (glm::dot(towards, towards) < 1e-8f)
        return;  // right under or over the camera: no heading to take
    const glm::quat target = glm::quatLookAtLH(glm::normalize(towards), glm::vec3(0, 1, 0));
    const float t = std::clamp(GetEngine().time.deltaTime * damping, 0.0f, 1.0f);
    transform->SetRotation(glm::slerp(transform->Rotation(), target, t));
}

}  // namespace game
