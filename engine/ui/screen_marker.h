// ScreenMarker: a HUD marker that sits over a world point (a target transform plus an
// offset, or a fixed point) on a screen-space canvas. A point off screen or behind the
// camera is held at the screen edge (edgePadding canvas units in), with the optional
// arrow turned towards it; the optional text shows the distance in whole metres.
// Positions come from the UI system's screen projection (the main camera).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class RectTransform;
class Text;
class Transform;

class ScreenMarker final : public Behaviour {
  public:
    Ref<Transform> target;     // null: worldPoint is used
    glm::vec3 worldOffset{0};  // added to the target's position
    glm::vec3 worldPoint{0};
    Ref<Transform> distanceFrom;  // null: from the camera
    Ref<Text> distanceText;
    std::string distanceFormat = "{0} m";
    float edgePadding = 80;    // canvas units kept from the screen edge
    Ref<RectTransform> arrow;  // shown while held at the edge, pointing at the target

    bool IsClamped() const { return _clamped; }
    float Distance() const { return _distance; }
    glm::vec3 TargetPoint() const;

    void LateUpdate() override;

    static void Reflect(Reflector<ScreenMarker>& r) {
        r.Field("target", &ScreenMarker::target)
            .Field("worldOffset", &ScreenMarker::worldOffset)
            .Field("worldPoint", &ScreenMarker::worldPoint)
            .Field("distanceFrom", &ScreenMarker::distanceFrom)
            .Field("distanceText", &ScreenMarker::distanceText)
            .Field("distanceFormat", &ScreenMarker::distanceFormat)
            .Field("edgePadding", &ScreenMarker::edgePadding)
            .Field("arrow", &ScreenMarker::arrow);
    }

  private:
    bool _clamped = false;
    float _distance = 0;
    long _shownDistance = -1;
};

}  // namespace engine
