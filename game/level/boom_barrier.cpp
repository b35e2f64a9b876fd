// The boom's cycle, held up while a vehicle is under it.
#include "game/level/boom_barrier.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/type_of.h"
#include "engine/physics/collider.h"
#include "game/truck/vehicle.h"
#include "game/truck/vehicle_of.h"

namespace game {

// Derives the boom's pose each frame from one value, _cycle. The trigger callbacks keep _vehicles
// up to date, Update reads it to choose which way _cycle moves, and Pose writes the resulting
// angle to the boom. Because the angle depends on _cycle alone, running the cycle backwards
// retraces the same path without a jump.
CQ_REGISTER_COMPONENT(BoomBarrier)

namespace {
constexpr float kTurn = 2 * std::numbers::pi_v<float>;
}  // namespace

void BoomBarrier::Reflect(engine::Reflector<BoomBarrier>& r) {
    r.Field("boom", &BoomBarrier::boom)
        .Field("raisedAngle", &BoomBarrier::raisedAngle)
        .Field("speed", &BoomBarrier::speed)
        .Field("phase", &BoomBarrier::phase)
        .Check(&BoomBarrier::Validate)
        .CheckLinks(&BoomBarrier::ValidateLinks);
}

void BoomBarrier::Validate(const BoomBarrier& barrier, engine::FieldProblems& problems) {
    // Written as a negated comparison so that a NaN, which fails both tests, is reported as well.
    if (!(barrier.raisedAngle > 0 && barrier.raisedAngle <= 90))
        problems.Add("raisedAngle",
                     engine::Format("raised angle {0} must be above 0 and at most 90 degrees",
                                    barrier.raisedAngle));
    if (!(barrier.speed > 0))
        problems.Add("speed", engine::Format("speed {0} must be above 0 radians a second; a boom "
                                             "that should stay put is not a barrier",
                                             barrier.speed));
}

void BoomBarrier::ValidateLinks(const BoomBarrier& barrier, engine::FieldProblems& problems) {
    if (!barrier.boom)
        problems.Add("boom", "no boom is set: name the object the barrier turns");
}

void BoomBarrier::Awake() {
    _vehicles.Reserve(16);
    // fmod keeps the sign of its input, so a turn is added and the remainder taken again: a phase
    // of -1 starts at about 5.28.
    _cycle = std::fmod(std::fmod(phase, kTurn) + kTurn, kTurn);
    Pose();
}

float BoomBarrier::Angle() const {
    // Maps the sine's -1 to 1 onto 0 to raisedAngle: with 85, a cycle of 0 gives 42.5 degrees, a
    // quarter turn 85 and three quarters of a turn 0.
    return raisedAngle * 0.5f * (1 + std::sin(_cycle));
}

void BoomBarrier::Update() {
    _vehicles.DropGone();
    const float step = speed * GetEngine().time.deltaTime;
    // Lowering is the half of the cycle where the sine falls; with a vehicle under it the
    // boom runs that half backwards, up to the top, and stays there.
    const bool lowering = std::cos(_cycle) < 0;
    // A rising boom carries on as usual. Stepping back past a quarter turn makes the cosine
    // positive again, so the next step goes forward and the boom hovers within about a step of the
    // top.
    _cycle += VehicleUnder() && lowering ? -step : step;
    _cycle = std::fmod(std::fmod(_cycle, kTurn) + kTurn, kTurn);
    Pose();
}

void BoomBarrier::Pose() {
    // Sets all three local angles, so a tilt about x or y given to the boom in the scene is
    // replaced by 0.
    if (engine::Transform* turned = boom.Get())
        turned->SetLocalEulerAngles({0, 0, Angle()});
}

void BoomBarrier::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr)
        return;
    if (Vehicle* vehicle = VehicleOf<Vehicle>(*other))
        _vehicles.Enter(*vehicle->gameObject, *other);
}

void BoomBarrier::OnTriggerExit(engine::Collider* other) {
    if (other != nullptr)
        _vehicles.Exit(*other);
}

}  // namespace game
