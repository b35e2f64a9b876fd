// BezierCurve: the steering guide drawn in front of the truck. A line of SEGMENT_COUNT
// points follows the quadratic curve through three control points, flattened to this
// object's height; the on-screen steering wheel bends it: at full lock (maxSteerAngle
// degrees of wheel) the end point moves maxThirdPointPosX to the side and the guide turns
// maxParentRotY degrees.
//
// The wheel's angle is its picture's rotation about the view axis, wrapped to half a turn
// either way; an engine SteeringWheel is read by its own angle instead, which a wheel with
// more than half a turn of lock needs (200 degrees would read as -160).
//
// The line is made from `linePrefab` on the first frame and shown and hidden with this
// component. Nothing is allocated per frame.
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/driving_controls.h"
#include "engine/ui/rect_transform.h"

namespace game {

class BezierCurve : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> linePrefab;  // a template object with a LineRenderer
    std::array<engine::Ref<engine::Transform>, 3> controlPoints;  // start, middle, end
    // The HUD's steering wheel picture; the HUD's own when left unset.
    engine::Ref<engine::Transform> wheelTransform;
    float maxSteerAngle = 120;
    float maxThirdPointPosX = 10;
    float maxParentRotY = 10;
    float lineWidth = 0.35f;
    int SEGMENT_COUNT = 50;

    engine::Ref<engine::Transform> midPoint;
    engine::Ref<engine::Transform> lastPoint;
    engine::Ref<engine::GameObject> myLine;
    engine::Ref<engine::LineRenderer> lineRenderer;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    // The curve's point at T (0 start, 1 end) through the three world points.
    static glm::vec3 QuadraticPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, float t);

    static void Reflect(engine::Reflector<BezierCurve>& r);

  private:
    void DrawCurve();
    void FollowWheel();
    float WheelAngle(const engine::Transform& wheel) const;

    // The engine's steering wheel whose picture is wheelTransform, if it is one: its own
    // angle goes past half a turn, where the picture's rotation reads the other way round.
    engine::Ref<engine::SteeringWheel> _steeringWheel;
};

}  // namespace game
