// The truck's outline from its colliders, and its handling from its controller.
#include "tools/autoplay/truck_view.h"

#include <algorithm>
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/truck/truck_script.h"
#include "tools/autoplay/footprint.h"

namespace autoplay {

// Projects the truck's enabled, non-trigger colliders onto the ground plane and measures their
// reach in the truck's own frame, so the result doesn't change with heading.
TruckShape ShapeOf(const game::TruckScript& truck) {
    const engine::Transform& frame = *truck.transform;
    const float y = frame.Position().y;
    // Starting from 0 keeps the truck's origin inside the extents, even if every collider lies to
    // one side.
    float left = 0, right = 0, front = 0, rear = 0;
    for (const engine::Collider* collider :
         truck.gameObject->GetComponentsInChildren<engine::Collider>()) {
        Footprint print;
        if (collider->isTrigger || !collider->IsEnabled() || !FootprintOf(*collider, &print))
            continue;
        for (int i = 0; i < print.count; ++i) {
            // Footprint points are world x and z, so the truck's own height fills in y.
            const glm::vec3 local =
                frame.InverseTransformPoint({print.points[i].x, y, print.points[i].y});
            left = std::min(left, local.x - print.radius);
            right = std::max(right, local.x + print.radius);
            rear = std::min(rear, local.z - print.radius);
            front = std::max(front, local.z + print.radius);
        }
    }
    TruckShape shape;
    // One half width serves both sides, so the wider wins: left -1.2 and right 1.5 give 1.5. With
    // no usable collider each reach is 0.5.
    shape.halfWidth = std::max(0.5f, std::max(-left, right));
    shape.front = std::max(0.5f, front);
    shape.rear = std::max(0.5f, -rear);
    return shape;
}

TruckHandling HandlingOf(const engine::VehicleController& vehicle) {
    TruckHandling handling;
    // Keeps the wheelbase at 1 or more, even if the controller reports 0.
    handling.wheelbase = std::max(1.0f, vehicle.Wheelbase());
    handling.maxSteerAngle = vehicle.maxSteerAngle;
    handling.highSpeedSteerFactor = vehicle.highSpeedSteerFactor;
    handling.maxSpeed = vehicle.maxSpeed;
    return handling;
}

}  // namespace autoplay
