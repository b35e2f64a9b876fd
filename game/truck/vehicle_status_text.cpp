// The test ground's damage and stars readout.
#include "game/truck/vehicle_status_text.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"

namespace game {

// Shows a vehicle's damage and stars in a text label: Awake settles which label to write to, and
// Update polls the vehicle, rewriting the label when a rounded figure differs from the last one
// shown.
void VehicleStatusText::Awake() {
    // A label set in the scene data wins; the component on this object is only the fallback.
    if (!text)
        text = gameObject->GetComponent<engine::Text>();
    if (!text)
        Debug::LogError("VehicleStatusText on '" + gameObject->Path() +
                        "' has no Text to write to: give it one or set 'text'");
}

void VehicleStatusText::Update() {
    engine::Text* label = text.Get();
    const Vehicle* shown = vehicle.Get();
    if (label == nullptr || shown == nullptr)
        return;
    const long damage = std::lround(shown->GetDamage());
    const int stars = shown->GetStars();
    // The comparison uses the rounded damage, so a move from 12.3 to 12.4 (both 12) rebuilds
    // nothing unless the stars differ.
    if (damage == _shownDamage && stars == _shownStars)
        return;
    _shownDamage = damage;
    _shownStars = stars;
    label->text = engine::Format(format, damage, stars);
}

void VehicleStatusText::Reflect(engine::Reflector<VehicleStatusText>& r) {
    r.Field("vehicle", &VehicleStatusText::vehicle)
        .Field("text", &VehicleStatusText::text)
        .Field("format", &VehicleStatusText::format);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::VehicleStatusText)
