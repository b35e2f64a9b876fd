// On-screen driving widgets: pedal ramps, the finger-turned wheel and the gear lever, each
// handing its value to its DriveControl.
#include "engine/ui/driving_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {

CQ_REGISTER_COMPONENT(PedalButton)
CQ_REGISTER_COMPONENT(SteeringWheel)
CQ_REGISTER_COMPONENT(GearLever)

namespace {
float MoveTowards(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// A widget's control when the data names none: the one on the widget's object, made there
// if the object has none (the widget and its control come as a pair).
void UseOwnControl(Behaviour& widget, Ref<DriveControl>& control) {
    if (control)
        return;
    DriveControl* own = widget.gameObject->GetComponent<DriveControl>();
    control = own != nullptr ? own : widget.gameObject->AddComponent<DriveControl>();
}

void Write(const Ref<DriveControl>& control, float value) {
    if (DriveControl* c = control.Get())
        c->value = value;
}
}  // namespace

// --- PedalButton

void PedalButton::Awake() {
    Selectable::Awake();
    UseOwnControl(*this, control);
}

void PedalButton::Update() {
    Selectable::Update();
    float dt = GetEngine().time.unscaledDeltaTime;
    bool held = IsPressed() && IsInteractable();
    _value =
        MoveTowards(_value, held ? 1.0f : 0.0f, std::max(0.0f, held ? sensitivity : gravity) * dt);
    Write(control, _value);
}

void PedalButton::OnDisable() {
    Selectable::OnDisable();
    _value = 0;
    Write(control, 0);
}

// --- SteeringWheel

void SteeringWheel::Awake() {
    UseOwnControl(*this, control);
}

RectTransform* SteeringWheel::Picture() const {
    if (RectTransform* picture = wheel.Get())
        return picture;
    return RectOf(*gameObject);
}

float SteeringWheel::Steer() const {
    if (maximumSteeringAngle <= 0)
        return 0;
    return std::clamp(_angle / maximumSteeringAngle, -1.0f, 1.0f);
}

float SteeringWheel::PointerAngle(glm::vec2 screenPoint) const {
    RectTransform* picture = Picture();
    glm::vec2 center(0);
    if (picture != nullptr) {
        glm::vec3 c = picture->transform->Position();
        center = {c.x, c.y};
    }
    glm::vec2 d = screenPoint - center;
    return std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
}

void SteeringWheel::ShowAngle() {
    if (RectTransform* picture = Picture())
        picture->transform->SetLocalEulerAngles({0, 0, -_angle});  // clockwise on screen
}

void SteeringWheel::OnPointerDown(const PointerEventData& event) {
    if (_pointer >= 0)
        return;
    _pointer = event.pointerId;
    _lastPointerAngle = PointerAngle(event.position);
}

void SteeringWheel::OnInitializePotentialDrag(PointerEventData& event) {
    event.useDragThreshold = false;
}

void SteeringWheel::OnDrag(const PointerEventData& event) {
    if (event.pointerId != _pointer)
        return;
    float now = PointerAngle(event.position);
    // Counter-clockwise screen angles: a clockwise turn makes the angle fall.
    float delta = _lastPointerAngle - now;
    delta = std::fmod(delta + 540.0f, 360.0f) - 180.0f;
    _lastPointerAngle = now;
    float limit = std::max(0.0f, maximumSteeringAngle);
    _angle = std::clamp(_angle + delta, -limit, limit);
    ShowAngle();
}

void SteeringWheel::OnPointerUp(const PointerEventData& event) {
    if (event.pointerId == _pointer)
        _pointer = -1;
}

void SteeringWheel::OnDisable() {
    _pointer = -1;
    _angle = 0;
    ShowAngle();
    Write(control, 0);
}

void SteeringWheel::Update() {
    if (_pointer < 0 && _angle != 0) {
        _angle =
            MoveTowards(_angle, 0, std::max(0.0f, resetSpeed) * GetEngine().time.unscaledDeltaTime);
        ShowAngle();
    }
    Write(control, Steer());
}

// --- GearLever

void GearLever::Awake() {
    UseOwnControl(*this, control);
    if (!slider)
        slider = gameObject->GetComponent<Slider>();
    if (!slider) {
        Debug::LogError(Format(
            "GearLever on '{0}' has no slider to read; add a Slider to it or set its 'slider'",
            gameObject->Path()));
    }
    if (Slider* s = slider.Get()) {
        s->minValue = 0;
        s->maxValue = 2;
        s->wholeNumbers = true;
        s->SetValueWithoutNotify(s->Value());
    }
}

GearSelection GearLever::Gear() const {
    const Slider* s = slider.Get();
    if (s == nullptr)
        return GearSelection::Drive;
    int notch = static_cast<int>(std::lround(s->Value()));
    return notch <= 0 ? GearSelection::Reverse
                      : (notch == 1 ? GearSelection::Neutral : GearSelection::Drive);
}

void GearLever::SetGear(GearSelection gear) {
    if (Slider* s = slider.Get())
        s->SetValue(static_cast<float>(static_cast<int>(gear) + 1));
}

void GearLever::ShowGear() {
    Write(control, static_cast<float>(static_cast<int>(Gear())));
}

void GearLever::OnEnable() {
    ShowGear();
    if (Slider* s = slider.Get())
        _listener = s->onValueChanged.AddListener([this](float) { ShowGear(); });
}

void GearLever::OnDisable() {
    if (Slider* s = slider.Get(); s != nullptr && _listener >= 0)
        s->onValueChanged.RemoveListener(_listener);
    _listener = -1;
}

// Also catches values set without notice.
void GearLever::Update() {
    ShowGear();
}

}  // namespace engine
