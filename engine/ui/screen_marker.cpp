// ScreenMarker: projection, edge clamping, arrow and distance label.
#include "engine/ui/screen_marker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// FORMAT with its "{0}" replaced by WHOLE, written over OUT. The label's own storage is
// reused, so the figure changing while the truck drives allocates nothing once the text has
// reached its longest.
void WriteDistance(std::string& out, std::string_view format, long whole) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, whole);
    const std::string_view number(digits, static_cast<size_t>(written.ptr - digits));
    out.clear();
    const size_t slot = format.find("{0}");
    if (slot == std::string_view::npos) {
        out.append(format);
        return;
    }
    out.append(format.substr(0, slot));
    out.append(number);
    out.append(format.substr(slot + 3));
}

}  // namespace

CQ_REGISTER_COMPONENT(ScreenMarker)

glm::vec3 ScreenMarker::TargetPoint() const {
    if (Transform* t = target.Get())
        return t->Position() + worldOffset;
    return worldPoint;
}

void ScreenMarker::LateUpdate() {
    UiSystem& ui = UiSystem::Of(GetEngine());
    ScreenProjection* projection = ui.Projection();
    if (projection == nullptr)
        return;
    glm::vec3 point = TargetPoint();
    glm::vec2 screen = GetEngine().input.screenSize;
    glm::vec3 projected = projection->WorldToScreenPoint(point);
    glm::vec2 p(projected.x, projected.y);
    glm::vec2 center = screen * 0.5f;
    bool behind = projected.z < 0;
    if (behind)
        p = center - (p - center);  // a point behind shows on the far side, at the edge

    Canvas* canvas = gameObject->GetComponentInParent<Canvas>();
    float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    glm::vec2 pad(std::min(edgePadding * scale, screen.x * 0.5f),
                  std::min(edgePadding * scale, screen.y * 0.5f));
    glm::vec2 low = pad, high = screen - pad;
    bool outside = p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y;
    _clamped = behind || outside;
    glm::vec2 shown = p;
    glm::vec2 direction = p - center;
    if (_clamped) {
        // Along the line from the centre, to the edge of the padded screen.
        glm::vec2 half = (high - low) * 0.5f;
        if (direction == glm::vec2(0))
            direction = {0, -1};
        float tx = direction.x != 0 ? half.x / std::abs(direction.x) : 1e30f;
        float ty = direction.y != 0 ? half.y / std::abs(direction.y) : 1e30f;
        shown = center + direction * std::min(tx, ty);
    }
    glm::vec3 position = transform->Position();
    transform->SetPosition({shown.x, shown.y, position.z});

    if (RectTransform* pointer = arrow.Get()) {
        if (pointer->gameObject->ActiveSelf() != _clamped)
            pointer->gameObject->SetActive(_clamped);
        if (_clamped) {
            float degrees = std::atan2(direction.y, direction.x) * 180.0f / 3.14159265358979f;
            pointer->transform->SetEulerAngles({0, 0, degrees - 90});  // the arrow art points up
        }
    }

    glm::vec3 from;
    if (Transform* origin = distanceFrom.Get())
        from = origin->Position();
    else
        from = projection->ScreenPointToRay(center).origin;
    _distance = glm::length(point - from);
    if (Text* label = distanceText.Get()) {
        long whole = std::lround(_distance);
        if (whole != _shownDistance) {  // text changes only when the number does
            _shownDistance = whole;
            WriteDistance(label->text, distanceFormat, whole);
        }
    }
}

}  // namespace engine
