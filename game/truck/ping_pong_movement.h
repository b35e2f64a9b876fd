// PingPongMovement: swings its object to and fro on one axis, between -targetValue and
// +targetValue, `speed` radians of the swing per second: a sliding UI element, a bobbing
// prop, or the needle of a meter. As a needle (rotation) it also reads a zone from how far
// it is from upright: under 10 degrees the best (`_values[3]`, 1.5), then under 35, under
// 60 and under 85 (1.2); at 85 or more the last zone stays.
//
// A UI object (on the UI layer with a RectTransform) slides by its anchored position; any
// other object by its local position. A needle turns its own transform whether it is UI or
// 3D and reads the zone from its own angle, so a 3D needle works without a UI rectangle.
#pragma once

#include <array>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"

namespace game {

class PingPongMovement : public engine::Behaviour {
  public:
    static constexpr int kUiLayer = 5;

    enum class Type : int { positon = 0, rotation = 1 };
    enum class Axis : int { x = 0, y = 1, z = 2 };

    Type type = Type::positon;
    Axis axis = Axis::x;
    float targetValue = 0;   // amplitude: units, or degrees for a needle
    float speed = 1;         // radians of the swing per second
    bool isUi = false;       // on the UI layer; set when it is switched on
    float currentValue = 0;  // the needle's zone value
    int v = 0;               // the needle's zone, 0 (outermost) to 3 (centre)
    float angle = 0;         // the needle's distance from upright, degrees

    void OnEnable() override;
    void Start() override;
    void Update() override;

    float GetMeterValue() const { return currentValue; }
    // The position or angle (wrapped to -180..180) on the chosen axis now.
    float GetCurrentValue();

    // The zone of a needle ANGLE degrees from upright, or CURRENT at 85 degrees or more.
    static int ZoneOf(float angle, int current);

    static void Reflect(engine::Reflector<PingPongMovement>& r);

  private:
    void Slide(float value);
    void Turn(float value);
    bool SlidesAsUi() const { return isUi && _rectTransform; }

    std::array<float, 4> _values{1.2f, 1.3f, 1.4f, 1.5f};
    float _value = 0;
    engine::Ref<engine::RectTransform> _rectTransform;
    bool _toldNoRect = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PingPongMovement::Type> {
    static constexpr std::pair<game::PingPongMovement::Type, const char*> values[] = {
        {game::PingPongMovement::Type::positon, "positon"},
        {game::PingPongMovement::Type::rotation, "rotation"},
    };
};

template <>
struct engine::EnumNames<game::PingPongMovement::Axis> {
    static constexpr std::pair<game::PingPongMovement::Axis, const char*> values[] = {
        {game::PingPongMovement::Axis::x, "x"},
        {game::PingPongMovement::Axis::y, "y"},
        {game::PingPongMovement::Axis::z, "z"},
    };
};
