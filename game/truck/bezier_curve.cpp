// The steering guide: the curve drawn every frame and bent by the steering wheel.
#include "game/truck/bezier_curve.h"

#include "engine/core/type_of.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/truck/extension_methods.h"

namespace game {

// Draws a curved guide line and bends it with the steering wheel. Start finds the wheel, caches
// the middle and end points and creates the line; each Update then draws the curve and afterwards
// turns the wheel's angle into a side shift of the end point and a turn of this object. Because
// drawing comes first, a wheel movement shows in the line one frame later. Both steps check their
// references, so a failed setup leaves the line undrawn without stopping the updates.
CQ_REGISTER_COMPONENT(BezierCurve)

void BezierCurve::Reflect(engine::Reflector<BezierCurve>& r) {
    r.Field("linePrefab", &BezierCurve::linePrefab)
        .Field("controlPoints", &BezierCurve::controlPoints)
        .Field("wheelTransform", &BezierCurve::wheelTransform)
        .Field("maxSteerAngle", &BezierCurve::maxSteerAngle)
        .Field("maxThirdPointPosX", &BezierCurve::maxThirdPointPosX)
        .Field("maxParentRotY", &BezierCurve::maxParentRotY)
        .Field("lineWidth", &BezierCurve::lineWidth)
        .Field("SEGMENT_COUNT", &BezierCurve::SEGMENT_COUNT)
        .Check([](const BezierCurve& curve, engine::FieldProblems& problems) {
            // FollowWheel divides by this value, so zero is refused. The negated comparison also
            // catches NaN, which a plain "<= 0" test would let through.
            if (!(curve.maxSteerAngle > 0))
                problems.Add("maxSteerAngle",
                             engine::Format("full-lock wheel angle {0} must be above zero",
                                            curve.maxSteerAngle));
            // Two points are the least that can hold both ends of the curve, at t = 0 and t = 1.
            if (curve.SEGMENT_COUNT < 2)
                problems.Add("SEGMENT_COUNT",
                             engine::Format("a curve needs at least 2 points, got {0}",
                                            curve.SEGMENT_COUNT));
            // A width of zero passes; negative values and NaN do not.
            if (!(curve.lineWidth >= 0))
                problems.Add("lineWidth",
                             engine::Format("line width {0} cannot be negative", curve.lineWidth));
        });
}

// The three weights add up to 1, so the result stays within the triangle of the points for t from
// 0 to 1. At t = 0.5 they are 0.25, 0.5 and 0.25: x values of 0, 4 and 10 give 0 + 2 + 2.5 = 4.5.
glm::vec3 BezierCurve::QuadraticPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

void BezierCurve::OnEnable() {
    // Until Start has made the line there is nothing to show; Start switches the new line on
    // itself.
    if (engine::GameObject* line = myLine.Get())
        line->SetActive(true);
}

void BezierCurve::OnDisable() {
    if (engine::GameObject* line = myLine.Get())
        line->SetActive(false);
}

void BezierCurve::OnDestroy() {
    // The line is a separate object made in Start, so it has to be destroyed explicitly along with
    // this component.
    if (engine::GameObject* line = myLine.Get())
        GetEngine().Destroy(line);
}

void BezierCurve::Start() {
    // A wheel set in the scene takes precedence over the HUD's. With neither, the reference stays
    // null and FollowWheel returns early.
    if (!wheelTransform) {
        if (Gameplay_UiManager* hud = Gameplay_UiManager::Instance.Get())
            wheelTransform = hud->driveUiSteeringWheel;
    }
    if (engine::Transform* wheel = wheelTransform.Get()) {
        // The SteeringWheel component may sit on the picture's own object or on its parent, so
        // both are tried.
        for (engine::GameObject* holder : {wheel->gameObject, wheel->gameObject->Parent()}) {
            auto* steering =
                holder != nullptr ? holder->GetComponent<engine::SteeringWheel>() : nullptr;
            const engine::Transform* picture = steering == nullptr     ? nullptr
                                               : steering->wheel.Get() ? steering->wheel->transform
                                                                       : steering->transform;
            // A SteeringWheel found nearby may turn some other picture. It is accepted only if the
            // picture it turns is this one; otherwise WheelAngle falls back to the picture's
            // rotation.
            if (picture == wheel) {
                _steeringWheel = steering;
                break;
            }
        }
    }
    midPoint = controlPoints[1];
    lastPoint = controlPoints[2];
    // Start carries on after this error, so a missing prefab is reported in the same run.
    // DrawCurve is what skips the drawing.
    if (!controlPoints[0] || !midPoint || !lastPoint) {
        Debug::LogErrorFormat(
            "BezierCurve on '{0}': controlPoints needs its start, middle and end transforms; "
            "the guide is not drawn.",
            gameObject->Path());
    }
    if (!linePrefab) {
        Debug::LogErrorFormat(
            "BezierCurve on '{0}': linePrefab is not set; the guide is not drawn.",
            gameObject->Path());
        return;
    }
    myLine = GetEngine().Instantiate(*linePrefab);
    myLine->SetActive(true);
    lineRenderer = myLine->GetComponentInChildren<engine::LineRenderer>();
    if (!lineRenderer) {
        Debug::LogErrorFormat(
            "BezierCurve on '{0}': linePrefab '{1}' has no LineRenderer; the guide is not drawn.",
            gameObject->Path(), linePrefab->Path());
        return;
    }
    // DrawCurve supplies world positions, so the line must not apply its own transform on top of
    // them.
    lineRenderer->useWorldSpace = true;
    // The count is fixed here and DrawCurve reads it back from the line, so changing SEGMENT_COUNT
    // later does not alter the line.
    lineRenderer->SetPositionCount(SEGMENT_COUNT);
    lineRenderer->SetWidth(lineWidth, lineWidth);
}

void BezierCurve::Update() {
    DrawCurve();
    FollowWheel();
}

void BezierCurve::DrawCurve() {
    engine::LineRenderer* line = lineRenderer.Get();
    engine::Transform* start = controlPoints[0].Get();
    engine::Transform* middle = midPoint.Get();
    engine::Transform* end = lastPoint.Get();
    if (line == nullptr || start == nullptr || middle == nullptr || end == nullptr)
        return;
    const glm::vec3 p0 = start->Position(), p1 = middle->Position(), p2 = end->Position();
    const float height = transform->Position().y;
    const int count = line->PositionCount();
    for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the last point exactly on the end: with 50 points, i = 49
        // gives 49/49 = 1. A single point would divide by zero, so it takes t = 0.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        const glm::vec3 p = QuadraticPoint(p0, p1, p2, t);
        line->SetPosition(i, {p.x, height, p.z});
    }
}

void BezierCurve::FollowWheel() {
    engine::Transform* wheel = wheelTransform.Get();
    if (wheel == nullptr)
        return;  // no HUD wheel: the guide stays straight
    // With the default limits, a picture angle of -60 gives a share of -0.5, so the end point
    // moves to local x = 5 and the guide turns to 5 degrees. The share is not clamped here, so an
    // angle beyond maxSteerAngle bends the guide past its stated limits.
    const float share = WheelAngle(*wheel) / maxSteerAngle;
    if (engine::Transform* end = lastPoint.Get()) {
        // Only the local x is replaced; the end point keeps its height and its distance ahead.
        glm::vec3 local = end->LocalPosition();
        local.x = -maxThirdPointPosX * share;
        end->SetLocalPosition(local);
    }
    glm::vec3 angles = transform->LocalEulerAngles();
    angles.y = -maxParentRotY * share;
    transform->SetLocalEulerAngles(angles);
}

float BezierCurve::WheelAngle(const engine::Transform& wheel) const {
    // The picture turns by minus the wheel's clockwise angle (clockwise on screen).
    if (const engine::SteeringWheel* steering = _steeringWheel.Get())
        return -steering->Angle();
    // Wrapping gives left and right opposite signs: a rotation of 300 degrees counts as -60.
    return ExtensionMethods::WrapAngle(wheel.LocalEulerAngles().z);
}

}  // namespace game
