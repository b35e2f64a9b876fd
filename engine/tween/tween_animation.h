// An authored tween on an object: designers set what it animates, to where, how long and
// how, in scene data, and give it an id; code plays or restarts it by that id
// ("PressButton", "CardUnlocked", "dropRot"). A restart always begins from the pose the
// target had when the animation first played, so repeated presses never drift.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_state.h"
#include "engine/tween/tween_timing.h"

namespace engine {

class Transform;

enum class TweenAnimationType {
    Move,
    LocalMove,
    Rotate,       // endValue: Euler degrees
    LocalRotate,  // endValue: Euler degrees
    Scale,
    PunchPosition,  // endValue: the punch
    PunchRotation,
    PunchScale,
    Jump,  // endValue: landing point; jumpPower, numJumps
    LocalJump,
    AnchorPos,  // screen UI: the target's anchored position to endValue.x, endValue.y
    Fade,       // screen UI: the alpha of the target's canvas group (or graphic) to endValue.x
    Fill,       // screen UI: the fill of the target's image to endValue.x
};

template <>
struct EnumNames<TweenAnimationType> {
    static constexpr std::pair<TweenAnimationType, const char*> values[] = {
        {TweenAnimationType::Move, "Move"},
        {TweenAnimationType::LocalMove, "LocalMove"},
        {TweenAnimationType::Rotate, "Rotate"},
        {TweenAnimationType::LocalRotate, "LocalRotate"},
        {TweenAnimationType::Scale, "Scale"},
        {TweenAnimationType::PunchPosition, "PunchPosition"},
        {TweenAnimationType::PunchRotation, "PunchRotation"},
        {TweenAnimationType::PunchScale, "PunchScale"},
        {TweenAnimationType::Jump, "Jump"},
        {TweenAnimationType::LocalJump, "LocalJump"},
        {TweenAnimationType::AnchorPos, "AnchorPos"},
        {TweenAnimationType::Fade, "Fade"},
        {TweenAnimationType::Fill, "Fill"},
    };
};

class TweenAnimation : public Behaviour {
  public:
    std::string id;
    TweenAnimationType animationType = TweenAnimationType::LocalMove;
    Ref<Transform> target;  // the object's own transform when not set
    glm::vec3 endValue{0};
    float duration = 1;  // seconds
    float delay = 0;     // seconds
    Ease ease = kDefaultEase;
    AnimationCurve easeCurve;  // used when ease is Curve
    int loops = 1;             // -1 for endless
    LoopType loopType = LoopType::Restart;
    bool isRelative = false;
    bool isFrom = false;
    bool ignoreTimeScale = false;
    bool autoPlay = true;  // plays on the object's first frame
    RotateMode rotateMode = RotateMode::Fast;
    int vibrato = 10;      // punches
    float elasticity = 1;  // punches
    float jumpPower = 1;   // jumps
    int numJumps = 1;      // jumps

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts the animation unless it is already running; a paused one goes on from where it
    // stopped.
    void Play();
    // Holds it where it is until the next Play.
    void Pause();
    // Stops it, puts the target back where the animation first began, and plays again.
    void Restart();
    void Kill();
    bool IsPlaying() const { return _tween.IsAlive() && !_tween.IsPaused(); }
    bool IsPaused() const { return _tween.IsPaused(); }
    TweenHandle Handle() const { return _tween; }

    // Play or Restart on every animation of this object with this id (scene events and
    // delayed calls reach these by name).
    void PlayById(std::string animationId);
    void RestartById(std::string animationId);
    // The same on OBJECT's animations; false when it has none with this id.
    static bool PlayOn(GameObject* object, std::string_view animationId);
    static bool RestartOn(GameObject* object, std::string_view animationId);

    static void Reflect(Reflector<TweenAnimation>& r);
    // The values scene data can get wrong (checked at load, and again on wake for
    // animations made in code).
    static void Validate(const TweenAnimation& animation, FieldProblems& problems);

  private:
    Transform* Target() const;
    TweenHandle Create(Transform* target);
    TweenHandle CreateUi(Transform* target);
    void SaveStart(Transform* target);
    void RestoreStart(Transform* target);
    bool Valid();

    TweenHandle _tween;
    std::string _reported;  // the last problem logged
    bool _hasStartPose = false;
    glm::vec3 _startPosition{0};
    glm::quat _startRotation{1, 0, 0, 0};
    glm::vec3 _startScale{1};
    glm::vec4 _startUi{0};  // anchored position, alpha or fill of UI animations
};

}  // namespace engine
