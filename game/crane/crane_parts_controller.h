// CranePartsController: the moving parts of the loading crane. It turns the main arm towards
// a target, extends the two telescoping sections frame by frame until the hook reports the
// target under it, and runs the timed pick and drop sequences: rope paid out, hook onto the
// target, cargo taken or set down, rope hauled in, and after the drop the fold back to rest.
// The player never steers it; Pick and Drop are the only inputs.
//
// The extension moves at the same speed per second at any frame rate.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/rope/rope_cursor.h"
#include "engine/rope/verlet_rope.h"
#include "engine/tween/tween_handle.h"

namespace game {

class CraneHook;
class Joystick3D;
class ObjectDropAreaScript;
class PickableObject;

class CranePartsController : public engine::Behaviour {
  public:
    static constexpr float kTurnSeconds = 2;
    static constexpr float kTiltSeconds = 0.5f;
    static constexpr float kFoldSeconds = 1;
    static constexpr float kTurnHaptic = 0.2f, kExtendHaptic = 0.1f;
    static constexpr float kPopUpSeconds = 2;
    // The extension distance per second, before the speed factors: what one fixed step per
    // frame gave at 50 frames a second.
    static constexpr float kExtensionRate = 1;

    engine::Ref<engine::Transform> mainArm;
    float movingSpeed = 1;
    float speedOffset = 1;
    engine::Ref<engine::Transform> movingMiddleArm;
    float minPosZ1 = 0, maxPosZ1 = 0;
    engine::Ref<engine::Transform> movingArm;
    float minPosZ = 0, maxPosZ = 0;
    engine::Ref<engine::Transform> xRotateArm;
    float targetRotateX = -30;
    engine::Ref<engine::RopeCursor> cursor;
    engine::Ref<engine::VerletRope> rope;
    float targetRopeLength = 2;
    float tempDelay = 0;
    float direction = 1;
    engine::Ref<Joystick3D> joystick3D;
    float dirMM = 1;
    float dirM = 1;
    bool _autoMovement = false;
    bool _autoMovement2 = false;
    std::function<void()> _pickingComplete;
    engine::Ref<CraneHook> _craneHook;
    std::function<void()> _dropingComplete;

    void Start() override;

    void SetCraneForPick(PickableObject* pickableObject, CraneHook* craneHook,
                         std::function<void()> onComplete);
    void SetCraneForDrop(ObjectDropAreaScript* dropAreaScript, std::function<void()> onComplete);
    void PickObject(PickableObject* pickableObject, CraneHook* craneHook);
    void DropObject(PickableObject* pickableObject, CraneHook* craneHook,
                    ObjectDropAreaScript* dropAreaScript);
    void RotateArm();
    void Stop(bool value);

    // One extension step of both sections for a frame of DELTA_TIME seconds.
    void ExtendArms(float deltaTime);
    bool IsExtending() const { return _autoMovement || _autoMovement2; }
    bool IsRunningSequence() const;

    static void Reflect(engine::Reflector<CranePartsController>& r);
    // Both sections are fully out and the hook never reached its target: the level cannot go
    // on (said once, naming the scene).
    bool IsOutOfReach() const { return _outOfReach; }

    static void Validate(const CranePartsController& parts, engine::FieldProblems& problems);
    static void ValidateLinks(const CranePartsController& parts, engine::FieldProblems& problems);

  private:
    void LookAtY(engine::Transform* target, float duration, std::function<void()> rotationComplete);
    void ChangeRopeLength(float length, float duration);
    void ControlMiddleMovingArm(float deltaTime);
    void ControlMovingArm(float deltaTime);
    void ExtendSection(engine::Transform* section, float factor, float low, float high,
                       float deltaTime) const;
    void StartExtending(bool dropSide);
    void CheckReach();
    // What a pick and a drop start with: the extension over, the lever at rest, the praise.
    void BeginSequence();
    engine::Routine ArmsMovingSmoothing();
    engine::Routine ArmsMovingSmoothing2();
    engine::Routine PickObjectDelay(engine::Ref<PickableObject> pickableObject,
                                    engine::Ref<CraneHook> craneHook);
    engine::Routine DropObjectDelay(engine::Ref<PickableObject> pickableObject,
                                    engine::Ref<CraneHook> craneHook,
                                    engine::Ref<ObjectDropAreaScript> dropAreaScript);
    void StopExtending();
    Joystick3D* Lever();

    engine::TweenHandle _turn;
    engine::TweenHandle _ropeTween;
    engine::RoutineHandle _extension;
    bool _outOfReach = false;
    engine::RoutineHandle _sequence;
};

}  // namespace game
