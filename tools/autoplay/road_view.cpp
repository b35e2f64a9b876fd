// Reading the road: from the truck's start straight to the finish, as wide as the finish.
#include "tools/autoplay/road_view.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/primitive_colliders.h"
#include "game/flow/game_controller.h"
#include "game/truck/truck_script.h"

namespace autoplay {

bool SeeRoad(engine::Engine&, const game::GameController& level, const game::TruckScript& truck,
             Route* route, const engine::Transform** road, std::string* problem) {
    *road = nullptr;
    const engine::GameObject* finish = level.parkTriggerPoint.Get();
    if (finish == nullptr) {
        *problem = "the level shows no finish (GameController.parkTriggerPoint is not set)";
        return false;
    }
    const auto* area = finish->GetComponent<engine::BoxCollider>();
    if (area == nullptr) {
        *problem = "the finish '" + finish->Path() + "' has no box to drive into";
        return false;
    }
    const glm::vec3 from = truck.transform->Position();
    const glm::vec3 to = finish->transform->TransformPoint(area->center);
    const float length = glm::distance(glm::vec2(from.x, from.z), glm::vec2(to.x, to.z));
    std::vector<glm::vec3> points;
    const int count = std::max(2, static_cast<int>(std::ceil(length)) + 1);
    for (int i = 0; i < count; ++i)
        points.push_back(from + (to - from) * (static_cast<float>(i) / (count - 1)));
    const float halfWidth = area->size.x * 0.5f * std::abs(finish->transform->LossyScale().x);
    route->Build(points, halfWidth);
    return true;
}

}  // namespace autoplay
