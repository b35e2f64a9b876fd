/*
 * Measures a truck and a finish against the centre line of the one road a mission may have, and
 * turns each misplacement into a message. MissionRoadProblems counts the roads first, since
 * neither object can be placed without exactly one, then lays out the centre line once and hands
 * it to CheckTruck and CheckFinish. Both ask Nearest for a distance along the road, a distance off
 * it and the road's direction, and append to the same list, so one run can report both objects.
 * Nothing here changes the scene.
 */
#include "game/data/mission_road_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/level/road_layout.h"
#include "game/level/road_path.h"

namespace game {

namespace {

// The centre line in world space with the metres along it at each point.
struct Centreline {
    std::vector<glm::vec3> points;
    std::vector<float> along;

    float Length() const { return along.empty() ? 0 : along.back(); }
};

// Points are moved to world space before they are measured, so the object's pose and scale count
// in the lengths.
Centreline WorldCentreline(const RoadPath& road) {
    Centreline line;
    for (const RoadFrame& frame : LayOutRoad(road.pieces, RoadPath::kCenterlineStep)) {
        const glm::vec3 point = road.transform->TransformPoint(frame.position);
        // The distance is pushed before its point, so points.back() is still the previous one
        // here. Points 3 m and then 4 m apart give 0, 3, 7.
        line.along.push_back(
            line.points.empty() ? 0 : line.along.back() + glm::distance(line.points.back(), point));
        line.points.push_back(point);
    }
    return line;
}

glm::vec3 Level(glm::vec3 v) {
    return {v.x, 0, v.z};
}

// Where a point stands against the road, seen from above (a truck stands on the surface,
// whatever the ramps' heights).
struct RoadPlace {
    float along = 0;             // metres from the road's start to the nearest centre point
    float across = 0;            // metres from the centre line
    glm::vec3 forward{0, 0, 1};  // the road's level direction there
};

// Tries every segment and keeps the closest; on a tie the earlier one stays. With fewer than two
// points there is no segment and across stays at the float maximum, so callers check the count
// first.
RoadPlace Nearest(const Centreline& line, glm::vec3 at) {
    RoadPlace place;
    place.across = std::numeric_limits<float>::max();
    const glm::vec3 p = Level(at);
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
        const glm::vec3 a = Level(line.points[i]);
        const glm::vec3 ab = Level(line.points[i + 1]) - a;
        const float squared = glm::dot(ab, ab);
        // t is how far along the segment the nearest point lies, held to its ends. For a segment
        // from (0,0,0) to (0,0,10) and a point at (3,0,4), t is 40/100 = 0.4 and across is 3. A
        // segment with no level length would divide by zero, so its start is used.
        const float t = squared > 0 ? std::clamp(glm::dot(p - a, ab) / squared, 0.0f, 1.0f) : 0;
        const float across = glm::distance(p, a + ab * t);
        if (across < place.across) {
            place.across = across;
            // The search is flat but along holds the full lengths, so a ramp's climb still counts
            // in the metres.
            place.along = line.along[i] + t * (line.along[i + 1] - line.along[i]);
            if (squared > 0)
                place.forward = ab / std::sqrt(squared);
        }
    }
    return place;
}

// Metres to a tenth, as a designer reads them off the scene.
float Tenths(float metres) {
    // For messages only: the checks compare unrounded metres, so a truck at 25.04 m is refused yet
    // reported at 25.
    return std::round(metres * 10) / 10;
}

std::string OnObject(const engine::GameObject& object, const char* field, const std::string& what) {
    return "object '" + object.Path() + "', " + field + ": " + what;
}

void CheckTruck(const RoadPath& road, const Centreline& line, const engine::GameObject& truck,
                std::vector<std::string>& problems) {
    const RoadPlace place = Nearest(line, truck.transform->Position());
    if (place.along > kRoadEndReach || place.across > road.HalfWidth()) {
        problems.push_back(OnObject(
            truck, "position",
            engine::Format("the truck stands {0} m along the road '{1}' and {2} m from its "
                           "centre line; it must start on the road's first {3} m, within "
                           "{4} m of the centre line, so it drives the road to its end: "
                           "move the truck or the road's start (the RoadPath object's "
                           "position)",
                           Tenths(place.along), road.gameObject->Path(), Tenths(place.across),
                           kRoadEndReach, road.HalfWidth())));
        // The heading is compared with the road at the nearest point, which means little until the
        // truck stands in its place.
        return;
    }
    const glm::vec3 facing = Level(truck.transform->Forward());
    // A truck pointing straight up or down has no level heading, and normalizing a zero vector
    // would give NaN.
    if (glm::length(facing) == 0)
        return;
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. The
    // angle has no side: facing (1,0,0) on a road running (0,0,1) gives 90 degrees, as (-1,0,0)
    // does.
    const float off = glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(facing), place.forward), -1.0f, 1.0f)));
    if (off > kStartHeadingTolerance)
        problems.push_back(OnObject(
            truck, "rotation",
            engine::Format("the truck faces {0} degrees away from the road '{1}' where it "
                           "starts; turn it to face along the road (at most {2} degrees "
                           "off)",
                           std::round(off), road.gameObject->Path(), kStartHeadingTolerance)));
}

void CheckFinish(const RoadPath& road, const Centreline& line, const engine::GameObject& finish,
                 std::vector<std::string>& problems) {
    const RoadPlace place = Nearest(line, finish.transform->Position());
    // On a road shorter than kRoadEndReach the limit is negative, so any place along it passes: 20
    // m gives -5. The finish's heading is not checked.
    if (place.along >= line.Length() - kRoadEndReach && place.across <= road.HalfWidth())
        return;
    problems.push_back(
        OnObject(finish, "position",
                 engine::Format("the finish stands {0} m along the road '{1}' ({2} m long) and {3} "
                                "m from its centre line; it must stand on the road's last {4} m, "
                                "within {5} m of the centre line, so the truck reaches it at the "
                                "road's end: move the finish or change the road's pieces",
                                Tenths(place.along), road.gameObject->Path(), Tenths(line.Length()),
                                Tenths(place.across), kRoadEndReach, road.HalfWidth())));
}

}  // namespace

std::vector<std::string> MissionRoadProblems(const std::vector<const RoadPath*>& roads,
                                             const engine::GameObject* truck,
                                             const engine::GameObject* finish) {
    std::vector<std::string> problems;
    if (roads.size() != 1) {
        std::string paths;
        // Lists the paths as 'A', 'B' so the designer can find each road.
        for (const RoadPath* road : roads)
            paths += (paths.empty() ? "'" : ", '") + road->gameObject->Path() + "'";
        problems.push_back(
            roads.empty()
                ? "the level has no road (RoadPath); the truck drives a road of pieces from its "
                  "start to the finish: add one RoadPath with the mission's pieces"
                : engine::Format("the level has {0} roads ({1}); a mission has exactly one, "
                                 "driven from its start to the finish at its end: make them one "
                                 "road of pieces",
                                 roads.size(), paths));
        return problems;
    }
    const RoadPath& road = *roads.front();
    const Centreline line = WorldCentreline(road);
    if (line.points.size() < 2)
        return problems;  // a road without pieces is refused by its own check
    if (truck != nullptr)
        CheckTruck(road, line, *truck, problems);
    if (finish != nullptr)
        CheckFinish(road, line, *finish, problems);
    return problems;
}

}  // namespace game
