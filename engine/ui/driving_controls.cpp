// On-screen driving controls: pedal ramps, the finger-turned wheel, the gear lever and
// the gathering of their values. Real time throughout: the controls answer during slow
// motion as they do at full speed.
#include "engine/ui/driving_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine {

CQ_REGISTER_COMPONENT(PedalButton)
CQ_REGISTER_COMPONENT(SteeringWheel)
CQ_REGISTER_COMPONENT(GearLever)
CQ_REGISTER_COMPONENT(DrivingControls)

namespace {
float MoveTowards(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}
}  // namespace

// --- PedalButton

void PedalButton::Update() {
    Selectable::Update();
    float dt = GetEngine().time.unscaledDeltaTime;
    bool held = IsPressed() && IsInteractable();
    _value =
        MoveTowards(_value, held ? 1.0f : 0.0f, std::max(0.0f, held ? sensitivity : gravity) * dt);
}

void PedalButton::OnDisable() {
    Selectable::OnDisable();
    _value = 0;
}

// --- SteeringWheel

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
}

void SteeringWheel::Update() {
    if (_pointer >= 0 || _angle == 0)
        return;
    _angle =
        MoveTowards(_angle, 0, std::max(0.0f, resetSpeed) * GetEngine().time.unscaledDeltaTime);
    ShowAngle();
}

// --- GearLever

void GearLever::Awake() {
    if (!slider)
        slider = gameObject->GetComponent<Slider>();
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

// --- DrivingControls

void DrivingControls::Awake() {
    ShowModeControls();
}

void DrivingControls::SetMode(MobileInputMode mode) {
    _mode = mode;
    ShowModeControls();
}

void DrivingControls::ShowModeControls() {
    bool buttons = _mode == MobileInputMode::TouchScreenButtons;
    for (PedalButton* button : {leftButton.Get(), rightButton.Get()})
        if (button != nullptr)
            button->gameObject->SetActive(buttons);
    // The wheel may also serve as the gas control; only hide it when it is not.
    if (SteeringWheel* w = steeringWheel.Get()) {
        bool servesAsGas = gasButton && gasButton->gameObject == w->gameObject;
        if (!servesAsGas)
            w->gameObject->SetActive(!buttons);
    }
}

void DrivingControls::LateUpdate() {
    throttle = gasButton ? gasButton->Value() : 0.0f;
    brake = brakeButton ? brakeButton->Value() : 0.0f;
    float right = rightButton && rightButton->IsActiveAndEnabled() ? rightButton->Value() : 0.0f;
    float left = leftButton && leftButton->IsActiveAndEnabled() ? leftButton->Value() : 0.0f;
    buttonSteer = std::clamp(right - left, -1.0f, 1.0f);
    if (_mode == MobileInputMode::SteeringWheel)
        steer = steeringWheel ? steeringWheel->Steer() : 0.0f;
    else
        steer = buttonSteer;
    gear = gearLever ? gearLever->Gear() : GearSelection::Drive;
}

void DrivingControls::OnDisable() {
    throttle = brake = steer = buttonSteer = 0;
}

DriveInput DrivingControls::DriveValues() const {
    DriveInput input;
    input.throttle = throttle;
    input.brake = brake;
    input.steer = steer;
    return input;
}

void DrivingControls::ApplyTo(VehicleDrive& drive) const {
    drive.input = DriveValues();
    if (!gearLever)
        return;
    drive.drivetrain.SetNeutral(gear == GearSelection::Neutral);
    if (gear == GearSelection::Reverse)
        drive.drivetrain.SetGear(Drivetrain::kReverseGear);
    else if (drive.drivetrain.Gear() == Drivetrain::kReverseGear)
        drive.drivetrain.SetGear(Drivetrain::kFirstGear);
}

}  // namespace engine
