// Authored tweens: one tween built from scene values, played and restarted by id.
#include "engine/tween/tween_animation.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/curve_field.h"
#include "engine/tween/tween.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Turns the field values of a component into one running tween and keeps its handle in _tween.
// Play resumes a live tween, or else saves the start pose once and calls Create, which checks the
// values through Valid, picks the tween call by animationType (CreateUi for the UI types) and then
// applies ease, delay, loops and flags. Restart has to kill first, then restore the pose, then
// play. The ById calls reach the same Play and Restart through a search of the object's
// animations.
void TweenAnimation::Reflect(Reflector<TweenAnimation>& r) {
    r.Field("id", &TweenAnimation::id)
        .Field("animationType", &TweenAnimation::animationType)
        .Field("target", &TweenAnimation::target)
        .Field("endValue", &TweenAnimation::endValue)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("easeCurve", &TweenAnimation::easeCurve)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("isRelative", &TweenAnimation::isRelative)
        .Field("isFrom", &TweenAnimation::isFrom)
        .Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("rotateMode", &TweenAnimation::rotateMode)
        .Field("vibrato", &TweenAnimation::vibrato)
        .Field("elasticity", &TweenAnimation::elasticity)
        .Field("jumpPower", &TweenAnimation::jumpPower)
        .Field("numJumps", &TweenAnimation::numJumps)
        .Method("Play", &TweenAnimation::Play)
        .Method("Restart", &TweenAnimation::Restart)
        .Method("Pause", &TweenAnimation::Pause)
        .Method("Kill", &TweenAnimation::Kill)
        .Method("PlayById", &TweenAnimation::PlayById)
        .Method("RestartById", &TweenAnimation::RestartById)
        .Check(&TweenAnimation::Validate);
}

// Adds one problem per bad field and changes nothing, so it can run on any instance. Valid later
// reads just the first problem, which makes the order of these checks the order in which problems
// get logged.
void TweenAnimation::Validate(const TweenAnimation& a, FieldProblems& problems) {
    // The finite test is needed beside the sign test, since NaN < 0 is false and would pass. Zero
    // is accepted.
    if (!std::isfinite(a.duration) || a.duration < 0)
        problems.Add("duration", Format("duration {0} is not 0 or more seconds", a.duration));
    if (!std::isfinite(a.delay) || a.delay < 0)
        problems.Add("delay", Format("delay {0} is not 0 or more seconds", a.delay));
    // With kInfiniteLoops at -1, a count of -2 is a problem while -1 and 0 pass; SetLoops later
    // turns 0 into 1.
    if (a.loops < kInfiniteLoops) {
        problems.Add("loops", Format("loops {0} is neither a count nor -1 (endless)", a.loops));
    }
    // A broken curve matters just when the ease uses it, so other eases ignore whatever easeCurve
    // holds.
    if (a.ease == Ease::Curve && !a.easeCurve.Validate().empty()) {
        problems.Add("easeCurve",
                     "ease is Curve but easeCurve is not usable: " + a.easeCurve.Validate());
    }
}

// Names the object and the animation; the same problem is reported once, not at every play.
bool TweenAnimation::Valid() {
    FieldProblems problems;
    Validate(*this, problems);
    // Later problems wait their turn: with duration -1 and delay -1 the duration is logged first,
    // and the delay once the duration is right.
    const std::string problem = problems.Empty() ? std::string() : problems.All().front().message;
    if (problem.empty()) {
        // Forgetting the last message here means the same mistake is logged again if it comes back
        // after a good check.
        _reported.clear();
        return true;
    }
    // The message text holds the bad value, so changing duration from -1 to -2 counts as a new
    // problem and is logged.
    if (problem == _reported) {
        return false;
    }
    _reported = problem;
    Debug::LogError(Format("TweenAnimation \"{0}\" on '{1}': {2}; it will not play", id,
                           gameObject->Path(), problem));
    return false;
}

// The result is dropped on purpose: this call just logs a mistake early, even with autoPlay off.
// Create checks again before each new tween, as the fields may have changed by then.
void TweenAnimation::Awake() {
    Valid();
}

void TweenAnimation::Start() {
    if (autoPlay) {
        Play();
    }
}

void TweenAnimation::OnDestroy() {
    // The target may sit on another object that lives on, and its tween would then keep running
    // after this component is gone.
    _tween.Kill();
}

// Looks the reference up on each call, so a target that reads as null falls back to this object's
// own transform.
Transform* TweenAnimation::Target() const {
    Transform* t = target.Get();
    return t != nullptr ? t : transform;
}

void TweenAnimation::Play() {
    // Resuming a tween that is running changes nothing, so repeated calls never stack a second
    // tween on the target.
    if (_tween.IsAlive()) {
        _tween.Resume();
        return;
    }
    Transform* t = Target();
    // Saved once, before the first tween exists, and kept for the component's life. A later Play
    // starts from the current pose instead: a relative LocalMove of x by 2 from 0 ends at 2, then
    // at 4 on a second Play, while Restart ends at 2 again.
    if (!_hasStartPose) {
        _hasStartPose = true;
        SaveStart(t);
    }
    // When the values are refused this stores an empty handle, which is not alive, so the next
    // Play tries again.
    _tween = Create(t);
}

void TweenAnimation::Pause() {
    _tween.Pause();
}

void TweenAnimation::Restart() {
    // Must come first: a live tween would make Play below merely resume it, at its old progress.
    // It is killed without completing, so the end value isn't applied.
    _tween.Kill();
    // Before the first Play there is no saved pose to go back to, and Play saves one itself.
    if (_hasStartPose) {
        RestoreStart(Target());
    }
    Play();
}

// What this animation moves, so a restart puts back only that.
void TweenAnimation::SaveStart(Transform* t) {
    // Saves every part whatever animationType is, and RestoreStart picks by type. World moves are
    // saved as local values too, so a restart puts the target back relative to its parent.
    _startPosition = t->LocalPosition();
    _startRotation = t->LocalRotation();
    _startScale = t->LocalScale();
    GameObject* object = t->gameObject;
    // _startUi packs three things: x and y the anchored position, z the alpha, w the fill. Parts
    // whose component is absent keep their previous value.
    if (auto* rect = object->GetComponent<RectTransform>()) {
        _startUi.x = rect->AnchoredPosition().x;
        _startUi.y = rect->AnchoredPosition().y;
    }
    // The canvas group wins over the graphic. RestoreStart and CreateUi use the same order; a
    // different one would put one component's alpha on the other.
    if (auto* group = object->GetComponent<CanvasGroup>()) {
        _startUi.z = group->alpha;
    } else if (auto* graphic = object->GetComponent<Graphic>()) {
        _startUi.z = graphic->color.a;
    }
    if (auto* image = object->GetComponent<Image>()) {
        _startUi.w = image->FillAmount();
    }
}

void TweenAnimation::RestoreStart(Transform* t) {
    GameObject* object = t->gameObject;
    switch (animationType) {
        case TweenAnimationType::Move:
        case TweenAnimationType::LocalMove:
        case TweenAnimationType::Jump:
        case TweenAnimationType::LocalJump:
        case TweenAnimationType::PunchPosition:
            t->SetLocalPosition(_startPosition);
            break;
        case TweenAnimationType::Rotate:
        case TweenAnimationType::LocalRotate:
        case TweenAnimationType::PunchRotation:
            t->SetLocalRotation(_startRotation);
            break;
        case TweenAnimationType::Scale:
        case TweenAnimationType::PunchScale:
            t->SetLocalScale(_startScale);
            break;
        case TweenAnimationType::AnchorPos:
            if (auto* rect = object->GetComponent<RectTransform>()) {
                // The conversion keeps x and y and drops the alpha and fill.
                rect->SetAnchoredPosition(glm::vec2(_startUi));
            }
            break;
        case TweenAnimationType::Fade:
            if (auto* group = object->GetComponent<CanvasGroup>()) {
                group->alpha = _startUi.z;
            } else if (auto* graphic = object->GetComponent<Graphic>()) {
                graphic->color.a = _startUi.z;
            }
            break;
        case TweenAnimationType::Fill:
            if (auto* image = object->GetComponent<Image>()) {
                image->SetFillAmount(_startUi.w);
            }
            break;
    }
}

// UI animations act on a UI component of the target's object; a missing one is a
// scene-data mistake, reported with the object and the animation.
TweenHandle TweenAnimation::CreateUi(Transform* t) {
    GameObject* object = t->gameObject;
    // Stays empty unless a component is missing, and so doubles as the test for logging below.
    const char* needs = "";
    TweenHandle h;
    switch (animationType) {
        case TweenAnimationType::AnchorPos:
            if (auto* rect = object->GetComponent<RectTransform>()) {
                h = UiTween::AnchorPos(rect, glm::vec2(endValue), duration);
            } else {
                needs = "a RectTransform";
            }
            break;
        case TweenAnimationType::Fade:
            if (auto* group = object->GetComponent<CanvasGroup>()) {
                h = UiTween::Fade(group, endValue.x, duration);
            } else if (auto* graphic = object->GetComponent<Graphic>()) {
                h = UiTween::Fade(graphic, endValue.x, duration);
            } else {
                needs = "a CanvasGroup or a graphic";
            }
            break;
        case TweenAnimationType::Fill:
            if (auto* image = object->GetComponent<Image>()) {
                h = UiTween::Fill(image, endValue.x, duration);
            } else {
                needs = "an Image";
            }
            break;
        default:
            break;
    }
    if (needs[0] != '\0') {
        Debug::LogError(
            Format("TweenAnimation \"{0}\" on '{1}': {2} animation needs {3} on "
                   "'{4}'",
                   id, gameObject->Path(), EnumName(animationType), needs, object->Path()));
    }
    // Not alive when the component was missing; the setters Create then calls on it do nothing.
    return h;
}

void TweenAnimation::Kill() {
    // The start pose stays saved, so a later Restart still returns to it, while Play goes on from
    // where the target was left.
    _tween.Kill();
}

TweenHandle TweenAnimation::Create(Transform* t) {
    if (!Valid()) {
        return {};
    }
    TweenHandle h;
    switch (animationType) {
        case TweenAnimationType::Move:
            h = Tween::Move(t, endValue, duration);
            break;
        case TweenAnimationType::LocalMove:
            h = Tween::LocalMove(t, endValue, duration);
            break;
        case TweenAnimationType::Rotate:
            // endValue is a vec3, which selects the Euler overload, the one that takes a rotate
            // mode.
            h = Tween::Rotate(t, endValue, duration, rotateMode);
            break;
        case TweenAnimationType::LocalRotate:
            h = Tween::LocalRotate(t, endValue, duration, rotateMode);
            break;
        case TweenAnimationType::Scale:
            h = Tween::Scale(t, endValue, duration);
            break;
        case TweenAnimationType::PunchPosition:
            h = Tween::PunchPosition(t, endValue, duration, vibrato, elasticity);
            break;
        case TweenAnimationType::PunchRotation:
            h = Tween::PunchRotation(t, endValue, duration, vibrato, elasticity);
            break;
        case TweenAnimationType::PunchScale:
            h = Tween::PunchScale(t, endValue, duration, vibrato, elasticity);
            break;
        case TweenAnimationType::Jump:
            h = Tween::Jump(t, endValue, jumpPower, numJumps, duration);
            break;
        case TweenAnimationType::LocalJump:
            h = Tween::LocalJump(t, endValue, jumpPower, numJumps, duration);
            break;
        case TweenAnimationType::AnchorPos:
        case TweenAnimationType::Fade:
        case TweenAnimationType::Fill:
            h = CreateUi(t);
            break;
    }
    // The curve itself must be passed: a new tween has no curve yet, and SetEase(Ease::Curve)
    // would log an error and fall back to linear.
    if (ease == Ease::Curve) {
        h.SetEase(easeCurve);
    } else {
        h.SetEase(ease);
    }
    // Delay and loops were checked by Validate against the same limits these setters apply, so
    // they are not refused here.
    h.SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetRelative(isRelative)
        .SetUnscaled(ignoreTimeScale);
    if (isFrom) {
        h.From();
    }
    return h;
}

namespace {
// Runs ACTION on every animation of OBJECT with the id; false when there is none.
template <class Action>
bool EachWithId(GameObject* object, std::string_view animationId, Action action) {
    if (object == nullptr) {
        return false;
    }
    bool found = false;
    std::vector<TweenAnimation*> animations;
    // The list is gathered before any action runs. Ids need not be unique: with "a", "b", "a",
    // asking for "a" runs two animations.
    object->GetComponents(animations);
    for (TweenAnimation* animation : animations) {
        if (animation->id == animationId) {
            action(*animation);
            // Means that an id matched, not that a tween started; an animation with bad values
            // still counts.
            found = true;
        }
    }
    return found;
}
}  // namespace

bool TweenAnimation::PlayOn(GameObject* object, std::string_view animationId) {
    return EachWithId(object, animationId, [](TweenAnimation& animation) { animation.Play(); });
}

bool TweenAnimation::RestartOn(GameObject* object, std::string_view animationId) {
    return EachWithId(object, animationId, [](TweenAnimation& animation) { animation.Restart(); });
}

void TweenAnimation::PlayById(std::string animationId) {
    // Warns for an unknown id alone. A match that can't play logs its own error through Valid.
    if (!PlayOn(gameObject, animationId)) {
        Debug::LogWarning(Format("'{0}' has no tween animation with id \"{1}\"", gameObject->Path(),
                                 animationId));
    }
}

void TweenAnimation::RestartById(std::string animationId) {
    if (!RestartOn(gameObject, animationId)) {
        Debug::LogWarning(Format("'{0}' has no tween animation with id \"{1}\"", gameObject->Path(),
                                 animationId));
    }
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::TweenAnimation)
