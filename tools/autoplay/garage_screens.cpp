// Finding the garage's welcome widgets by name, again after each load of the garage.
#include "tools/autoplay/garage_screens.h"

#include "engine/core/engine.h"
#include "tools/autoplay/eyes.h"

namespace autoplay {

namespace {
constexpr float kFindSeconds = 0.5f;
}  // namespace

void GarageScreens::Find(engine::Engine& engine, float now) {
    // The starting time lies far in the past, so the first call searches at once.
    if (_canvas || now - _lookedAt < kFindSeconds)
        return;
    // Noted before the search, so a failed one also waits its turn.
    _lookedAt = now;
    engine::GameObject* canvas = Eyes::FindRoot(engine, "GarageCanvas");
    if (canvas == nullptr)
        return;
    // Holding the canvas ends the searching, so its widgets are fetched in the same call. One not
    // found stays null, which WelcomeShown reads as not shown.
    _canvas = canvas;
    _buyButton = Eyes::FindBelow(canvas, "BuyButton");
    _cleanButton = Eyes::FindBelow(canvas, "CleanButton");
    _playButton = Eyes::FindBelow(canvas, "PlayButton");
    _cleaning = Eyes::FindBelow(canvas, "CleaningLoadingPanel");
}

bool GarageScreens::WelcomeShown() const {
    return Eyes::Shown(_buyButton.Get()) || Eyes::Shown(_cleanButton.Get()) ||
           Eyes::Shown(_playButton.Get()) || Eyes::Shown(_cleaning.Get());
}

}  // namespace autoplay
