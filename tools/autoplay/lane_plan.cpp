// The search for the line around the obstacles: cheapest path over a grid of offsets.
#include "tools/autoplay/lane_plan.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {
// Finds the cheapest sideways offset for each metre of the route by dynamic programming. Prepare
// sizes a grid of stations by cells and has to run before Plan. Plan lets MarkObstacles fill the
// penalties, sums them forward station by station, then walks back along the stored steps to write
// the offsets that OffsetAt reads. An obstacle makes a cell dear but never forbids it, so a line
// still comes out of a blocked road and BlockedAt reports where.
constexpr float kBlockedCost = 1000;  // being inside an obstacle's room, per metre
constexpr float kNearCost = 30;       // per square metre of wanted room given up
constexpr float kEdgeCost = 200;      // per metre past the edge margin
constexpr float kNearEdgeCost = 6;    // per square metre of wanted edge room given up
constexpr float kMiddleCost = 0.04f;  // per square metre off the middle
constexpr float kShiftCost = 0.8f;    // per cell of sideways step, squared
}  // namespace

void LanePlan::Prepare(const Route& route, const TruckShape& truck) {
    _truck = truck;
    _stations = static_cast<int>(std::ceil(route.Length())) + 1;
    const float room = std::max(0.0f, route.HalfWidth() - truck.halfWidth - kLeastEdge);
    // The count is odd, so one cell lies exactly on the middle. Half width 4 and truck half width
    // 1 leave 2.85 m of room: 14 cells to each side, 29 in all, from -2.8 to 2.8.
    _cells = 2 * static_cast<int>(std::floor(room / kCell)) + 1;
    _edge.assign(static_cast<size_t>(_stations), 0);
    for (int s = 0; s < _stations; ++s) {
        // The chord of the truck's length across an arc of the bend's radius bulges by
        // length^2 / (8 radius) from it.
        const float bend = std::abs(route.CurvatureAt(static_cast<float>(s), 4));
        // A 6 m truck on a bend of 30 m radius gives 36 / 240 = 0.15 m. The cap keeps a very sharp
        // bend from taking away the whole road.
        const float bulge = std::min(1.5f, truck.Length() * truck.Length() * bend / 8);
        _edge[static_cast<size_t>(s)] =
            std::max(0.0f, route.HalfWidth() - truck.halfWidth - kEdgeMargin - bulge);
    }
    const size_t grid = static_cast<size_t>(_stations) * static_cast<size_t>(_cells);
    _penalty.assign(grid, 0);
    _ahead.assign(grid, 0);
    _cost.assign(grid, 0);
    _step.assign(grid, 0);
    _offsets.assign(static_cast<size_t>(_stations), 0);
    _planned = false;
}

// Rebuilds the rows from FIRST on; earlier rows keep old values, which Plan does not read.
void LanePlan::MarkObstacles(const std::vector<Obstacle>& obstacles, int first, float time) {
    for (int s = first; s < _stations; ++s) {
        float* row = &_penalty[static_cast<size_t>(s) * _cells];
        uint8_t* ahead = &_ahead[static_cast<size_t>(s) * _cells];
        const float edge = _edge[static_cast<size_t>(s)];
        const float soft = kWantedEdge - kEdgeMargin;
        for (int c = 0; c < _cells; ++c) {
            const float l = std::abs(CellOffset(c));
            float cost = kMiddleCost * l * l;
            // The added cell makes even the first step past the edge cost at least 200 * 0.2 = 40.
            if (l > edge)
                cost += kEdgeCost * (l - edge + kCell);
            if (l > edge - soft)
                cost += kNearEdgeCost * (l - edge + soft) * (l - edge + soft);
            row[c] = cost;
            ahead[c] = 0;
        }
    }
    for (const Obstacle& o : obstacles) {
        if (!o.collider || o.Moving(time))
            continue;
        const float least = o.worker ? kWorkerClearance : kLeastClearance;
        const float wanted = o.worker ? kWorkerClearance + kWantedClearance : kWantedClearance;
        // The truck at station s covers s - rear .. s + front.
        const int s0 = std::max(
            first, static_cast<int>(std::floor(o.now.s0 - _truck.front - kLengthClearance)));
        // An obstacle from 50 to 52 with a truck of 3 m to the front and rear marks stations 46 to
        // 56.
        const int s1 = std::min(
            _stations - 1, static_cast<int>(std::ceil(o.now.s1 + _truck.rear + kLengthClearance)));
        const bool isAhead = s0 > first;
        for (int s = s0; s <= s1; ++s) {
            float* row = &_penalty[static_cast<size_t>(s) * _cells];
            uint8_t* ahead = &_ahead[static_cast<size_t>(s) * _cells];
            for (int c = 0; c < _cells; ++c) {
                const float l = CellOffset(c);
                // Room between the truck's side there and the obstacle's (negative: inside).
                const float room =
                    std::max(o.now.l0 - (l + _truck.halfWidth), (l - _truck.halfWidth) - o.now.l1);
                // For an obstacle from 1 to 2 and a half width of 1, offset -0.5 leaves max(0.5,
                // -3.5) = 0.5 m. That is above the least 0.15 but 0.5 short of the wanted 1, so it
                // costs 30 * 0.25 = 7.5.
                if (room < least) {
                    row[c] += kBlockedCost;
                    ahead[c] = ahead[c] || isAhead;
                } else if (room < wanted) {
                    row[c] += kNearCost * (wanted - room) * (wanted - room);
                }
            }
        }
    }
}

void LanePlan::Plan(const Route& route, const std::vector<Obstacle>& obstacles, float from,
                    float offset, float time) {
    if (_stations < 2 || route.Empty())
        return;
    const int first = std::clamp(static_cast<int>(std::floor(from)), 0, _stations - 1);
    MarkObstacles(obstacles, first, time);
    const int cells = _cells;
    float* row = &_cost[static_cast<size_t>(first) * cells];
    const float* penalty = &_penalty[static_cast<size_t>(first) * cells];
    for (int c = 0; c < cells; ++c) {
        const float d = CellOffset(c) - offset;
        // The start is drawn to the truck's present offset, not forced onto it: beginning 0.4 m
        // away costs 0.32.
        row[c] = penalty[c] + 2 * d * d;
        _step[static_cast<size_t>(first) * cells + c] = 0;
    }
    for (int s = first + 1; s < _stations; ++s) {
        const float* before = &_cost[static_cast<size_t>(s - 1) * cells];
        float* here = &_cost[static_cast<size_t>(s) * cells];
        int8_t* step = &_step[static_cast<size_t>(s) * cells];
        penalty = &_penalty[static_cast<size_t>(s) * cells];
        for (int c = 0; c < cells; ++c) {
            float best = 1e30f;
            int8_t bestStep = 0;
            // A shift of k means the line came from cell c - k. No shift is always possible, so a
            // best is always found.
            for (int k = -kMaxShift; k <= kMaxShift; ++k) {
                const int p = c - k;
                if (p < 0 || p >= cells)
                    continue;
                const float cost = before[p] + kShiftCost * static_cast<float>(k * k);
                if (cost < best) {
                    best = cost;
                    bestStep = static_cast<int8_t>(k);
                }
            }
            here[c] = best + penalty[c];
            step[c] = bestStep;
        }
    }
    // Back from the cheapest end.
    const float* last = &_cost[static_cast<size_t>(_stations - 1) * cells];
    int cell = static_cast<int>(std::min_element(last, last + cells) - last);
    _blockedAt = -1;
    // The walk runs backwards, so the last write to _blockedAt is the blocked station nearest the
    // truck.
    for (int s = _stations - 1; s >= first; --s) {
        _offsets[static_cast<size_t>(s)] = CellOffset(cell);
        if (_ahead[static_cast<size_t>(s) * cells + cell])
            _blockedAt = static_cast<float>(s);
        cell -= _step[static_cast<size_t>(s) * cells + cell];
        cell = std::clamp(cell, 0, cells - 1);
    }
    // Stations behind the start take its offset, so no value of an earlier plan is left there.
    for (int s = 0; s < first; ++s)
        _offsets[static_cast<size_t>(s)] = _offsets[static_cast<size_t>(first)];
    _planned = true;
}

float LanePlan::OffsetAt(float station) const {
    if (_offsets.empty())
        return 0;
    const float at = std::clamp(station, 0.0f, static_cast<float>(_stations - 1));
    // Stops one short of the last station so that i + 1 exists: at station 100 of 0 to 100, i is
    // 99 and t is 1.
    const int i = std::min(static_cast<int>(at), _stations - 2 < 0 ? 0 : _stations - 2);
    if (_stations < 2)
        return _offsets[0];
    const float t = at - static_cast<float>(i);
    return _offsets[static_cast<size_t>(i)] * (1 - t) + _offsets[static_cast<size_t>(i) + 1] * t;
}

}  // namespace autoplay
