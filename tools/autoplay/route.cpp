// The drive line's geometry: places, points and curvature along a polyline.
#include "tools/autoplay/route.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace autoplay {

namespace {
constexpr float kBeyondEnds = 20;  // m the line goes on past either end
}  // namespace

float TurnBetween(glm::vec2 a, glm::vec2 b) {
    // x right and z forward: turning right takes the direction from +z towards +x.
    const float cross = a.y * b.x - a.x * b.y;
    const float dot = a.x * b.x + a.y * b.y;
    return std::atan2(cross, dot);
}

void Route::Build(const std::vector<glm::vec3>& points, float halfWidth) {
    _points.clear();
    _stations.clear();
    _heights.clear();
    _points.reserve(points.size());
    _stations.reserve(points.size());
    _heights.reserve(points.size());
    for (const glm::vec3& p : points) {
        const glm::vec2 at{p.x, p.z};
        if (!_points.empty() && glm::distance(_points.back(), at) < 0.01f)
            continue;
        _stations.push_back(_points.empty() ? 0
                                            : _stations.back() + glm::distance(_points.back(), at));
        _points.push_back(at);
        _heights.push_back(p.y);
    }
    _halfWidth = halfWidth;
}

RoutePlace Route::Locate(glm::vec2 point, int hint) const {
    RoutePlace best;
    if (Empty())
        return best;
    const int segments = static_cast<int>(_points.size()) - 1;
    float bestDistance = 1e30f;
    auto tryOne = [&](int i) {
        const glm::vec2 a = _points[i], b = _points[i + 1];
        const glm::vec2 ab = b - a;
        const float length = _stations[i + 1] - _stations[i];
        // Past either end of the route the line goes on straight for a while, so what stands
        // just beyond the end reads as further along, not as across the road's last metre;
        // only so far, or a point beside a winding road's middle could land on that line.
        const float low = i == 0 ? -kBeyondEnds / length : 0.0f;
        const float high = i == segments - 1 ? 1 + kBeyondEnds / length : 1.0f;
        const float t = std::clamp(glm::dot(point - a, ab) / (length * length), low, high);
        const glm::vec2 foot = a + ab * t;
        const float distance = glm::distance(point, foot);
        if (distance < bestDistance) {
            bestDistance = distance;
            best.segment = i;
            best.station = _stations[i] + t * length;
            const glm::vec2 dir = ab / length;
            // Right of the direction (x right, z forward) is (dir.y, -dir.x).
            best.offset = glm::dot(point - a, glm::vec2(dir.y, -dir.x));
        }
    };
    if (hint < 0 || hint >= segments) {
        for (int i = 0; i < segments; ++i)
            tryOne(i);
        return best;
    }
    // Outwards from the hint until the segments are clearly farther than the best found.
    tryOne(hint);
    for (int step = 1; step < segments; ++step) {
        const int before = hint - step, after = hint + step;
        if (before < 0 && after >= segments)
            break;
        if (before >= 0)
            tryOne(before);
        if (after < segments)
            tryOne(after);
        const float reach =
            std::min(before >= 0 ? _stations[hint] - _stations[before + 1] : 1e30f,
                     after < segments ? _stations[after] - _stations[hint + 1] : 1e30f);
        if (reach > bestDistance + 2)
            break;
    }
    return best;
}

int Route::SegmentAt(float station) const {
    const auto it = std::upper_bound(_stations.begin(), _stations.end(), station);
    const int index = static_cast<int>(it - _stations.begin()) - 1;
    return std::clamp(index, 0, static_cast<int>(_points.size()) - 2);
}

glm::vec2 Route::PointAt(float station, float offset) const {
    if (Empty())
        return {0, 0};
    const int i = SegmentAt(station);
    const float length = _stations[i + 1] - _stations[i];
    const glm::vec2 dir = (_points[i + 1] - _points[i]) / length;
    const glm::vec2 on = _points[i] + dir * (station - _stations[i]);
    return on + glm::vec2(dir.y, -dir.x) * offset;
}

float Route::HeightAt(float station) const {
    if (Empty())
        return 0;
    const int i = SegmentAt(station);
    const float t =
        std::clamp((station - _stations[i]) / (_stations[i + 1] - _stations[i]), 0.0f, 1.0f);
    return _heights[i] + (_heights[i + 1] - _heights[i]) * t;
}

glm::vec2 Route::DirectionAt(float station) const {
    if (Empty())
        return {0, 1};
    const int i = SegmentAt(station);
    return glm::normalize(_points[i + 1] - _points[i]);
}

float Route::CurvatureAt(float station, float span) const {
    if (Empty())
        return 0;
    const float from = std::max(0.0f, station - span);
    const float to = std::min(Length(), station + span);
    if (to - from < 0.5f)
        return 0;
    return TurnBetween(DirectionAt(from), DirectionAt(to)) / (to - from);
}

}  // namespace autoplay
