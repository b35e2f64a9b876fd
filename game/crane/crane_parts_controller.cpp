// The crane's arms: look-at, extension, rope length, tilt, and the pick and drop sequences.
#include "game/crane/crane_parts_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/type_of.h"
#include "engine/tween/tween.h"
#include "game/crane/crane_components_controller.h"
#include "game/crane/crane_hook.h"
#include "game/crane/feedback_texts_canvas.h"
#include "game/crane/joystick_3d.h"
#include "game/crane/object_drop_area_script.h"
#include "game/crane/pickable_object.h"
#include "game/flow/game_controller.h"
#include "game/presentation/miral_haptic_feed_back.h"

namespace game {

// Moves the crane through a pick and then a drop, each in two stages. SetCraneForPick and
// SetCraneForDrop turn the main arm to the target, then run a coroutine that extends both sections
// until the hook's callback clears its flag and arms the cockpit button. PickObject and DropObject
// then run a timed sequence of rope, glide and parenting, ending in the callback stored by the
// first stage. SetCraneForPick must come before SetCraneForDrop, because it stores the hook the
// drop listens to. One sequence handle covers both sides, so neither starts while the other runs.
CQ_REGISTER_COMPONENT(CranePartsController)

namespace {

// The hook reports its target in every frame it hangs over it; the haptic needs stopping once.
void StopExtensionHaptic() {
    if (Miral_HapticFeedBack::continuosHapticStart)
        Miral_HapticFeedBack::StopContinousHaptic();
}

// Moves ARM along F by STEP in its own axes, then pins it to its track: x and y at 0, z within
// [LOW, HIGH].
void StepSection(engine::Transform* arm, glm::vec3 f, float step, float low, float high) {
    if (arm == nullptr)
        return;
    arm->Translate(f * step);
    // With a track from 0 to 5, a section at 4.9 stepping 0.3 lands on exactly 5, not 5.2. The
    // clamp needs low to be no greater than high, which Validate checks.
    const float z = std::clamp(arm->LocalPosition().z, low, high);
    arm->SetLocalPosition(glm::vec3(0, 0, z));
}

}  // namespace

// An early attempt to fill the lever link. If the cockpit is not there yet, nothing is lost, since
// later calls try again.
void CranePartsController::Start() {
    Lever();
}

Joystick3D* CranePartsController::Lever() {
    // A lever linked directly wins; the cockpit's is taken only when that link is empty, and is
    // then kept.
    if (!joystick3D) {
        if (CraneComponentsController* cockpit = CraneComponentsController::instance.Get())
            joystick3D = cockpit->lever;
    }
    return joystick3D.Get();
}

// Turns the main arm about the vertical only. ROTATIONCOMPLETE runs when the turn ends; with a
// missing arm or target it is never called, so whatever was to follow does not start.
void CranePartsController::LookAtY(engine::Transform* target, float duration,
                                   std::function<void()> rotationComplete) {
    engine::Transform* arm = mainArm.Get();
    if (arm == nullptr || target == nullptr) {
        Debug::LogError("CranePartsController on '" + gameObject->Path() +
                        "': nothing to turn towards (no main arm or no target); the crane waits");
        return;
    }
    const glm::vec3 from = arm->Position();
    const glm::vec3 to = target->Position();
    // Dropping the height keeps the arm level. From (0, 5, 0) to (3, 1, 4) the offset is (3, 0,
    // 4), its length 5 and the direction (0.6, 0, 0.8).
    glm::vec3 offset(to.x - from.x, 0, to.z - from.z);
    glm::quat look = arm->Rotation();
    const float length = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    // A target straight above or below gives no direction, and dividing by its length would give
    // no usable rotation. The arm then keeps its heading, but the tween still runs, so the
    // completion still comes.
    if (length > 1e-5f)
        look = glm::quatLookAtLH(offset / length, glm::vec3(0, 1, 0));
    // An earlier turn is ended so that two tweens do not rotate the same arm.
    _turn.Kill();
    _turn = engine::Tween::Rotate(arm, look, duration).SetEase(engine::Ease::Linear);
    _turn.OnComplete([done = std::move(rotationComplete)] {
        if (done)
            done();
    });
}

// LENGTH is a change, not a final length: positive pays rope out, negative hauls it in.
void CranePartsController::ChangeRopeLength(float length, float duration) {
    engine::VerletRope* hookRope = rope.Get();
    if (hookRope == nullptr || !cursor)
        return;
    // A haul still running ends where it was going, so lengths add up.
    _ropeTween.Kill(true);
    // Read after the old haul was brought to its end. From 3 m, a +2 interrupted halfway by a -2
    // first jumps to 5 and then returns to 3; reading 4 midway would leave the rope at 2.
    const float start = hookRope->RestLength();
    engine::Ref<engine::RopeCursor> drum = cursor;
    _ropeTween = engine::Tween::Float(this, start, start + length, duration, [drum](float value) {
        if (engine::RopeCursor* paying = drum.Get())
            paying->ChangeLength(value);
    });
}

// The middle section uses the limits ending in 1 and the factor dirMM; the moving arm uses the
// plain limits and dirM. A factor of 0 holds a section still and a negative one reverses it.
void CranePartsController::ControlMiddleMovingArm(float deltaTime) {
    ExtendSection(movingMiddleArm.Get(), dirMM, minPosZ1, maxPosZ1, deltaTime);
}

void CranePartsController::ControlMovingArm(float deltaTime) {
    ExtendSection(movingArm.Get(), dirM, minPosZ, maxPosZ, deltaTime);
}

// Slides SECTION along the main arm's forward by this frame's share, within [LOW, HIGH].
void CranePartsController::ExtendSection(engine::Transform* section, float factor, float low,
                                         float high, float deltaTime) const {
    const engine::Transform* arm = mainArm.Get();
    if (arm == nullptr)
        return;
    // The arm's forward expressed in its own axes is simply its local forward, so the step runs
    // along the section's track wherever the crane is facing.
    const glm::vec3 f = arm->InverseTransformDirection(arm->Forward());
    // Scaling by the frame time keeps the speed the same at any frame rate. A zero in any of the
    // other factors stops the section.
    const float step = direction * speedOffset * movingSpeed * kExtensionRate * deltaTime * factor;
    StepSection(section, f, step, low, high);
}

void CranePartsController::ExtendArms(float deltaTime) {
    ControlMiddleMovingArm(deltaTime);
    ControlMovingArm(deltaTime);
    // Checked after both moves, so it sees the positions already clamped in this frame.
    CheckReach();
}

void CranePartsController::CheckReach() {
    const engine::Transform* middle = movingMiddleArm.Get();
    const engine::Transform* outer = movingArm.Get();
    // The clamp puts a finished section exactly on its limit, so "not less than" is enough to
    // detect it. With limits of 5 and 4, sections at 5 and 3.9 are still on their way; at 5 and 4
    // they are fully out. The flag keeps the message from repeating every frame.
    if (_outOfReach || middle == nullptr || outer == nullptr ||
        middle->LocalPosition().z < maxPosZ1 || outer->LocalPosition().z < maxPosZ)
        return;
    // The sections stay out and the routine goes on, so a target the hook reaches late (a
    // swinging hook) still counts; the player can only restart.
    _outOfReach = true;
    const engine::Scene* scene = gameObject->GetScene();
    Debug::LogError(engine::Format(
        "CranePartsController '{0}' in scene '{1}': both arm sections are fully out and the "
        "hook is not over its {2}; place it within the arms' reach. Restart the level",
        gameObject->Path(), scene != nullptr ? scene->Name() : std::string("?"),
        _autoMovement2 ? "drop area" : "cargo"));
}

// Steps once per frame while its flag is set. When the hook's callback clears the flag, the loop
// ends at its next resumption without another step.
engine::Routine CranePartsController::ArmsMovingSmoothing() {
    while (_autoMovement) {
        ExtendArms(GetEngine().time.deltaTime);
        co_await engine::NextFrame{};
    }
}

// The drop side's twin, with its own flag; that flag also tells CheckReach which target to name.
engine::Routine CranePartsController::ArmsMovingSmoothing2() {
    while (_autoMovement2) {
        ExtendArms(GetEngine().time.deltaTime);
        co_await engine::NextFrame{};
    }
}

void CranePartsController::StartExtending(bool dropSide) {
    // The previous routine is stopped first; two running together would move the sections twice
    // per frame.
    StopCoroutine(_extension);
    _extension = StartCoroutine(dropSide ? ArmsMovingSmoothing2() : ArmsMovingSmoothing());
}

// Clears both flags because the caller need not know which side was extending.
void CranePartsController::StopExtending() {
    _autoMovement = false;
    _autoMovement2 = false;
    StopCoroutine(_extension);
    _extension = {};
}

// Turns to the cargo, then extends until the hook hangs over it. ONCOMPLETE is not called here: it
// is kept for the end of PickObjectDelay.
void CranePartsController::SetCraneForPick(PickableObject* pickableObject, CraneHook* craneHook,
                                           std::function<void()> onComplete) {
    // Both are stored before the check, so a rejected call still replaces the earlier callback and
    // hook.
    _pickingComplete = std::move(onComplete);
    _craneHook = craneHook;
    if (pickableObject == nullptr || craneHook == nullptr) {
        Debug::LogError("CranePartsController on '" + gameObject->Path() +
                        "': SetCraneForPick needs the cargo and the hook; the crane stays");
        return;
    }
    Miral_HapticFeedBack::StartContinousHaptic(kTurnHaptic);
    // The turn takes time, so the hook is held by reference and looked up again when it ends.
    engine::Ref<CraneHook> hook = craneHook;
    LookAtY(pickableObject->transform, kTurnSeconds, [this, hook] {
        Miral_HapticFeedBack::StartContinousHaptic(kExtendHaptic);
        // Set before the routine starts, which would otherwise find the flag false and finish at
        // once.
        _autoMovement = true;
        StartExtending(false);
        if (CraneHook* over = hook.Get()) {
            // Installed only after the turn, so sweeping across the cargo on the way does not run
            // it. The hook repeats the call while it stays over the cargo, and each step here can
            // be repeated without harm.
            over->_detectPickableComplete = [this] {
                _autoMovement = false;
                if (CraneComponentsController* cockpit = CraneComponentsController::instance.Get())
                    cockpit->ReadyPicking();
                StopExtensionHaptic();
            };
        }
    });
}

// Mirrors SetCraneForPick, but aims at the drop point and uses the hook that the pick stored.
void CranePartsController::SetCraneForDrop(ObjectDropAreaScript* dropAreaScript,
                                           std::function<void()> onComplete) {
    _dropingComplete = std::move(onComplete);
    if (dropAreaScript == nullptr || !dropAreaScript->dropPoint) {
        Debug::LogError("CranePartsController on '" + gameObject->Path() +
                        "': SetCraneForDrop needs a drop area with its drop point; the crane "
                        "stays");
        return;
    }
    Miral_HapticFeedBack::StartContinousHaptic(kTurnHaptic);
    LookAtY(dropAreaScript->dropPoint.Get(), kTurnSeconds, [this] {
        Miral_HapticFeedBack::StartContinousHaptic(kExtendHaptic);
        _autoMovement2 = true;
        StartExtending(true);
        if (CraneHook* hook = _craneHook.Get()) {
            hook->_detectDroppableComplete = [this] {
                StopExtensionHaptic();
                _autoMovement2 = false;
                if (CraneComponentsController* cockpit = CraneComponentsController::instance.Get())
                    cockpit->ReadyDropping();
            };
        } else {
            Debug::LogError("CranePartsController on '" + gameObject->Path() +
                            "': the drop has no hook (the pick set none), so the arms never "
                            "stop over the drop area");
        }
    });
}

bool CranePartsController::IsRunningSequence() const {
    // The handle is not emptied when a sequence ends, so a set handle alone does not mean it is
    // still running.
    return _sequence && GetEngine().Routines().IsRunning(_sequence);
}

void CranePartsController::BeginSequence() {
    // A press before the hook reported its target: the hook stops looking now, so the arms
    // would never hear it and go on extending through the sequence and the fold.
    StopExtending();
    StopExtensionHaptic();
    // Sends the lever home and disables it. Neither sequence enables it again; that takes a call
    // to Stop(false).
    Stop(true);
    if (FeedbackTextsCanvas* popUps = FeedbackTextsCanvas::instance.Get())
        popUps->ShowPopUpMsg(true, kPopUpSeconds);
}

// A press during a running pick or drop is ignored, as is a call with a missing cargo or hook.
void CranePartsController::PickObject(PickableObject* pickableObject, CraneHook* craneHook) {
    if (pickableObject == nullptr || craneHook == nullptr || IsRunningSequence())
        return;
    BeginSequence();
    _sequence = StartCoroutine(PickObjectDelay(pickableObject, craneHook));
}

void CranePartsController::DropObject(PickableObject* pickableObject, CraneHook* craneHook,
                                      ObjectDropAreaScript* dropAreaScript) {
    if (pickableObject == nullptr || craneHook == nullptr || dropAreaScript == nullptr ||
        IsRunningSequence())
        return;
    BeginSequence();
    _sequence = StartCoroutine(DropObjectDelay(pickableObject, craneHook, dropAreaScript));
}

// After tempDelay the rope pays out while the hook glides for 1 s, the cargo is attached at 1.1 s,
// and the rope is hauled in over 2 s. The completion comes 1 s into that haul: with a tempDelay of
// 0.5 it runs at 2.6 s, while the rope stops at 3.6 s.
engine::Routine CranePartsController::PickObjectDelay(engine::Ref<PickableObject> pickableObject,
                                                      engine::Ref<CraneHook> craneHook) {
    // Switching the hook's search off hides the marker and stops detection callbacks during the
    // sequence.
    craneHook->working = false;
    pickableObject->ReadyPickable();
    co_await engine::Seconds{tempDelay};
    // Either object may have been destroyed during the wait, so the references are tested again
    // after it. Leaving here means the completion is never called.
    if (!pickableObject || !craneHook)
        co_return;
    pickableObject->Picked();
    ChangeRopeLength(targetRopeLength, 1);
    craneHook->MoveHookTowardsPickable(pickableObject->hookTarget.Get(), 1);
    // Slightly longer than the 1 s glide, so the hook has arrived before the cargo is attached.
    co_await engine::Seconds{1.1f};
    if (!pickableObject || !craneHook)
        co_return;
    // Attached before the body is freed, so the cargo moves with the hook from its first motion.
    craneHook->MakeMyChild(pickableObject->transform);
    craneHook->EnableMyRigidBody(true);
    // Undoes the earlier pay-out: a rope of 3 m with a target length of 2 goes to 5 and back to 3.
    ChangeRopeLength(-targetRopeLength, 2);
    co_await engine::Seconds{1};
    if (CraneHook* hook = craneHook.Get())
        hook->working = true;
    if (GameController* controller = GameController::instance.Get())
        controller->TruckReadyToLoad();
    if (_pickingComplete)
        _pickingComplete();
}

// Lowers the hook to the drop point, hands the cargo over, hauls the rope in and folds the crane.
// The completion comes tempDelay + 2 s + kFoldSeconds after the start.
engine::Routine CranePartsController::DropObjectDelay(
    engine::Ref<PickableObject> pickableObject, engine::Ref<CraneHook> craneHook,
    engine::Ref<ObjectDropAreaScript> dropAreaScript) {
    craneHook->working = false;
    co_await engine::Seconds{tempDelay};
    if (!pickableObject || !craneHook || !dropAreaScript)
        co_return;
    ChangeRopeLength(targetRopeLength, 1);
    craneHook->EnableMyRigidBody(false);
    craneHook->MoveHookTowardsPickable(dropAreaScript->dropPoint.Get(), 1);
    co_await engine::Seconds{1};
    // The drop area is not tested again because nothing below uses it.
    if (!pickableObject || !craneHook)
        co_return;
    // The cargo is handed over before the hook is freed and hauled up; in the other order the hook
    // would start lifting it again.
    pickableObject->MakeMeTruckChild();
    pickableObject->PlacedOnTruck();
    craneHook->EnableMyRigidBody(true);
    ChangeRopeLength(-targetRopeLength, 1);
    co_await engine::Seconds{1};
    const glm::vec3 rest(0);
    // The folding tweens run side by side with the same duration, so the single wait below covers
    // them all.
    if (engine::Transform* arm = mainArm.Get())
        engine::Tween::LocalRotate(arm, rest, kFoldSeconds).SetEase(engine::Ease::Linear);
    if (engine::Transform* arm = movingArm.Get()) {
        const glm::vec3 at = arm->LocalPosition();
        engine::Tween::LocalMove(arm, glm::vec3(at.x, at.y, minPosZ), kFoldSeconds)
            .SetEase(engine::Ease::Linear);
        // The middle section folds only when the moving arm exists, and borrows its x and y, which
        // StepSection keeps at 0.
        if (engine::Transform* middle = movingMiddleArm.Get())
            engine::Tween::LocalMove(middle, glm::vec3(at.x, at.y, minPosZ1), kFoldSeconds)
                .SetEase(engine::Ease::Linear);
    }
    if (engine::Transform* tilt = xRotateArm.Get())
        engine::Tween::LocalRotate(tilt, rest, kFoldSeconds).SetEase(engine::Ease::Linear);
    co_await engine::Seconds{kFoldSeconds};
    // The cargo may have gone during the fold, in which case null is passed on.
    if (GameController* controller = GameController::instance.Get())
        controller->StartSecuringPart(pickableObject.Get());
    if (_dropingComplete)
        _dropingComplete();
}

void CranePartsController::RotateArm() {
    // The angle is absolute, so calling this twice does not tilt the arm further.
    if (engine::Transform* tilt = xRotateArm.Get())
        engine::Tween::LocalRotate(tilt, glm::vec3(targetRotateX, 0, 0), kTiltSeconds)
            .SetEase(engine::Ease::Linear);
}

void CranePartsController::Stop(bool value) {
    Joystick3D* lever = Lever();
    if (lever == nullptr)
        return;
    // The lever is sent home while it is still enabled, and only then switched off.
    if (value)
        lever->MoveToOrigin();
    lever->SetEnabled(!value);
}

void CranePartsController::Reflect(engine::Reflector<CranePartsController>& r) {
    r.Field("mainArm", &CranePartsController::mainArm)
        .Field("movingSpeed", &CranePartsController::movingSpeed)
        .Field("speedOffset", &CranePartsController::speedOffset)
        .Field("movingMiddleArm", &CranePartsController::movingMiddleArm)
        .Field("minPosZ1", &CranePartsController::minPosZ1)
        .Field("maxPosZ1", &CranePartsController::maxPosZ1)
        .Field("movingArm", &CranePartsController::movingArm)
        .Field("minPosZ", &CranePartsController::minPosZ)
        .Field("maxPosZ", &CranePartsController::maxPosZ)
        .Field("xRotateArm", &CranePartsController::xRotateArm)
        .Field("targetRotateX", &CranePartsController::targetRotateX)
        .Field("cursor", &CranePartsController::cursor)
        .Field("rope", &CranePartsController::rope)
        .Field("targetRopeLength", &CranePartsController::targetRopeLength)
        .Field("tempDelay", &CranePartsController::tempDelay)
        .Field("direction", &CranePartsController::direction)
        .Field("joystick3D", &CranePartsController::joystick3D)
        .Field("dirMM", &CranePartsController::dirMM)
        .Field("dirM", &CranePartsController::dirM)
        .Method("RotateArm", &CranePartsController::RotateArm)
        .Method("Stop", &CranePartsController::Stop)
        .Check(&CranePartsController::Validate)
        .CheckLinks(&CranePartsController::ValidateLinks);
}

void CranePartsController::Validate(const CranePartsController& parts,
                                    engine::FieldProblems& problems) {
    // Equal limits are accepted and simply hold the section in one place.
    if (parts.minPosZ1 > parts.maxPosZ1)
        problems.Add("minPosZ1", "middle arm's lower limit " + engine::ToText(parts.minPosZ1) +
                                     " is above its upper limit maxPosZ1 " +
                                     engine::ToText(parts.maxPosZ1) + "; swap them");
    if (parts.minPosZ > parts.maxPosZ)
        problems.Add("minPosZ", "moving arm's lower limit " + engine::ToText(parts.minPosZ) +
                                    " is above its upper limit maxPosZ " +
                                    engine::ToText(parts.maxPosZ) + "; swap them");
    // Written as a negated comparison so that NaN is reported too: every comparison with NaN is
    // false, and a plain "< 0" would let it through. A negative length would swap paying out and
    // hauling in.
    if (!(parts.targetRopeLength >= 0))
        problems.Add("targetRopeLength",
                     "rope length " + engine::ToText(parts.targetRopeLength) +
                         " paid out for the pick must not be negative; give the metres of rope "
                         "paid out (2 is usual)");
    if (!(parts.tempDelay >= 0))
        problems.Add("tempDelay", "the wait " + engine::ToText(parts.tempDelay) +
                                      " s before a sequence must not be negative");
}

// joystick3D is not in the list because Lever can fill it from the cockpit.
void CranePartsController::ValidateLinks(const CranePartsController& parts,
                                         engine::FieldProblems& problems) {
    auto need = [&](bool set, const char* field, const char* what) {
        if (!set)
            problems.Add(field, std::string("names no object; point it at ") + what);
    };
    need(static_cast<bool>(parts.mainArm), "mainArm", "the slewing arm");
    need(static_cast<bool>(parts.movingMiddleArm), "movingMiddleArm",
         "the first telescoping section");
    need(static_cast<bool>(parts.movingArm), "movingArm", "the second telescoping section");
    need(static_cast<bool>(parts.xRotateArm), "xRotateArm", "the tilting arm");
    need(static_cast<bool>(parts.rope), "rope", "the hook rope's VerletRope");
    need(static_cast<bool>(parts.cursor), "cursor", "the hook rope's RopeCursor");
}

}  // namespace game
