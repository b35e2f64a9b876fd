// The vehicle base: engine start, projections, stopping, and the collision damage model.
#include "game/truck/vehicle.h"

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/crane/feedback_texts_canvas.h"
#include "game/crane/pickable_model.h"
#include "game/economy/iap_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/modes/pvp_level_controller.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/presentation/particle_manager.h"
#include "game/truck/camera_controller.h"

namespace game {
namespace {

// Gives vehicles their delayed engine start, wheel projections and collision damage.
// OnCollisionEnter passes a hard contact to CountHit and a worker contact to HitWorker. CountHit
// closes _canHit, adds damage, advances the smoke and refreshes the health bar; at the blast limit
// it calls the derived class's Blast and fails the level. EnableCollision, invoked after a delay,
// opens _canHit again. Awake has to run first, because it fills the body and controller references
// that the other methods read.
constexpr float kHitShake = 1, kHitShakeTime = 0.25f;
constexpr float kHitEffectLifetime = 2;  // s
constexpr float kBadPopUpTime = 2;       // s

// The cargo rides on the truck and touches it all the time: contacts with it never count.
bool IsCargo(const engine::Collision& collision) {
    // The model component may sit on the collider's own object or on the object the collision
    // names, and either pointer may be null, so both are tried.
    if (collision.collider != nullptr &&
        collision.collider->gameObject->GetComponent<PickableModel>() != nullptr)
        return true;
    return collision.gameObject != nullptr &&
           collision.gameObject->GetComponent<PickableModel>() != nullptr;
}

bool IsWorker(const engine::Collision& collision) {
    if (collision.collider != nullptr && collision.collider->gameObject->CompareTag("worker"))
        return true;
    return collision.gameObject != nullptr && collision.gameObject->CompareTag("worker");
}

void ShowRedLayer(bool value) {
    if (Gameplay_UiManager* hud = Gameplay_UiManager::Instance.Get())
        hud->EnableRedLayer(value);
}

}  // namespace

// Lower bounds belong to the worse band: 19.9 gives 3 stars, 20 gives 2 and 50 gives 1. Negative
// damage and NaN fall through to 1.
int StarsForDamage(float damage) {
    if (damage >= 0 && damage < 20)
        return 3;
    if (damage >= 20 && damage < 50)
        return 2;
    return 1;
}

void Vehicle::Awake() {
    _rb = gameObject->GetComponent<engine::Rigidbody>();
    _vehicleController = gameObject->GetComponent<engine::VehicleController>();
}

void Vehicle::Start() {
    Init();
}

void Vehicle::OnEnable() {
    // Switching the vehicle off and on within the delay restarts the wait instead of leaving two
    // engine starts pending.
    if (_cor)
        StopCoroutine(_cor);
    _cor = StartCoroutine(StartEngineAfterDelay());
}

engine::Routine Vehicle::StartEngineAfterDelay() {
    co_await engine::Seconds{kStartDelay};
    if (engine::VehicleController* controller = _vehicleController.Get())
        controller->StartEngine();
    Show(frontWheelProjector, true);
    Show(rearWheelProjector, false);
}

void Vehicle::Update() {
    const engine::Input& input = GetEngine().input;
    // _input stays true from the press to the release, not just for the frame of the press.
    if (input.GetMouseButtonDown(0))
        _input = true;
    if (input.GetMouseButtonUp(0))
        _input = false;
}

void Vehicle::SetMaxSpeed(float value) {
    if (engine::VehicleController* controller = _vehicleController.Get())
        controller->maxSpeed = value;
}

void Vehicle::SetMaxSteeringAngle(float value) {
    if (engine::VehicleController* controller = _vehicleController.Get())
        controller->maxSteerAngle = value;
}

void Vehicle::SetDamageImpact(float value) {
    _damageImpact = value;
}

void Vehicle::SetSpeedAsSteeringAngle(float) {}

// Shows the projection for the present _gear and then flips it, so successive calls alternate:
// true shows the front and leaves false, and the next call shows the rear.
void Vehicle::ChangeProjection() {
    Show(frontWheelProjector, _gear);
    Show(rearWheelProjector, !_gear);
    _gear = !_gear;
}

void Vehicle::DisableDriveProjection() {
    Show(frontWheelProjector, false);
    Show(rearWheelProjector, false);
}

engine::Rigidbody* Vehicle::GetRigidBody() const {
    // Looked up on each call instead of read from _rb, so it also works before Awake.
    return gameObject->GetComponent<engine::Rigidbody>();
}

void Vehicle::StopCar(bool toggle) {
    engine::Rigidbody* body = _rb.Get();
    if (body == nullptr)
        return;
    if (toggle) {
        body->constraints = engine::RigidbodyConstraints::FreezeAll;
        DisableDriveProjection();
    } else {
        // Releasing clears every constraint, including any the body had before it was stopped, and
        // does not bring the projections back.
        body->constraints = engine::RigidbodyConstraints::None;
    }
}

int Vehicle::GetStars() const {
    return StarsForDamage(_damage);
}

void Vehicle::EnableStatementUI(bool value) {
    Show(statementUI, value);
}

void Vehicle::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsEnabled()) {
        Debug::Log("Vehicle '" + gameObject->Path() + "' is switched off: the contact is ignored");
        return;
    }
    if (_canHit) {
        // The speed is relative, so something running into a standing truck counts as well. A
        // contact at exactly kHitSpeed does not.
        if (!IsCargo(collision) && glm::length(collision.relativeVelocity) > kHitSpeed)
            CountHit(collision);
        // No speed limit applies to a worker, and this test also follows a counted hit, so a hard
        // contact with a worker runs both handlers.
        if (IsWorker(collision))
            HitWorker();
    }
    // Scheduled for light contacts too. HitWorker leaves _canHit open but turns the red layer on,
    // and this call is what turns it off again.
    Invoke("EnableCollision", kRearmDelay);
}

void Vehicle::CountHit(const engine::Collision& collision) {
    // Closed at once so that the further contacts of the same crash add no damage until
    // EnableCollision runs.
    _canHit = false;
    if (CameraController* cameras = CameraController::instance.Get())
        cameras->ShakeTruckCamera(kHitShake, kHitShakeTime);
    ShowRedLayer(true);
    if (ParticleManager* particles = ParticleManager::Instance.Get()) {
        // A collision may carry no contact points; the effect then appears at the vehicle's own
        // position.
        const glm::vec3 at =
            collision.contactCount > 0 ? collision.GetContact(0).point : transform->Position();
        particles->SpawnParticle("HitCar", at, kHitEffectLifetime);
    }
    if (FeedbackTextsCanvas* feedback = FeedbackTextsCanvas::instance.Get())
        feedback->ShowPopUps(false, kBadPopUpTime);
    // Placed after the shake, red layer and pop-up: a player with no damage still sees the hit,
    // but damage, smoke and blast stay as they were.
    if (IAPController::NoDamage())
        return;
    // With _damage at 15 and an impact of 10 this gives 25, and GetStars drops from 3 to 2. The
    // health bar is refreshed after this line because it reads the new total.
    _damage += _damageImpact;
    EnableFire();
    Debug::LogError("Damage" + engine::ToText(_damageImpact));
    UpdateHealthBar();
    // A destroyed vehicle stays destroyed: later hits add damage but never blast again.
    if (_damage >= kBlastDamage && !_blasted) {
        _blasted = true;
        Debug::LogError("Blast");
        Blast();
        Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::Failure);
        if (GameController* level = GameController::instance.Get())
            level->LevelFailed();
        if (PvPLevelController* race = PvPLevelController::instance.Get())
            race->LevelFailed();
    }
}

// Fails the level on the first contact whatever the damage so far, and adds none itself.
void Vehicle::HitWorker() {
    ShowRedLayer(true);
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::Failure);
    if (IAPController::NoDamage())
        return;
    if (GameController* level = GameController::instance.Get())
        level->LevelFailed();
}

void Vehicle::EnableCollision() {
    _canHit = true;
    ShowRedLayer(false);
    // Several contacts may each have scheduled this method; the first to run drops the others.
    CancelInvoke("EnableCollision");
}

// Shows one smoke stage at a time and stays on the last one: with 3 stages and _fire at 0,
// successive hits show stages 0, 1, 2 and 2.
void Vehicle::EnableFire() {
    for (const engine::Ref<engine::GameObject>& stage : smokeParticles)
        Show(stage, false);
    const int count = static_cast<int>(smokeParticles.size());
    // Fewer than two stages show nothing. The count test also guards the index, because _fire
    // becomes -1 when the list is empty.
    if (count >= 2 && _fire < count)
        Show(smokeParticles[static_cast<size_t>(_fire)], true);
    ++_fire;
    if (_fire >= count)
        _fire = count - 1;
}

void Vehicle::Reflect(engine::Reflector<Vehicle>& r) {
    r.Field("_damageImpact", &Vehicle::_damageImpact)
        .Field("frontWheelProjector", &Vehicle::frontWheelProjector)
        .Field("rearWheelProjector", &Vehicle::rearWheelProjector)
        .Field("statementUI", &Vehicle::statementUI)
        .Field("smokeParticles", &Vehicle::smokeParticles)
        .Method("SetMaxSpeed", &Vehicle::SetMaxSpeed)
        .Method("SetMaxSteeringAngle", &Vehicle::SetMaxSteeringAngle)
        .Method("SetDamageImpact", &Vehicle::SetDamageImpact)
        .Method("ChangeProjection", &Vehicle::ChangeProjection)
        .Method("StopCar", &Vehicle::StopCar)
        .Method("EnableStatementUI", &Vehicle::EnableStatementUI)
        .Method("EnableCollision", &Vehicle::EnableCollision)
        .Check(&Vehicle::Validate)
        .CheckLinks(&Vehicle::ValidateLinks);
}

void Vehicle::Validate(const Vehicle& vehicle, engine::FieldProblems& problems) {
    // Zero is accepted: hits then keep their effects but add no damage.
    if (vehicle._damageImpact < 0)
        problems.Add("_damageImpact", "damage impact " + engine::ToText(vehicle._damageImpact) +
                                          " is negative; a hit adds this much damage, so give "
                                          "0 or more");
}

void Vehicle::ValidateLinks(const Vehicle& vehicle, engine::FieldProblems& problems) {
    // An empty list is valid, since EnableFire then has nothing to show; only entries that name no
    // object are reported.
    for (size_t i = 0; i < vehicle.smokeParticles.size(); ++i) {
        if (!vehicle.smokeParticles[i])
            problems.Add("smokeParticles[" + std::to_string(i) + "]",
                         "names no object; point it at a smoke stage or remove the entry");
    }
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::Vehicle)
