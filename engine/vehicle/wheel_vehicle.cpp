// btRaycastVehicle behind WheelVehicle. Our settings are in newtons and metres; Bullet's
// spring and damper are per kilogram of chassis, and its brake is an impulse per step, so
// both are converted here. Axes: right = X, up = Y, forward = Z.
#include "engine/vehicle/wheel_vehicle.h"

#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/physics/bullet_math.h"

namespace engine {
namespace {

// Keeps a table of wheel slots and mirrors the live, enabled ones into a btRaycastVehicle, which
// Rebuild refills whenever a wheel, its settings or the chassis changes. In a step, OnPreStep
// pushes the stored commands to Bullet, the registered action casts the rays and applies the
// forces, and OnPostStep copies the results into the slots. A slot's index is its public id and
// stays put, while bulletIndex is reassigned by Rebuild and is -1 for a wheel left out. Once the
// chassis is destroyed the slots stay readable, but nothing is simulated.
constexpr float kMaxSuspensionForce = 1e7f;  // N; Bullet's default 6 kN would drop a truck

float Radians(float degrees) {
    return degrees * glm::pi<float>() / 180.0f;
}
float Degrees(float radians) {
    return radians * 180.0f / glm::pi<float>();
}

}  // namespace

// State and Settings return references, so an id that is not live gets one of these shared
// defaults.
const WheelState WheelVehicle::kNoState{};
const WheelSettings WheelVehicle::kNoSettings{};

// Wheel rays see solid shapes of layers the chassis collides with, never the chassis itself,
// triggers, or ignored bodies.
class WheelVehicle::Raycaster : public btVehicleRaycaster, public PhysicsWorld::RayFilter {
  public:
    explicit Raycaster(WheelVehicle& owner) : _owner(owner) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        // Bullet casts the wheels in order, so the n-th cast of a step is wheel n's.
        const size_t slot = next < hits.size() ? next++ : hits.size();
        // Cleared before the cast, so a miss does not leave the previous step's object behind.
        if (slot < hits.size())
            hits[slot] = {};
        // AcceptObject filters by this layer during the cast below, so it must be read first.
        _layer = _owner._world.BodyLayer(_owner._chassis);
        PhysicsWorld::RayResult ray;
        if (!_owner._world.CastRay(ToGlm(from), ToGlm(to), *this, &ray))
            return nullptr;
        // The fraction runs from 0 at from to 1 at to: a ray from height 2 to height 1 with
        // fraction 0.25 hits at 1.75.
        result.m_hitPointInWorld = from.lerp(to, ray.fraction);
        result.m_hitNormalInWorld = ToBt(ray.normal);
        result.m_distFraction = ray.fraction;
        if (slot < hits.size())
            hits[slot] = {ray.object, ray.shape};
        return const_cast<btCollisionObject*>(ray.object);
    }

    bool AcceptObject(const btCollisionObject& object) const override {
        if (!object.hasContactResponse())
            return false;
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        // One shared bit is enough: group 4 against mask 6 gives 4 and passes, group 8 gives 0 and
        // is refused.
        const int mask = static_cast<int>(_owner._world.Layers().Mask(_layer));
        if (proxy == nullptr || (proxy->m_collisionFilterGroup & mask) == 0)
            return false;
        const BodyId body = _owner._world.OwnerOf(&object);
        if (body == _owner._chassis)
            return false;
        return std::find(_owner._ignored.begin(), _owner._ignored.end(), body) ==
               _owner._ignored.end();
    }

    struct Hit {
        const btCollisionObject* object = nullptr;
        ShapeId shape;
    };
    std::vector<Hit> hits;  // per Bullet wheel index, from the last step
    // The slot the next cast writes to; a cast beyond the end of hits still works but is not
    // recorded.
    size_t next = 0;

  private:
    WheelVehicle& _owner;
    int _layer = 0;
};

class WheelVehicle::Action : public btActionInterface {
  public:
    explicit Action(WheelVehicle& owner) : _owner(owner) {}
    void updateAction(btCollisionWorld*, btScalar step) override { _owner.UpdateAction(step); }
    void debugDraw(btIDebugDraw*) override {}

  private:
    WheelVehicle& _owner;
};

// The raycaster comes before the vehicle, which keeps a raw pointer to it. If the body does not
// exist, _vehicle stays null and _attached false, which makes AddWheel refuse.
WheelVehicle::WheelVehicle(PhysicsWorld& world, BodyId chassis)
    : _world(world),
      _chassis(chassis),
      _raycaster(std::make_unique<Raycaster>(*this)),
      _action(std::make_unique<Action>(*this)) {
    btRigidBody* body = world.BulletBody(chassis);
    if (body == nullptr)
        return;
    _vehicle = std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), body,
                                                  _raycaster.get());
    // Right, up and forward as axis indices; ForwardSpeed reads basis column 2 and must agree with
    // the last one.
    _vehicle->setCoordinateSystem(0, 1, 2);
    world.BulletWorld()->addAction(_action.get());
    world.AddStepListener(this);
    // Sleeping would stop the wheel rays; a vehicle stays awake.
    world.SetNeverSleep(chassis, true);
    _attached = true;
}

// The world holds raw pointers to this object and its action, so they are unregistered before the
// members are freed. The world must outlive an attached vehicle.
WheelVehicle::~WheelVehicle() {
    Detach();
}

// Reached from the destructor and from OnBodyDestroyed; the flag makes a second call do nothing.
void WheelVehicle::Detach() {
    if (!_attached)
        return;
    _world.BulletWorld()->removeAction(_action.get());
    _world.RemoveStepListener(this);
    _world.SetNeverSleep(_chassis, false);
    _attached = false;
}

int WheelVehicle::AddWheel(const WheelSettings& settings, const glm::vec3& mount,
                           std::string* error) {
    if (!_attached) {
        if (error != nullptr)
            *error = "its body no longer exists";
        return -1;
    }
    if (!settings.Validate(error))
        return -1;
    // Takes the first free slot: with wheels 0, 1 and 2 and wheel 1 removed, the next wheel gets
    // id 1. An id kept after RemoveWheel can therefore come to name another wheel.
    size_t index = 0;
    while (index < _wheels.size() && _wheels[index].alive)
        ++index;
    if (index == _wheels.size())
        _wheels.emplace_back();
    Wheel& wheel = _wheels[index];
    // Wipes the commands, spin and state a removed wheel left in the slot.
    wheel = Wheel{};
    wheel.alive = true;
    wheel.settings = settings;
    wheel.mount = mount;
    Rebuild();
    return static_cast<int>(index);
}

// Commands, spin and the enabled flag survive an update. A refusal keeps the old settings and
// mount, and a dead id returns false without writing a reason.
bool WheelVehicle::UpdateWheel(int id, const WheelSettings& settings, const glm::vec3& mount,
                               std::string* error) {
    if (!IsValid(id))
        return false;
    if (!settings.Validate(error))
        return false;
    _wheels[id].settings = settings;
    _wheels[id].mount = mount;
    Rebuild();
    return true;
}

void WheelVehicle::RemoveWheel(int id) {
    if (!IsValid(id))
        return;
    // The slot is only marked, because erasing it would shift the ids of the wheels after it.
    _wheels[id].alive = false;
    Rebuild();
}

void WheelVehicle::SetWheelEnabled(int id, bool enabled) {
    // An unchanged flag returns early, since a rebuild resets the suspension of the whole vehicle.
    if (!IsValid(id) || _wheels[id].enabled == enabled)
        return;
    _wheels[id].enabled = enabled;
    Rebuild();
}

bool WheelVehicle::IsValid(int id) const {
    return id >= 0 && static_cast<size_t>(id) < _wheels.size() && _wheels[id].alive;
}

int WheelVehicle::WheelCount() const {
    return static_cast<int>(
        std::count_if(_wheels.begin(), _wheels.end(), [](const Wheel& w) { return w.alive; }));
}

int WheelVehicle::GroundedWheelCount() const {
    return static_cast<int>(std::count_if(_wheels.begin(), _wheels.end(), [](const Wheel& w) {
        // ReadStates skips a disabled wheel, which keeps its last grounded flag, so enabled must
        // be tested too.
        return w.alive && w.enabled && w.state.grounded;
    }));
}

const WheelSettings& WheelVehicle::Settings(int id) const {
    return IsValid(id) ? _wheels[id].settings : kNoSettings;
}

// Only stores the values; OnPreStep hands them over each step. NaN or infinity becomes 0, and so
// does a negative brake force.
void WheelVehicle::SetCommand(int id, float motorForce, float brakeForce, float steerDegrees) {
    if (!IsValid(id))
        return;
    Wheel& wheel = _wheels[id];
    wheel.motorForce = std::isfinite(motorForce) ? motorForce : 0.0f;
    wheel.brakeForce = std::isfinite(brakeForce) ? std::max(0.0f, brakeForce) : 0.0f;
    wheel.steerDegrees = std::isfinite(steerDegrees) ? steerDegrees : 0.0f;
}

const WheelState& WheelVehicle::State(int id) const {
    return IsValid(id) ? _wheels[id].state : kNoState;
}

float WheelVehicle::ForwardSpeed() const {
    const btRigidBody* body = _world.BulletBody(_chassis);
    if (body == nullptr)
        return 0.0f;
    // The dot product drops sideways and vertical motion: velocity (3, 0, 4) with the chassis
    // facing along Z gives 4.
    const btVector3 forward = body->getWorldTransform().getBasis().getColumn(2);
    return forward.dot(body->getLinearVelocity());
}

void WheelVehicle::IgnoreBody(BodyId body) {
    if (std::find(_ignored.begin(), _ignored.end(), body) == _ignored.end()) {
        _ignored.push_back(body);
    }
}

// btRaycastVehicle has no call to remove a wheel, so its list is emptied and refilled in slot
// order. With slots 0 to 3 and slot 1 disabled, slots 0, 2 and 3 become Bullet wheels 0, 1 and 2.
void WheelVehicle::Rebuild() {
    if (!_attached)
        return;
    _vehicle->m_wheelInfo.clear();
    // Mounts are given in the chassis's own space, but Bullet wants them relative to the centre of
    // mass; directions need only the rotation part.
    const btTransform toFrame = _world.BodyFrame(_chassis).inverse();
    // The floor keeps the divisions below finite when the mass is 0.
    const float mass = std::max(_world.Mass(_chassis), 1e-3f);
    btRaycastVehicle::btVehicleTuning tuning;
    for (Wheel& wheel : _wheels) {
        wheel.bulletIndex = -1;
        if (!wheel.alive || !wheel.enabled)
            continue;
        const WheelSettings& s = wheel.settings;
        const btVector3 down = toFrame.getBasis() * btVector3(0, -1, 0);
        const btVector3 axle = toFrame.getBasis() * btVector3(-1, 0, 0);
        btWheelInfo& info = _vehicle->addWheel(toFrame * ToBt(wheel.mount), down, axle,
                                               s.suspensionRestLength, s.radius, tuning, s.steer);
        // On a 1000 kg chassis, 35000 N/m becomes 35 and a damping of 4500 becomes 4.5.
        info.m_suspensionStiffness = s.suspensionStiffness / mass;
        info.m_wheelsDampingCompression = s.suspensionDamping / mass;
        info.m_wheelsDampingRelaxation = s.suspensionDamping / mass;
        // The wheel may rise by the travel, and never above its mounting point.
        info.m_maxSuspensionTravelCm =
            100.0f * std::min(s.suspensionTravel, s.suspensionRestLength);
        info.m_frictionSlip = s.frictionSlip;
        info.m_rollInfluence = s.rollInfluence;
        info.m_maxSuspensionForce = kMaxSuspensionForce;
        // A new Bullet wheel starts at angle 0; restoring the spin keeps the wheel from visibly
        // jumping at a rebuild.
        info.m_rotation = wheel.spin;
        wheel.bulletIndex = _vehicle->getNumWheels() - 1;
    }
    _vehicle->resetSuspension();
    // ReadStates indexes hits by bulletIndex, so there must be one entry per Bullet wheel even
    // before the first cast.
    _raycaster->hits.assign(static_cast<size_t>(_vehicle->getNumWheels()), {});
}

void WheelVehicle::OnPreStep(float dt) {
    for (const Wheel& wheel : _wheels) {
        if (wheel.bulletIndex < 0)
            continue;
        // Bullet ignores the brake of a wheel that has engine force.
        const float motor = wheel.brakeForce > 0 ? 0.0f : wheel.motorForce;
        _vehicle->applyEngineForce(motor, wheel.bulletIndex);
        // Newtons times seconds give the impulse: 3000 N over a 0.02 s step is 60 N s.
        _vehicle->setBrake(wheel.brakeForce * dt, wheel.bulletIndex);
        _vehicle->setSteeringValue(Radians(wheel.steerDegrees), wheel.bulletIndex);
    }
}

void WheelVehicle::UpdateAction(float step) {
    const btRigidBody* body = _world.BulletBody(_chassis);
    if (body == nullptr || _vehicle->getNumWheels() == 0)
        return;
    // Both paths below cast from wheel 0 upwards, so the count must restart here or hits would
    // land on the wrong wheels.
    _raycaster->next = 0;
    if (body->getInvMass() > 0) {
        _vehicle->updateVehicle(step);
        return;
    }
    // A chassis that does not move by forces: the wheels only find the ground.
    for (int i = 0; i < _vehicle->getNumWheels(); ++i)
        _vehicle->rayCast(_vehicle->getWheelInfo(i));
}

void WheelVehicle::OnPostStep(float) {
    ReadStates();
}

void WheelVehicle::ReadStates() {
    const btRigidBody* body = _world.BulletBody(_chassis);
    if (body == nullptr)
        return;
    // The connection point and down direction are stored relative to the centre of mass, so
    // positions use this transform, while the wheel's rotation starts from the body's own pose.
    const btTransform& chassis = body->getCenterOfMassTransform();
    glm::quat chassisRotation;
    _world.GetPose(_chassis, nullptr, &chassisRotation);
    for (Wheel& wheel : _wheels) {
        if (wheel.bulletIndex < 0)
            continue;
        // Read straight from the wheel info: Bullet's own wheel-transform update clears the
        // contact flag.
        const btWheelInfo& info = _vehicle->getWheelInfo(wheel.bulletIndex);
        WheelState& state = wheel.state;
        const btVector3 mount = chassis(info.m_chassisConnectionPointCS);
        const btVector3 down = chassis.getBasis() * info.m_wheelDirectionCS;
        state.position = ToGlm(mount + down * info.m_raycastInfo.m_suspensionLength);
        // fmod keeps the sign, so the spin can be negative; spinAngle adds a full turn then, and
        // -90 degrees is given as 270.
        wheel.spin = std::fmod(info.m_rotation, 2.0f * glm::pi<float>());
        state.steerAngle = wheel.steerDegrees;
        state.spinAngle =
            Degrees(wheel.spin < 0 ? wheel.spin + 2.0f * glm::pi<float>() : wheel.spin);
        // Applied right to left: spin about the axle, then steering about Y, then the chassis.
        // With the first two swapped, the steering axis would roll round with the wheel.
        state.rotation = chassisRotation *
                         glm::angleAxis(Radians(wheel.steerDegrees), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(wheel.spin, glm::vec3(1, 0, 0));
        state.grounded = info.m_raycastInfo.m_isInContact;
        state.contactPoint = ToGlm(info.m_raycastInfo.m_contactPointWS);
        state.contactNormal = ToGlm(info.m_raycastInfo.m_contactNormalWS);
        state.suspensionLength = info.m_raycastInfo.m_suspensionLength;
        state.suspensionForce = state.grounded ? info.m_wheelsSuspensionForce : 0.0f;
        // The turn of one step scaled to a minute: 7.2 degrees is 0.02 turns, which in a 0.02 s
        // step is one turn a second, or 60 rpm.
        state.rpm = Degrees(info.m_deltaRotation) / 360.0f / _world.FixedDeltaTime() * 60.0f;
        state.grip = info.m_skidInfo;
        state.simulated = true;
        const Raycaster::Hit& hit = _raycaster->hits[wheel.bulletIndex];
        const bool onSomething = state.grounded && hit.object != nullptr;
        state.groundBody = onSomething ? _world.OwnerOf(hit.object) : BodyId{};
        state.groundShape = onSomething ? hit.shape : ShapeId{};
    }
}

void WheelVehicle::OnBodyChanged(BodyId body) {
    // Rebuild bakes the chassis's mass and frame into the Bullet wheels, so they are stale once it
    // changes.
    if (body == _chassis)
        Rebuild();
}

void WheelVehicle::OnBodyDestroyed(BodyId body) {
    if (body == _chassis) {
        // Detach goes first: the action must be off the world before the vehicle it calls is
        // freed.
        Detach();
        _vehicle.reset();
    }
    _ignored.erase(std::remove(_ignored.begin(), _ignored.end(), body), _ignored.end());
}

}  // namespace engine
