// The to-and-fro swing and the needle's zones.
#include "game/truck/ping_pong_movement.h"

#include "engine/core/type_of.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/truck/extension_methods.h"

namespace game {

// Moves or turns an object on one axis by a sine of the game time. Update scales the sine to
// between minus and plus targetValue and hands it to Slide or Turn, depending on type. Turn also
// refreshes the needle's angle, zone and zone value, while GetCurrentValue reads the object's
// actual position or angle back. Sliding as UI needs both the layer test from OnEnable and the
// rectangle found in Start.
CQ_REGISTER_COMPONENT(PingPongMovement)

void PingPongMovement::Reflect(engine::Reflector<PingPongMovement>& r) {
    // "type" names the component itself in scene data, so the field goes by movementType.
    r.Field("movementType", &PingPongMovement::type)
        .Field("axis", &PingPongMovement::axis)
        .Field("targetValue", &PingPongMovement::targetValue)
        .Field("speed", &PingPongMovement::speed)
        .Field("isUi", &PingPongMovement::isUi)
        .Field("currentValue", &PingPongMovement::currentValue);
}

// The limits are tested from the smallest up, so each test needs only its upper bound: 9.9 gives
// 3, 10 gives 2, 84 gives 0, and 90 returns the current zone.
int PingPongMovement::ZoneOf(float angle, int current) {
    if (angle < 10)
        return 3;
    if (angle < 35)
        return 2;
    if (angle < 60)
        return 1;
    if (angle < 85)
        return 0;
    return current;
}

void PingPongMovement::OnEnable() {
    // Read again at each enabling, so it replaces whatever value the scene data gave isUi.
    isUi = gameObject->Layer() == kUiLayer;
}

void PingPongMovement::Start() {
    _rectTransform = GetComponent<engine::RectTransform>();
}

void PingPongMovement::Update() {
    const float swing = std::sin(GetEngine().time.time * speed);
    const float s = std::clamp((swing + 1) / 2, 0.0f, 1.0f);
    // With a targetValue of 90 and a swing of 0.5, s is 0.75 and the value is 0.75 * 180 - 90 =
    // 45.
    const float value = s * 2 * targetValue - targetValue;
    if (type == Type::positon)
        Slide(value);
    else
        Turn(value);
}

void PingPongMovement::Slide(float value) {
    const int a = static_cast<int>(axis);
    if (SlidesAsUi()) {
        if (axis == Axis::x)
            _rectTransform->SetAnchoredPosition({value, 0});
        else if (axis == Axis::y)
            _rectTransform->SetAnchoredPosition({0, value});
        return;  // a rectangle has no depth to slide along
    }
    if (isUi && !_toldNoRect) {
        _toldNoRect = true;
        Debug::LogErrorFormat(
            "PingPongMovement on '{0}': the object is on the UI layer but has no RectTransform; "
            "it slides by its local position instead.",
            gameObject->Path());
    }
    // The other two axes are set to zero, so an offset from the parent has to come from a parent
    // object.
    glm::vec3 position(0);
    position[a] = value;
    transform->SetLocalPosition(position);
}

void PingPongMovement::Turn(float value) {
    glm::vec3 angles(0);
    angles[static_cast<int>(axis)] = value;
    transform->SetLocalEulerAngles(angles);
    // The angle just set, not one read back: Euler angles read back past 90 degrees about x
    // come out as another triple.
    angle = std::abs(ExtensionMethods::WrapAngle(value));
    // The zone comes first because it indexes the values: a turn of -45 gives angle 45, zone 1 and
    // value 1.3.
    v = ZoneOf(angle, v);
    currentValue = _values[static_cast<size_t>(v)];
}

// Wrapping matters for a needle left of upright: a transform angle of 350 comes back as -10. A UI
// object on the z axis falls to the local position, as its anchored position has only x and y.
float PingPongMovement::GetCurrentValue() {
    const int a = static_cast<int>(axis);
    if (type == Type::rotation)
        _value = ExtensionMethods::WrapAngle(transform->LocalEulerAngles()[a]);
    else if (SlidesAsUi() && axis != Axis::z)
        _value = _rectTransform->AnchoredPosition()[a];
    else
        _value = transform->LocalPosition()[a];
    return _value;
}

}  // namespace game
