// The shuttle's cycle, held while something stands in its way.
#include "game/level/give_way_shuttle.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"

namespace game {

// Moves the object on a sine about its starting position and freezes the cycle while something
// blocks it. Two signals cause a wait: a recent push, timestamped by OnCollisionStay, and a ray
// hit from SomethingAhead, which is asked only while the trigger callbacks have left something in
// _near. Both judge the way by Heading, which comes from the same _cycle as the position. A wait
// leaves _cycle untouched, so the heading holds and the motion resumes from the same point.
CQ_REGISTER_COMPONENT(GiveWayShuttle)

namespace {
constexpr float kTurn = 2 * std::numbers::pi_v<float>;
// Rays this far apart up its height: closer than a truck's frame is deep, so none slips
// between two of them.
constexpr float kRayGap = 0.3f;
constexpr float kLowestRay = 0.3f;     // m above its base, over kerbs and the road's camber
// Bridges frames in which no contact is reported, so that a steady push does not let the shuttle
// creep forward between reports.
constexpr float kPressMemory = 0.15f;  // s a push on its front half keeps it waiting

// The one test for what can hold the shuttle up, shared by the trigger, the rays and the contacts.
// Colliders without a rigidbody, such as plain scenery, and kinematic bodies give null and are
// ignored.
engine::Rigidbody* MovingUnderPhysics(engine::Rigidbody* body) {
    return body != nullptr && !body->isKinematic ? body : nullptr;
}
}  // namespace

void GiveWayShuttle::Reflect(engine::Reflector<GiveWayShuttle>& r) {
    r.Field("travel", &GiveWayShuttle::travel)
        .Field("speed", &GiveWayShuttle::speed)
        .Field("phase", &GiveWayShuttle::phase)
        .Field("frontReach", &GiveWayShuttle::frontReach)
        .Field("backReach", &GiveWayShuttle::backReach)
        .Field("width", &GiveWayShuttle::width)
        .Field("height", &GiveWayShuttle::height)
        .Field("lookAhead", &GiveWayShuttle::lookAhead)
        .Check(&GiveWayShuttle::Validate);
}

void GiveWayShuttle::Validate(const GiveWayShuttle& shuttle, engine::FieldProblems& problems) {
    if (!(shuttle.travel > 0))
        problems.Add("travel", engine::Format("travel {0} must be above 0 m; a shuttle that "
                                              "should stay put is a parked prop",
                                              shuttle.travel));
    if (!(shuttle.speed > 0))
        problems.Add("speed",
                     engine::Format("speed {0} must be above 0 radians a second", shuttle.speed));
    if (!(shuttle.frontReach >= 0))
        problems.Add("frontReach",
                     engine::Format("front reach {0} must be 0 m or more", shuttle.frontReach));
    if (!(shuttle.backReach >= 0))
        problems.Add("backReach",
                     engine::Format("back reach {0} must be 0 m or more", shuttle.backReach));
    if (!(shuttle.width > 0))
        problems.Add("width", engine::Format("width {0} must be above 0 m", shuttle.width));
    // The way trigger is height - kLowestRay tall and the rays start at kLowestRay, so a lower
    // shuttle would get a box without volume and might cast no ray.
    if (!(shuttle.height > kLowestRay))
        problems.Add("height", engine::Format("height {0} must be above {1} m, the lowest it "
                                              "looks",
                                              shuttle.height, kLowestRay));
    if (!(shuttle.lookAhead > 0))
        problems.Add("lookAhead", engine::Format("look-ahead {0} must be above 0 m; a shuttle "
                                                 "that looks nowhere rams what it meets",
                                                 shuttle.lookAhead));
}

void GiveWayShuttle::Awake() {
    _near.Reserve(32);
    // Must be read before Pose runs, since Pose overwrites the local position with an offset from
    // it.
    _home = transform->LocalPosition();
    _cycle = std::fmod(std::fmod(phase, kTurn) + kTurn, kTurn);
    BuildWayTrigger();
    Pose();
}

void GiveWayShuttle::BuildWayTrigger() {
    auto* way = gameObject->AddComponent<engine::BoxCollider>();
    way->isTrigger = true;
    // With the defaults, back is 3.9 and front 4.9, so the box is 8.8 m long and centred at x =
    // 0.5, reaching from -3.9 to 4.9. In height it covers 0.3 to 2.4 m, the same span as the rays,
    // and it is 0.2 m wider than the shuttle on each side.
    const float back = backReach + lookAhead, front = frontReach + lookAhead;
    way->size = {back + front, height - kLowestRay, width + 0.4f};
    way->center = {(front - back) * 0.5f, (kLowestRay + height) * 0.5f, 0};
}

float GiveWayShuttle::Offset() const {
    return travel * std::sin(_cycle);
}

float GiveWayShuttle::Heading() const {
    // The cosine is the slope of the sine in Offset, so its sign is the direction of travel. At
    // either end of the way, where the slope passes through zero, the heading flips.
    return std::cos(_cycle) >= 0 ? 1.0f : -1.0f;
}

void GiveWayShuttle::Update() {
    _near.DropGone();
    const float now = GetEngine().time.time;
    // The push is tested first, so the rays are skipped while it is still fresh. _pressedAt starts
    // far in the past, so a new shuttle is not held by it.
    _givingWay = now - _pressedAt < kPressMemory || (!_near.Empty() && SomethingAhead());
    if (_givingWay)
        return;
    // One fmod is enough here, unlike in Awake: _cycle is already in range and a valid speed only
    // adds to it.
    _cycle = std::fmod(_cycle + speed * GetEngine().time.deltaTime, kTurn);
    Pose();
}

void GiveWayShuttle::Pose() {
    // Computed afresh from _home rather than added to the last position, so rounding errors do not
    // build up over many cycles.
    transform->SetLocalPosition(_home + glm::vec3(Offset(), 0, 0));
}

bool GiveWayShuttle::SomethingAhead() const {
    const float heading = Heading();
    const glm::vec3 along = transform->TransformDirection({heading, 0, 0});
    // From just past its leading end, so its own colliders are not what the rays meet.
    const float end = (heading > 0 ? frontReach : backReach) + 0.02f;
    // Casts a grid of rays: three across, at the middle and both edges, for each height step. With
    // the defaults they start at x = 2.42 going +x and x = -1.42 going -x. Triggers are ignored,
    // so the shuttle's own way trigger does not answer them, and the first hit on a moving body
    // ends the search.
    for (float up = kLowestRay; up <= height; up += kRayGap) {
        for (float across : {-0.5f * width, 0.0f, 0.5f * width}) {
            const glm::vec3 origin = transform->TransformPoint({heading * end, up, across});
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(*this, origin, along, &hit, lookAhead,
                                         engine::kDefaultRaycastLayers,
                                         engine::QueryTriggerInteraction::Ignore) &&
                MovingUnderPhysics(hit.rigidbody) != nullptr)
                return true;
        }
    }
    return false;
}

void GiveWayShuttle::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr)
        return;
    if (engine::Rigidbody* body = MovingUnderPhysics(other->AttachedRigidbody()))
        _near.Enter(*body->gameObject, *other);
}

void GiveWayShuttle::OnTriggerExit(engine::Collider* other) {
    // Not filtered like the entry: a body that turned kinematic while inside must still be taken
    // off the list.
    if (other != nullptr)
        _near.Exit(*other);
}

void GiveWayShuttle::OnCollisionStay(const engine::Collision& collision) {
    // A body pressed on its leading end is too close for the rays to start outside it; a
    // touch behind its middle is left behind by moving on.
    if (MovingUnderPhysics(collision.rigidbody) == nullptr)
        return;
    const float heading = Heading();
    for (int i = 0; i < collision.contactCount; ++i) {
        const glm::vec3 local = transform->InverseTransformPoint(collision.GetContact(i).point);
        // Positive when the contact lies on the side the shuttle is heading for: a contact at x =
        // -1 counts while going -x, but not while going +x. One such contact is enough.
        if (local.x * heading > 0) {
            _pressedAt = GetEngine().time.time;
            return;
        }
    }
}

}  // namespace game
