// The level test kit's hands: pointers in through Input, checks of what they would touch.
#include "support/player.h"

#include <gtest/gtest.h>

#include "engine/core/format.h"
#include "engine/physics/collider.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/ui_system.h"

namespace cqtest {

namespace {
std::string Describe(glm::vec2 point) {
    return engine::Format("({0}, {1})", point.x, point.y);
}
}  // namespace

// Always returns false, so a caller can report and leave in one statement. The failure does not
// stop the test, which goes on unless it checks the result.
bool Player::Fail(const std::string& message) {
    ADD_FAILURE() << message;
    return false;
}

// Finds the screen point at the middle of the target. Trouble is described in problem and not
// reported, so each caller can say what it was trying to do. The point is meaningful only when
// this returns true.
bool Player::Aim(engine::GameObject& target, glm::vec2* point, std::string* problem) {
    engine::UiSystem& ui = engine::UiSystem::Of(_engine);
    if (auto* rect = target.GetComponent<engine::RectTransform>()) {
        // Layout is brought up to date first, so the rectangle reflects changes made since the
        // last frame.
        ui.UpdateLayout();
        *point = rect->ScreenRect().Center();
    } else {
        // A collider on the object itself is preferred; one on a child is the fallback.
        auto* collider = target.GetComponent<engine::Collider>();
        if (collider == nullptr)
            collider = target.GetComponentInChildren<engine::Collider>();
        if (collider == nullptr) {
            *problem = "it has neither a RectTransform nor a collider to touch";
            return false;
        }
        const engine::ScreenProjection* projection = ui.Projection();
        if (projection == nullptr) {
            *problem = "the run has no screen projection (no camera drawn yet) to aim at it with";
            return false;
        }
        // The centre is local to the collider, so it goes through the collider's own transform,
        // which may be that of a child and not the target's.
        const glm::vec3 screen =
            projection->WorldToScreenPoint(collider->transform->TransformPoint(collider->center));
        // This has to come before the depth is dropped: a point behind the camera can still give x
        // and y that look like a place on the screen.
        if (screen.z <= 0) {
            *problem = "it is behind the camera";
            return false;
        }
        *point = glm::vec2(screen);
    }
    const glm::vec2 size = _engine.input.screenSize;
    // The edges count as on the screen, so x = 1000 passes on a screen 1000 wide.
    if (point->x < 0 || point->y < 0 || point->x > size.x || point->y > size.y) {
        *problem = "its centre " + Describe(*point) + " is off the screen " + Describe(size);
        return false;
    }
    return true;
}

// Checks everything a finger needs before any pointer is queued: the object is found, its centre
// is on the screen, and a touch there reaches it. A failed gesture therefore leaves no finger
// down.
bool Player::ScreenPointOf(std::string_view path, glm::vec2* point) {
    engine::GameObject* target = _engine.Find(path);
    if (target == nullptr)
        return Fail("no active object '" + std::string(path) + "' to touch");
    std::string problem;
    if (!Aim(*target, point, &problem))
        return Fail("cannot touch '" + target->Path() + "': " + problem);
    bool overUi = false;
    engine::GameObject* hit = engine::UiSystem::Of(_engine).Events().TargetAt(*point, &overUi);
    if (hit == nullptr) {
        return Fail("a finger at " + Describe(*point) + " on '" + target->Path() +
                    "' touches nothing: it catches no pointers there");
    }
    // The object itself, a part of it, or what it is part of (a knob inside the lever that
    // takes the pointers) is fine; anything else is in the way.
    if (!hit->transform->IsChildOf(target->transform) &&
        !target->transform->IsChildOf(hit->transform)) {
        return Fail("a finger at " + Describe(*point) + " on '" + target->Path() + "' touches '" +
                    hit->Path() + "' first" + (overUi ? " (UI)" : ""));
    }
    return true;
}

// Press and release are each followed by a step, so they arrive in separate frames.
bool Player::Tap(std::string_view path) {
    glm::vec2 point;
    if (!ScreenPointOf(path, &point))
        return false;
    _engine.input.QueuePointerDown(_pointer, point);
    _engine.Step();
    _engine.input.QueuePointerUp(_pointer, point);
    _engine.Step();
    return true;
}

bool Player::Drag(std::string_view from, std::string_view to, int frames) {
    engine::GameObject* target = _engine.Find(to);
    if (target == nullptr)
        return Fail("no active object '" + std::string(to) + "' to drag to");
    glm::vec2 end;
    std::string problem;
    // The end is only aimed at, not tested for what lies on top of it. It is worked out once
    // before the press, so a target that moves during the drag is not followed.
    if (!Aim(*target, &end, &problem))
        return Fail("cannot drag to '" + target->Path() + "': " + problem);
    return Drag(from, end, frames);
}

bool Player::Drag(std::string_view from, glm::vec2 to, int frames) {
    glm::vec2 start;
    if (!ScreenPointOf(from, &start))
        return false;
    // At least one move is made; with none, the finger would be lifted at the end point without
    // ever having travelled there.
    frames = std::max(frames, 1);
    _engine.input.QueuePointerDown(_pointer, start);
    _engine.Step();
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames the finger is at 25, 50, 75 and 100 percent of the way, so it has reached
        // the end before it is lifted. The press and the release add a frame each.
        _engine.input.QueuePointerMove(_pointer, start + (to - start) * (float(i) / frames));
        _engine.Step();
    }
    _engine.input.QueuePointerUp(_pointer, to);
    _engine.Step();
    return true;
}

bool Player::Hold(std::string_view path, float seconds) {
    glm::vec2 point;
    if (!ScreenPointOf(path, &point))
        return false;
    _engine.input.QueuePointerDown(_pointer, point);
    _engine.Step();
    // Taken after the press has been processed, so that frame is not part of the holding time.
    // Unscaled time keeps the hold finite while the game is paused.
    const float until = _engine.time.unscaledTime + seconds;
    // The small margin keeps rounding from adding a frame: 0.49999 s counts as 0.5 s. A quit
    // request ends the wait early, and the finger is still lifted.
    while (_engine.time.unscaledTime + 1e-4f < until && !_engine.QuitRequested())
        _engine.Step();
    _engine.input.QueuePointerUp(_pointer, point);
    _engine.Step();
    return true;
}

bool Player::RunUntil(const std::function<bool()>& condition, float seconds,
                      std::string_view what) {
    const float start = _engine.time.time;
    const float realStart = _engine.time.unscaledTime;
    // The condition is asked before the clock, so one that already holds costs no frame, and one
    // met by the last step counts even if time has just run out.
    while (!condition()) {
        // Game time may stand still (paused): real time is cut off far later.
        const bool late = _engine.time.time - start >= seconds ||
                          _engine.time.unscaledTime - realStart >= 100 * seconds;
        // For 2 seconds, the wait ends after 2 s of game time or 200 s of unscaled time. A quit
        // request gives the same message as running out of time.
        if (late || _engine.QuitRequested()) {
            return Fail(
                engine::Format("{0} did not happen within {1} s of game time", what, seconds));
        }
        _engine.Step();
    }
    return true;
}

}  // namespace cqtest
