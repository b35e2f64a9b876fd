// Combining keys and on-screen controls: each pedal takes whichever pushes harder; keys
// steer when held, the on-screen controls otherwise.
#include "engine/vehicle/driving_input.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/drive_buttons.h"

namespace engine {
namespace {

// Turns held keys and on-screen control values into one DriveInput per frame, which stays readable
// through Current until the next Update. A control that is unset, switched off or not finite
// counts as 0, so callers need no checks of their own. The on-screen steering is kept in the
// registered DriveButtons, because button steering builds up over several frames.
float ValueOf(const Ref<DriveControl>& control) {
    const DriveControl* c = control.Get();
    if (c == nullptr || !c->IsActiveAndEnabled() || !std::isfinite(c->value))
        return 0.0f;
    return c->value;
}

}  // namespace

void DrivingInput::SetMode(MobileInputMode mode) {
    _mode = mode;
    // With no set registered the mode is still stored, and a set enabled later reads it in its
    // OnEnable.
    if (DriveButtons* buttons = _buttons.Get())
        buttons->ShowModeControls(mode);
}

void DrivingInput::SetButtons(DriveButtons* buttons) {
    _buttons = buttons;
}

DriveButtons* DrivingInput::Buttons() const {
    return _buttons.Get();
}

void DrivingInput::Update(const Input& keys, float dt) {
    DriveInput in;
    const bool up = keys.GetKey(Key::Up) || keys.GetKey(Key::W);
    const bool down = keys.GetKey(Key::Down) || keys.GetKey(Key::S);
    const bool left = keys.GetKey(Key::Left) || keys.GetKey(Key::A);
    const bool right = keys.GetKey(Key::Right) || keys.GetKey(Key::D);
    in.throttle = up ? 1.0f : 0.0f;
    in.brake = down ? 1.0f : 0.0f;
    // Left and right held together cancel to 0, which then counts as no key steering further down.
    in.steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    in.handbrake = keys.GetKey(Key::Space);

    if (DriveButtons* buttons = _buttons.Get();
        buttons != nullptr && buttons->IsActiveAndEnabled()) {
        in.throttle = std::max(in.throttle, std::clamp(ValueOf(buttons->gasButton), 0.0f, 1.0f));
        in.brake = std::max(in.brake, std::clamp(ValueOf(buttons->brakeButton), 0.0f, 1.0f));
        in.handbrake = in.handbrake || ValueOf(buttons->handbrakeButton) > 0.5f;
        if (_mode == MobileInputMode::SteeringWheel) {
            // The wheel's value is taken as it is, with no swing over time, so the steering
            // follows the finger directly.
            buttons->_steer = std::clamp(ValueOf(buttons->steeringWheel), -1.0f, 1.0f);
        } else {
            // Held buttons swing the steering over; let go, it comes back to centre.
            const float target = std::clamp(
                ValueOf(buttons->rightButton) - ValueOf(buttons->leftButton), -1.0f, 1.0f);
            // At speed 3 and a dt of 0.02 s the step is 0.06, so centre to full lock takes 17
            // updates. The floor at 0 keeps -step from exceeding step, which std::clamp does not
            // allow.
            const float step = std::max(0.0f, buttons->buttonSteerSpeed) * dt;
            buttons->_steer += std::clamp(target - buttons->_steer, -step, step);
        }
        // The on-screen steering has been updated even while a key overrides it, so it is current
        // when the key is let go.
        if (in.steer == 0)
            in.steer = buttons->_steer;
    }
    _current = in;
}

}  // namespace engine
