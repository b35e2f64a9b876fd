// The player's truck through a classic level: loading, securing, the drive hand-over, the
// health bar, the blast and the overload failure.
#include "game/truck/truck_script.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "engine/vehicle/vehicle_manager.h"
#include "engine/vehicle/wheel_collider.h"
#include "game/crane/pickable_model.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "game/data/game_data_manager.h"
#include "game/data/mission.h"
#include "game/economy/ui_level_fail.h"
#include "game/flow/game_controller.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/modes/on_boarding_controller.h"
#include "game/presentation/lightning_setting.h"
#include "game/presentation/particle_manager.h"
#include "game/truck/camera_controller.h"

namespace game {
namespace {

// Takes the player's truck from waiting to driving or failing. InitTruck holds it still,
// EnableTruckSecuringPart stores the cargo and shows the first side, ChangeTruckSide alternates
// the sides, and ReadyForDrive releases the truck with its cargo. The cargo reference is shared by
// these steps, and ReadyForDrive and AssignRopeTarget refuse to work without it. A load above the
// rating leaves this path through OverloadFail, which strips the wheels and fails the level after
// a delay.
constexpr float kSecondSideHintDelay = 0.5f;  // s
constexpr float kMarkerShrinkTime = 0.25f;    // s
constexpr float kOverloadShake = 3, kOverloadShakeTime = 0.5f;
constexpr float kWheelSpin = 100;        // N m per axis, at most, of a wheel coming off
constexpr float kOverloadFailDelay = 1;  // s

// A rope end offered (its collider takes touches, its ring shows) or put away.
void Offer(Rope& end, bool value) {
    // An end without a collider still has its ring switched.
    if (engine::Collider* collider = end.gameObject->GetComponent<engine::Collider>())
        collider->SetEnabled(value);
    end.EnableCircle(value);
}

}  // namespace

void TruckScript::InitTruck() {
    engine::VehicleController* controller = _vehicleController.Get();
    // At night both beams stay off while the truck waits; ReadyForDriveOnly turns the high beams
    // on. By day the lights are not touched.
    if (LightningSetting::IsNight() && controller != nullptr) {
        controller->SetLowBeamHeadlights(false);
        controller->SetHighBeamHeadlights(false);
    }
    // A kinematic body is not pushed by contacts, so cargo coming down on the truck cannot shift
    // it.
    if (engine::Rigidbody* body = _rb.Get())
        body->isKinematic = true;
    // The trailer waits with the truck; ReadyForDriveOnly releases both.
    if (engine::Rigidbody* trailer = trailerRb.Get())
        trailer->isKinematic = true;
    if (controller != nullptr)
        controller->SetCanControl(false);
}

void TruckScript::ReadyForLoading() {
    // ChangeTruckSide hides the drop area again when securing begins.
    if (ObjectDropAreaScript* area = currentTruckDetail.objectDropArea.Get())
        area->gameObject->SetActive(true);
}

void TruckScript::EnableTruckSecuringPart(PickableObject* pickableObject) {
    myPickableObject = pickableObject;
    // Comes after the cargo is stored, because the side change also switches the cargo's own
    // hooks. On a truck whose side was not changed before, this shows the left side.
    ChangeTruckSide();
    // Rebuilt from nothing, so a second call does not double the target given to InitHooksTarget.
    // Without a level object the list stays empty and the target is 0.
    allRopeHooks.clear();
    if (engine::GameObject* level = currentTruckDetail.level.Get()) {
        for (Rope* end : level->GetComponentsInChildren<Rope>(true))
            allRopeHooks.emplace_back(end);
    }
    if (GameController* controller = GameController::instance.Get())
        controller->InitHooksTarget(static_cast<int>(allRopeHooks.size()));
    // The cargo is on the truck now: one too heavy for it breaks it at once, where the player
    // sees the load and the truck's capacity together.
    if (const Mission* mission = GameDataManager::CurrentClassicMission()) {
        // A load equal to the rating still holds: with ratedLoad 1000, a weight of 1000 passes and
        // 1001 breaks the truck. Without a current mission or a cargo there is no check.
        if (pickableObject != nullptr && IsOverloadedBy(static_cast<float>(mission->objectWeight)))
            OverloadFail();
    }
}

// ChangeTruckSide indexes the cameras with _side, which is 0 or 1, so both entries must exist;
// this test keeps that index in range. The error is logged once per truck, while the answer stays
// false for as long as a camera is missing.
bool TruckScript::HasSideCameras() {
    const std::vector<engine::Ref<engine::GameObject>>& cameras = currentTruckDetail.sideCameras;
    if (cameras.size() >= 2 && cameras[0] && cameras[1])
        return true;
    if (!_reportedNoSideCamera) {
        _reportedNoSideCamera = true;
        Debug::LogError("TruckScript '" + gameObject->Path() +
                        "': currentTruckDetail.sideCameras needs a camera at index 0 and 1; "
                        "the truck sides cannot be switched");
    }
    return false;
}

bool TruckScript::HasCargo(const char* operation) {
    if (myPickableObject)
        return true;
    // One flag serves both callers: after ReadyForDrive has logged the problem, AssignRopeTarget
    // returns quietly, so the log names the first operation refused.
    if (!_reportedNoCargo) {
        _reportedNoCargo = true;
        Debug::LogError(engine::Format(
            "TruckScript '{0}'.{1}: no cargo is set on the truck (myPickableObject); call "
            "EnableTruckSecuringPart with the cargo first. Nothing was done",
            gameObject->Path(), operation));
    }
    return false;
}

// Puts both sides away, then offers one, so the result does not depend on what was shown before.
// _side holds the side this call shows and is flipped on the way: 0 shows the left and leaves 1, 1
// shows the right and leaves 0. Between calls Side() therefore gives the side that comes next, not
// the one on screen.
void TruckScript::ChangeTruckSide() {
    if (!HasSideCameras())
        return;
    TruckLevelDetail& detail = currentTruckDetail;
    if (ObjectDropAreaScript* area = detail.objectDropArea.Get())
        area->gameObject->SetActive(false);
    for (const engine::Ref<engine::GameObject>& camera : detail.sideCameras)
        Show(camera, false);
    for (auto* side : {&detail.ropeHooksLeft, &detail.ropeHooksRight}) {
        for (const engine::Ref<Rope>& end : *side) {
            if (Rope* rope = end.Get())
                Offer(*rope, false);
        }
    }
    // Must stay ahead of the flip below, since the index is the side being shown now.
    Show(detail.sideCameras[static_cast<size_t>(_side)], true);
    // Keeps the shown side for the rest of the method, as _side already means the next one after
    // the following line.
    const bool right = _side == 1;
    _side = right ? 0 : 1;
    Show(right ? detail.ropeHooksRightParent : detail.ropeHooksLeftParent, true);
    for (const engine::Ref<Rope>& end : right ? detail.ropeHooksRight : detail.ropeHooksLeft) {
        Rope* rope = end.Get();
        // An end that is already tied stays put away, so returning to a side offers just the ropes
        // still to be tied.
        if (rope != nullptr && !rope->isAttached)
            Offer(*rope, true);
    }
    // The right side is the second one shown, hence the hint about the second connection here.
    if (right) {
        if (OnBoardingController* onboarding = OnBoardingController::instance.Get())
            onboarding->EnableOnBoarding("SecondRopeConnection", kSecondSideHintDelay);
    }
    if (PickableObject* cargo = myPickableObject.Get())
        cargo->ChangeObjectHooksSide();
}

// Counts afresh from allRopeHooks instead of keeping a tally, so it depends only on the current
// state of the ropes. The controller hears each running count: with 3 of 4 ends attached it gets
// 1, 2 and 3, and with none attached it gets no call.
void TruckScript::UpdateHooks() {
    GameController* controller = GameController::instance.Get();
    int attached = 0;
    for (const engine::Ref<Rope>& end : allRopeHooks) {
        Rope* rope = end.Get();
        if (rope == nullptr || !rope->isAttached)
            continue;
        ++attached;
        if (controller != nullptr)
            controller->UpdateHooks(attached);
    }
}

// Undoes the hold that InitTruck put on the truck and its trailer. It needs no cargo, so it also
// serves a drive without one.
void TruckScript::ReadyForDriveOnly() {
    SetEnabled(true);
    if (engine::VehicleController* controller = _vehicleController.Get()) {
        controller->SetCanControl(true);
        controller->SetEnabled(true);
        // Player control means the player's input reaches this truck.
        engine::VehicleManager::Of(GetEngine()).SetActivePlayerVehicle(controller);
    }
    if (engine::Rigidbody* body = _rb.Get()) {
        body->isKinematic = false;
        // Clears a freeze left by StopCar, which would hold the truck in place even when it is no
        // longer kinematic.
        body->constraints = engine::RigidbodyConstraints::None;
    }
    if (engine::Rigidbody* trailer = trailerRb.Get())
        trailer->isKinematic = false;
    // Nothing in this method hides the marker again; ReadyForDrive arranges that through
    // ParentCargoAgain.
    EnableStatementUI(true);
    if (LightningSetting::IsNight()) {
        if (engine::VehicleController* controller = _vehicleController.Get()) {
            controller->SetLowBeamHeadlights(false);
            controller->SetHighBeamHeadlights(true);
        }
    }
}

void TruckScript::ReadyForDrive() {
    // Tested before anything is released, so a refused call leaves the truck waiting, and the
    // cargo pointer below can be used without another test.
    if (!HasCargo("ReadyForDrive"))
        return;
    ReadyForDriveOnly();
    // Both parents are switched on because ChangeTruckSide shows just the parent of the side it
    // offers.
    Show(currentTruckDetail.ropeHooksLeftParent, true);
    Show(currentTruckDetail.ropeHooksRightParent, true);
    PickableObject* cargo = myPickableObject.Get();
    if (PickableModel* model = cargo->myModel.Get())
        model->SetEnabled(true);
    if (engine::GameObject* body = cargo->myObject.Get())
        body->transform->SetParent(transform, true);
    cargo->SetForDrive();
    // Called by name, the same one that Reflect registers, so the two strings must change
    // together.
    Invoke("ParentCargoAgain", kMarkerHideDelay);
}

// Runs 2 s after the drive starts. If AssignRopeTarget has detached the cargo body in the
// meantime, this puts it back on the truck; then the marker shrinks away.
void TruckScript::ParentCargoAgain() {
    if (PickableObject* cargo = myPickableObject.Get()) {
        if (engine::GameObject* body = cargo->myObject.Get())
            body->transform->SetParent(transform, true);
    }
    engine::GameObject* marker = statementUI.Get();
    if (marker == nullptr)
        return;
    // The tween ends later, when the marker may already be destroyed, so the callback holds a
    // reference and tests it instead of keeping the raw pointer.
    engine::Ref<engine::GameObject> markerRef(marker);
    engine::Tween::Scale(marker->transform, 0.0f, kMarkerShrinkTime).OnComplete([markerRef] {
        if (engine::GameObject* shown = markerRef.Get())
            shown->SetActive(false);
    });
}

// Moves the far ends of the ropes on both sides from the truck's hooks to the cargo body, so the
// ropes follow the cargo. Without a body the lines keep their attachment, but the rings are still
// hidden.
void TruckScript::AssignRopeTarget() {
    if (!HasCargo("AssignRopeTarget"))
        return;
    PickableObject* cargo = myPickableObject.Get();
    engine::GameObject* body = cargo->myObject.Get();
    for (auto* side : {&currentTruckDetail.ropeHooksLeft, &currentTruckDetail.ropeHooksRight}) {
        for (const engine::Ref<Rope>& end : *side) {
            Rope* rope = end.Get();
            if (rope == nullptr)
                continue;
            engine::VerletRope* line = rope->rope.Get();
            if (line != nullptr && body != nullptr) {
                // The far end stays where the player tied it, now riding on the cargo.
                const glm::vec3 tiedAt = rope->transform->Position();
                // The tied point is stored in the body's own space so that it moves and turns with
                // the body. For an unrotated, unscaled body at (0, 2, 0), a rope tied at (1, 3, 0)
                // is attached at local (1, 1, 0).
                line->SetAttachment(engine::RopeEnd::End, body->transform,
                                    body->transform->InverseTransformPoint(tiedAt));
            }
            rope->EnableCircle(false);
        }
    }
    // ReadyForDrive and ParentCargoAgain set the truck as parent, so whichever of these calls
    // comes last decides whether the cargo is carried by it.
    if (body != nullptr)
        body->transform->SetParent(nullptr, true);
    EnableCircles(cargo->ropeHooksPlacerLeft.Get(), false);
    EnableCircles(cargo->ropeHooksPlacerRight.Get(), false);
}

void TruckScript::UpdateHealthBar() {
    if (Gameplay_UiManager* hud = Gameplay_UiManager::Instance.Get())
        hud->UpdateHealthBar(_damage);
    Debug::LogError("Damage Bar");
}

// CountHit calls this the first time damage reaches the blast limit, and fails the level itself
// afterwards; here are just the effects and the cargo's reaction.
void TruckScript::Blast() {
    if (CameraController* cameras = CameraController::instance.Get())
        cameras->ShakeTruckCamera(kBlastShake, kBlastShakeTime);
    if (ParticleManager* particles = ParticleManager::Instance.Get())
        particles->SpawnParticle("TruckBlast", transform->Position() + glm::vec3(0, kEffectLift, 0),
                                 kEffectLifetime);
    if (PickableObject* cargo = myPickableObject.Get())
        cargo->InteractWithBlast();
}

void TruckScript::OverloadFail() {
    if (_overloaded)
        return;  // the wheels come off once
    _overloaded = true;
    // A static flag, set ahead of the delayed LevelFailed so that the reason is already known when
    // the level fails.
    UILevelFail::OverloadedFail = true;
    if (CameraController* cameras = CameraController::instance.Get())
        cameras->ShakePickCamera(kOverloadShake, kOverloadShakeTime);
    if (ParticleManager* particles = ParticleManager::Instance.Get())
        particles->SpawnParticle("TruckOverloaded",
                                 transform->Position() + glm::vec3(0, kEffectLift, 0),
                                 kEffectLifetime);
    // InitTruck left the body kinematic; it has to be dynamic to drop once the wheels stop
    // carrying it.
    if (engine::Rigidbody* body = _rb.Get())
        body->isKinematic = false;
    if (engine::VehicleController* controller = _vehicleController.Get()) {
        engine::Random& random = GetEngine().random;
        // A copy: the list is the controller's, and the wheels leave it as they go.
        const std::vector<engine::Ref<engine::WheelCollider>> wheels = controller->Wheels();
        for (const engine::Ref<engine::WheelCollider>& ref : wheels) {
            engine::WheelCollider* wheel = ref.Get();
            if (wheel == nullptr)
                continue;
            // Comes before the model test, so a wheel without a model stops carrying the truck
            // too.
            wheel->SetEnabled(false);
            engine::Transform* model = wheel->wheelModel.Get();
            if (model == nullptr)
                continue;
            // Wheel models carry trigger spheres for the parking areas. A trigger passes through
            // the ground, so it is made solid before the wheel comes loose.
            if (auto* collider = model->gameObject->GetComponentInChildren<engine::Collider>())
                collider->isTrigger = false;
            auto* wheelBody = model->gameObject->AddComponent<engine::Rigidbody>();
            // Detached so that the wheel moves by its own body and no longer follows the truck.
            model->SetParent(nullptr, true);
            // Each axis gets its own random share of the limit: draws of 0.5, -0.2 and 1 give a
            // torque of (50, -20, 100).
            wheelBody->AddTorque(glm::vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                           random.Range(-1.0f, 1.0f)) *
                                 kWheelSpin);
        }
    }
    StartCoroutine(OverloadRoutine());
}

engine::Routine TruckScript::OverloadRoutine() {
    co_await engine::Seconds{kOverloadFailDelay};
    // Looked up after the wait, because the controller may have gone in that second.
    if (GameController* controller = GameController::instance.Get())
        controller->LevelFailed();
}

void TruckScript::Reflect(engine::Reflector<TruckScript>& r) {
    // The base's fields and methods come along here. allRopeHooks is not listed, as it is rebuilt
    // whenever securing starts.
    r.Inherit<Vehicle>()
        .Field("truckType", &TruckScript::truckType)
        .Field("currentTruckDetail", &TruckScript::currentTruckDetail)
        .Field("objectHolder", &TruckScript::objectHolder)
        // Set by the level when securing starts; a test ground may start with it set.
        .Field("myPickableObject", &TruckScript::myPickableObject)
        .Field("trailerRb", &TruckScript::trailerRb)
        .Field("camRot", &TruckScript::camRot)
        .Field("camOffset", &TruckScript::camOffset)
        .Field("ratedLoad", &TruckScript::ratedLoad)
        .Method("InitTruck", &TruckScript::InitTruck)
        .Method("ReadyForLoading", &TruckScript::ReadyForLoading)
        .Method("ChangeTruckSide", &TruckScript::ChangeTruckSide)
        .Method("UpdateHooks", &TruckScript::UpdateHooks)
        .Method("ReadyForDrive", &TruckScript::ReadyForDrive)
        .Method("ReadyForDriveOnly", &TruckScript::ReadyForDriveOnly)
        .Method("AssignRopeTarget", &TruckScript::AssignRopeTarget)
        .Method("OverloadFail", &TruckScript::OverloadFail)
        .Method("ParentCargoAgain", &TruckScript::ParentCargoAgain)
        .Check(&TruckScript::Validate)
        .CheckLinks(&TruckScript::ValidateLinks);
}

void TruckScript::Validate(const TruckScript& truck, engine::FieldProblems& problems) {
    // Written as a negation so that NaN is reported too, since it fails every comparison. The
    // default of 0 is also reported: with it, any cargo of positive weight would overload the
    // truck.
    if (!(truck.ratedLoad > 0))
        problems.Add("ratedLoad",
                     "rated load " + engine::ToText(truck.ratedLoad) +
                         " kg must be above zero; give the truck the cargo weight it carries");
}

void TruckScript::ValidateLinks(const TruckScript& truck, engine::FieldProblems& problems) {
    const TruckLevelDetail& detail = truck.currentTruckDetail;
    const auto& cameras = detail.sideCameras;
    // Covers the two indices that HasSideCameras requires. With one valid camera in the list,
    // index 0 passes and index 1 is reported as missing; an entry that is there but empty gets the
    // other message.
    for (size_t i = 0; i < 2; ++i) {
        if (i >= cameras.size() || !cameras[i])
            problems.Add("currentTruckDetail.sideCameras[" + std::to_string(i) + "]",
                         i >= cameras.size()
                             ? "missing; a truck needs a side camera for each side (index 0 left, "
                               "1 right)"
                             : "names no object; point it at the side's camera object");
    }
    // Reports empty entries by index and accepts an empty list, so a truck may have no ropes on a
    // side.
    auto ends = [&](const std::vector<engine::Ref<Rope>>& list, const char* field) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i])
                problems.Add(engine::Format("currentTruckDetail.{0}[{1}]", field, i),
                             "names no rope end; point it at an object with a Rope or remove "
                             "the entry");
        }
    };
    ends(detail.ropeHooksLeft, "ropeHooksLeft");
    ends(detail.ropeHooksRight, "ropeHooksRight");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::TruckScript)
