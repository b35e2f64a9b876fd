// Route: the drive line the player follows, as ground-plane geometry: a polyline from the
// road's start to its end with the distance along it (the station) and the signed sideways
// offset from it (positive to the right when facing along the road), and the road's height
// along it. Built once when the level is first seen; queries allocate nothing.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace autoplay {

// Where a ground point lies against the route.
struct RoutePlace {
    float station = 0;  // m along the route from its start (below 0 or past the end beyond them)
    float offset = 0;   // m to the right of the line (negative: left)
    int segment = 0;    // the segment it was found on, a hint for the next search
};

class Route {
  public:
    // POINTS from the start to the end (y the road's height there), HALFWIDTH m of drivable
    // road to either side. Points closer than a centimetre to the previous one are dropped.
    void Build(const std::vector<glm::vec3>& points, float halfWidth);

    bool Empty() const { return _points.size() < 2; }
    float Length() const { return _stations.empty() ? 0 : _stations.back(); }
    float HalfWidth() const { return _halfWidth; }

    // The place of POINT, searching outwards from the segment HINT (a place found a moment
    // ago), so following a moving truck costs a few segments per look.
    RoutePlace Locate(glm::vec2 point, int hint = -1) const;
    // The ground point at STATION, OFFSET m to the right.
    glm::vec2 PointAt(float station, float offset = 0) const;
    // The road's height at STATION.
    float HeightAt(float station) const;
    // The unit direction of the line at STATION.
    glm::vec2 DirectionAt(float station) const;
    // The line's turn per metre at STATION (1/radius, positive turning right), measured over
    // SPAN m either side so that the 1 m point spacing does not read as kinks.
    float CurvatureAt(float station, float span = 3) const;

  private:
    int SegmentAt(float station) const;

    std::vector<glm::vec2> _points;
    std::vector<float> _stations;  // the station of each point
    std::vector<float> _heights;   // the road's height at each point
    float _halfWidth = 0;
};

// The heading change from A to B in radians, positive turning right (x right, z forward).
float TurnBetween(glm::vec2 a, glm::vec2 b);

}  // namespace autoplay
