// GiveWayShuttle: a yard vehicle (a forklift) shuttling to and fro along its local x across
// a lane, between -travel and +travel, `speed` radians of its cycle a second from `phase`,
// that gives way as its driver would: while anything moving under physics (a truck, loose
// cargo) stands within `lookAhead` m of its leading end, or presses on its front half, it
// waits where it is, and goes on the same way once the way is clear. A truck that drives
// into its side is still hit; a truck caught in its lane is never rammed.
//
// The leading end is `frontReach` m ahead of its centre going +x and `backReach` m behind
// it going -x. It builds its own trigger around itself and the look-ahead at both ends, so
// the rays that look along its way are cast only while something is near.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "game/truck/trigger_occupants.h"

namespace engine {
class Collider;
}

namespace game {

class GiveWayShuttle : public engine::Behaviour {
  public:
    float travel = 5.5f;      // m each way from where it was placed
    float speed = 0.5f;       // radians of the cycle per second
    float phase = 0;          // radians; 0 is at the middle going +x
    float frontReach = 2.4f;  // m from its centre to its +x end
    float backReach = 1.4f;   // m from its centre to its -x end
    float width = 1.2f;       // m across its way
    float height = 2.4f;      // m it stands, from its base
    float lookAhead = 2.5f;   // m ahead of its leading end it keeps clear

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    // Metres from where it was placed along its way, now.
    float Offset() const;
    // +1 going +x, -1 going -x.
    float Heading() const;
    // Whether it waited for something in its way this frame.
    bool GivingWay() const { return _givingWay; }

    static void Reflect(engine::Reflector<GiveWayShuttle>& r);
    static void Validate(const GiveWayShuttle& shuttle, engine::FieldProblems& problems);

  private:
    void BuildWayTrigger();
    bool SomethingAhead() const;
    void Pose();

    TriggerOccupants _near;    // bodies moving under physics inside the way trigger
    glm::vec3 _home{0};        // the local position it was placed at
    float _cycle = 0;          // radians, kept in [0, 2 pi)
    float _pressedAt = -1e9f;  // game time something last pressed on its front half
    bool _givingWay = false;
};

}  // namespace game
