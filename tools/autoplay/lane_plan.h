// LanePlan: the line the truck keeps along the road, as a sideways offset from the route
// for every metre of it, chosen around what stands still in the way. A grid of offsets per
// metre is searched for the cheapest line that keeps clear of every still obstacle (with
// room for the truck's half width and a margin, over the length the truck covers), stays
// on the road, prefers the middle and changes sideways no faster than the truck can follow.
// What it passes close by costs more the closer, so a narrow gap is taken in its middle.
// Movers are not planned around: the driver waits for them. Buffers are sized once for the
// route, so planning again during the drive allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/autoplay/obstacles.h"
#include "tools/autoplay/route.h"

namespace autoplay {

// The truck as the plan needs it: metres from its position to its sides, nose and tail.
struct TruckShape {
    float halfWidth = 1;
    float front = 3;
    float rear = 3;
    float Length() const { return front + rear; }
};

class LanePlan {
  public:
    static constexpr float kCell = 0.2f;  // m between offsets tried
    // Metres kept between the truck's side and the road's edge (a kerb may stand there):
    // never less than the least, the wanted room where there is some; in a bend the truck's
    // middle swings inside the arc its ends keep to, so a bend asks for that much more.
    static constexpr float kLeastEdge = 0.15f;
    static constexpr float kEdgeMargin = 0.45f;
    static constexpr float kWantedEdge = 1.2f;
    // Metres between the truck's side and an obstacle's: never less than the least, and
    // the line pays for every bit of the wanted room it gives up, so it takes the middle
    // of a narrow gap and keeps its distance where the road is wide.
    static constexpr float kLeastClearance = 0.15f;
    static constexpr float kWantedClearance = 1.0f;
    static constexpr float kWorkerClearance = 0.6f;  // the least from a worker
    static constexpr float kLengthClearance = 1.0f;  // m before and after an obstacle
    static constexpr int kMaxShift = 2;              // cells per metre the line may move sideways

    void Prepare(const Route& route, const TruckShape& truck);
    // Plans from station FROM, where the truck is OFFSET m to the side, to the route's end,
    // around the obstacles still at game time TIME.
    void Plan(const Route& route, const std::vector<Obstacle>& obstacles, float from, float offset,
              float time);

    // The planned offset at STATION (between the metres, interpolated).
    float OffsetAt(float station) const;
    // The first station where no clear line was found (the plan goes through the least of
    // the obstacles there), or a negative number when the way is clear. Only what lies
    // ahead counts: a truck already alongside something is passing it, not blocked by it.
    float BlockedAt() const { return _blockedAt; }
    bool Planned() const { return !_offsets.empty() && _planned; }

  private:
    int Cells() const { return _cells; }
    float CellOffset(int cell) const { return (cell - (_cells - 1) * 0.5f) * kCell; }
    void MarkObstacles(const std::vector<Obstacle>& obstacles, int first, float time);

    TruckShape _truck;
    int _stations = 0;  // metres of route, plus one
    int _cells = 1;
    std::vector<float> _penalty;  // per station and cell: what being there costs
    std::vector<uint8_t> _ahead;  // per station and cell: inside the room of something ahead
    std::vector<float> _edge;     // per station: the largest offset that keeps off the edge
    std::vector<float> _cost;     // cheapest line to there
    std::vector<int8_t> _step;    // the sideways step that line came by
    std::vector<float> _offsets;  // the chosen offset per station
    float _blockedAt = -1;
    bool _planned = false;
};

}  // namespace autoplay
