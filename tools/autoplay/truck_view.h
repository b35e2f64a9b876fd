// TruckView: the truck as the driver judges it: how far it reaches to the sides, in front
// and behind (everything solid it carries, the load included), and how it handles.
#pragma once

#include "tools/autoplay/driver.h"
#include "tools/autoplay/lane_plan.h"

namespace engine {
class VehicleController;
}
namespace game {
class TruckScript;
}

namespace autoplay {

TruckShape ShapeOf(const game::TruckScript& truck);
TruckHandling HandlingOf(const engine::VehicleController& vehicle);

}  // namespace autoplay
