// On-screen driving widgets: pedal ramps and the finger-turned wheel, each handing its value
// to its DriveControl, and the gear lever, which shifts the player's vehicle.
#include "engine/ui/driving_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_manager.h"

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
    const bool wasHeld = IsPressed();
    Selectable::OnDisable();
    _value = 0;
    Write(control, 0);
    if (wasHeld)
        onRelease.Invoke();
}

void PedalButton::OnPointerDown(const PointerEventData& event) {
    const bool wasHeld = IsPressed();
    Selectable::OnPointerDown(event);
    if (!wasHeld && IsPressed())
        onPress.Invoke();
}

void PedalButton::OnPointerUp(const PointerEventData& event) {
    const bool wasHeld = IsPressed();
    Selectable::OnPointerUp(event);
    if (wasHeld && !IsPressed())
        onRelease.Invoke();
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

int GearLever::GearOf(float value) {
    if (!(value > 0))  // also NaN: the lever's rest
        return kDrive;
    return std::min(kReverse, static_cast<int>(std::ceil(value * 2)));
}

int GearLever::SliderGear() const {
    const Slider* s = slider.Get();
    return s != nullptr ? GearOf(s->Value()) : kDrive;
}

void GearLever::Awake() {
    _vehicles = &VehicleManager::Of(GetEngine());
    if (!slider)
        slider = gameObject->GetComponent<Slider>();
    Slider* s = slider.Get();
    if (s == nullptr) {
        Debug::LogError(Format(
            "GearLever on '{0}' has no slider to read; add a Slider to it or set its 'slider'",
            gameObject->Path()));
        return;
    }
    // The lever's own scale; a tap swaps gears, so a press alone must not move it.
    s->minValue = 0;
    s->maxValue = 1;
    s->wholeNumbers = false;
    s->moveOnPress = false;
    s->SetValueWithoutNotify(s->Value());
}

void GearLever::OnEnable() {
    if (Slider* s = slider.Get())
        _listener = s->onValueChanged.AddListener([this](float value) { OnSliderMoved(value); });
}

void GearLever::OnDisable() {
    if (Slider* s = slider.Get(); s != nullptr && _listener >= 0)
        s->onValueChanged.RemoveListener(_listener);
    _listener = -1;
}

void GearLever::OnSliderMoved(float value) {
    // Into the nearest notch, so the knob never rests between two gears.
    if (Slider* s = slider.Get()) {
        const float notch = std::round(value * 2) * 0.5f;
        if (notch != value)
            s->SetValueWithoutNotify(notch);
    }
    GearChange();
}

// Also catches values set without notice, and a lever moved while there was no vehicle.
void GearLever::Update() {
    if (SliderGear() != _direction)
        GearChange();
}

void GearLever::LightLabels(bool drive) {
    if (Graphic* label = driveLabel.Get())
        label->color = drive ? kLitColor : kUnlitColor;
    if (Graphic* label = reverseLabel.Get())
        label->color = drive ? kUnlitColor : kLitColor;
}

void GearLever::GearChange() {
    VehicleController* vehicle = _vehicles != nullptr ? _vehicles->ActivePlayerVehicle() : nullptr;
    if (vehicle == nullptr)
        return;
    const int gear = SliderGear();
    if (gear == _direction)
        return;
    _direction = gear;
    vehicle->SetSemiAutomatic(true);
    if (gear == kReverse) {
        vehicle->SelectGear(GearSelection::Reverse);
        LightLabels(false);
    } else if (gear == kNeutral) {
        vehicle->SelectGear(GearSelection::Neutral);
    } else {
        vehicle->SelectGear(GearSelection::Drive);
        LightLabels(true);
    }
    onGearChanged.Invoke(gear);
}

void GearLever::HardGearChange() {
    if (Slider* s = slider.Get())
        s->SetValue(s->Value() == 0 ? 1.0f : 0.0f);
    GearChange();
}

void GearLever::ResetToDrive() {
    if (Slider* s = slider.Get())
        s->SetValue(0);
    _direction = kDrive;
    // Only a vehicle that is there can be shifted.
    if (VehicleController* vehicle =
            _vehicles != nullptr ? _vehicles->ActivePlayerVehicle() : nullptr) {
        vehicle->ShiftGear(Drivetrain::kFirstGear);
        vehicle->SetNeutral(false);
    }
    LightLabels(true);
}

void GearLever::OnPointerDown(const PointerEventData&) {
    _directionAtPress = _direction;
}

// A tap, not the end of a drag: the finger stayed put and the lever kept its gear.
void GearLever::OnPointerClick(const PointerEventData& event) {
    if (glm::length(event.position - event.pressPosition) > tapDistance ||
        _direction != _directionAtPress) {
        return;
    }
    HardGearChange();
}

}  // namespace engine
