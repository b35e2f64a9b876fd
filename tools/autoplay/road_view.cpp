// Reading the road: the level's RoadPath, its centre line and its drivable width.
#include "tools/autoplay/road_view.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/level/road_path.h"

namespace autoplay {

// Finds the level's single RoadPath and builds the route from its centre line and half width. Both
// checks come before the build, so on failure the route is left as it was, the road is null and
// the problem text names the cause.
bool SeeRoad(engine::Engine& engine, Route* route, const engine::Transform** road,
             std::string* problem) {
    *road = nullptr;
    const std::vector<game::RoadPath*> roads = engine.FindObjectsOfType<game::RoadPath>();
    if (roads.size() != 1) {
        *problem = roads.empty()
                       ? "the level has no road (no RoadPath) to drive along"
                       : "the level has " + std::to_string(roads.size()) +
                             " roads (RoadPath); a mission has exactly one to drive along";
        return false;
    }
    const game::RoadPath& path = *roads.front();
    // A single point makes no segment, and Route counts fewer than two points as empty.
    if (path.Centerline().size() < 2) {
        *problem = "the road '" + path.gameObject->Path() + "' has no centre line to drive along";
        return false;
    }
    route->Build(path.Centerline(), path.HalfWidth());
    *road = path.transform;
    return true;
}

}  // namespace autoplay
