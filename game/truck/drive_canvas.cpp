// The driving controls' gearbox panel and steering-wheel picture, from the stored choices.
#include "game/truck/drive_canvas.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/data/asset_name_check.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"

namespace game {

// Turns two stored numbers into the look of the driving controls. Start reads them, using 0 when
// there are no preferences, and passes each to its Show method. Both Show methods count their
// choices and stop with an error at zero before calling Pick, because Pick takes a remainder by
// that count. A C++ remainder keeps the sign of the index: with 3 choices, 7 picks 1, while -1
// leaves -1 and becomes 2.
int DriveCanvas::Pick(int index, int count) {
    const int picked = index % count;
    return picked < 0 ? picked + count : picked;
}

void DriveCanvas::Start() {
    engine::PlayerPrefs* prefs = GameRun::Prefs("DriveCanvas");
    ShowGearBox(prefs != nullptr ? prefs->GetInt("Gear", 0) : 0);
    ShowSteeringWheel(prefs != nullptr ? prefs->GetInt("Wheel", 0) : 0);
}

void DriveCanvas::ShowGearBox(int index) {
    engine::Transform* panels = allGearBoxes.Get();
    // An unset reference counts as no panels, so both cases end in the one error below.
    const int count = panels != nullptr ? panels->ChildCount() : 0;
    if (count == 0) {
        Debug::LogError(engine::Format(
            "DriveCanvas on '{0}' has no gearbox panels to choose from; set 'allGearBoxes' to "
            "the object whose children are the panels",
            gameObject->Path()));
        return;
    }
    // Every panel is switched off first, so just the picked one is left on, whichever were on in
    // the scene.
    for (int i = 0; i < count; ++i)
        panels->GetChild(i)->gameObject->SetActive(false);
    panels->GetChild(Pick(index, count))->gameObject->SetActive(true);
}

void DriveCanvas::ShowSteeringWheel(int index) {
    engine::Image* image = steeringImage.Get();
    if (image == nullptr) {
        Debug::LogError(engine::Format(
            "DriveCanvas on '{0}' has no steering-wheel image to show a picture in; set "
            "'steeringImage'",
            gameObject->Path()));
        return;
    }
    const int count = static_cast<int>(allSteeringSprites.size());
    if (count == 0) {
        Debug::LogError(engine::Format(
            "DriveCanvas on '{0}' has no steering-wheel pictures to choose from; list them in "
            "'allSteeringSprites'",
            gameObject->Path()));
        return;
    }
    // Pick's result lies between 0 and count - 1, so the cast to an unsigned index cannot wrap.
    image->SetSprite(allSteeringSprites[static_cast<size_t>(Pick(index, count))]);
    // Comes after the new sprite is set, so that the size follows this picture and not the one
    // before.
    image->SetNativeSize();
}

void DriveCanvas::Reflect(engine::Reflector<DriveCanvas>& r) {
    r.Field("allGearBoxes", &DriveCanvas::allGearBoxes)
        .Field("steeringImage", &DriveCanvas::steeringImage)
        .Field("allSteeringSprites", &DriveCanvas::allSteeringSprites)
        .CheckNames([](const DriveCanvas& canvas, const engine::AssetNameCheck& names,
                       engine::FieldProblems& problems) {
            // The index goes into the field name, such as allSteeringSprites[2], so a bad name can
            // be traced to its entry.
            for (size_t i = 0; i < canvas.allSteeringSprites.size(); ++i) {
                problems.AddIfAny("allSteeringSprites[" + std::to_string(i) + "]",
                                  names.Sprite(canvas.allSteeringSprites[i]));
            }
        });
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::DriveCanvas)
