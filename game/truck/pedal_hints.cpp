// A pedal's race hint, tutorial notice and continuous haptic.
#include "game/truck/pedal_hints.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/platform/sdk/sdk_services.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/rect_transform.h"  // the widgets' reflected fields need it whole
#include "game/data/game_run.h"
#include "game/modes/on_boarding_controller.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/presentation/notification_controller.h"

namespace game {

namespace {
// Links an on-screen pedal to the race hint, the tutorial notice and the haptic. Awake finds the
// pedal and records whether a game run and the SDK services exist; the other methods go by those
// two flags. OnEnable listens for press and release only within a game run, so Pressed and
// Released are not reached without one. The held state in _pressed lets OnDisable finish a press
// whose release will no longer be heard.
const std::string kRaceHint = "FirstRace";
const std::string kTutorialNotice = "Tutorial Completed";
constexpr const char* kTutorialKey = "TutorialCompleted";
}  // namespace

void PedalHints::Awake() {
    if (!pedal)
        pedal = GetComponent<engine::PedalButton>();
    if (!pedal) {
        Debug::LogError(engine::Format(
            "PedalHints on '{0}' has no pedal to follow; put it on the pedal's object or set "
            "its 'pedal'",
            gameObject->Path()));
    }
    // The controls also serve runs without the game (engine scenes and tests): said once,
    // and the pedal drives without hints or haptics there.
    _gameRun = GameRun::Current() != nullptr;
    if (!_gameRun) {
        Debug::LogWarning(engine::Format(
            "PedalHints on '{0}': no game run is bound, so this pedal gives no hints or "
            "haptics; start the game with game::StartGame",
            gameObject->Path()));
        // Leaves _haptics false too, since the SDK check below is not reached.
        return;
    }
    _haptics = GetEngine().GetModule<engine::sdk::SdkServices>() != nullptr;
    if (!_haptics) {
        Debug::LogWarning(engine::Format(
            "PedalHints on '{0}': the run has no outside SDKs, so this pedal plays no "
            "haptics; install engine::sdk::SdkServices at start-up",
            gameObject->Path()));
    }
}

void PedalHints::OnEnable() {
    if (engine::PedalButton* button = pedal.Get(); button != nullptr && _gameRun) {
        // Both callbacks hold a bare pointer to this object, so OnDisable has to take them off
        // again.
        _pressListener = button->onPress.AddListener([this] { Pressed(); });
        _releaseListener = button->onRelease.AddListener([this] { Released(); });
    }
}

void PedalHints::OnDisable() {
    if (engine::PedalButton* button = pedal.Get()) {
        // Listener numbers count from 0 up and -1 means none, so a pedal that was never listened
        // to is skipped here.
        if (_pressListener >= 0)
            button->onPress.RemoveListener(_pressListener);
        if (_releaseListener >= 0)
            button->onRelease.RemoveListener(_releaseListener);
    }
    _pressListener = _releaseListener = -1;
    // Whichever of the two switches off first, the haptic ends with the press.
    if (_pressed)
        Released();
}

void PedalHints::Pressed() {
    _pressed = true;
    if (OnBoardingController* onboarding = OnBoardingController::instance.Get()) {
        onboarding->DisableOnboarding(kRaceHint);
        engine::PlayerPrefs* prefs = GameRun::Prefs("PedalHints");
        // A key that was never stored reads as 0, which makes this the first press; the 1 stored
        // below keeps later presses quiet.
        if (prefs != nullptr && prefs->GetInt(kTutorialKey, 0) == 0) {
            if (NotificationController* notices = NotificationController::instance.Get())
                notices->AddNotification(kTutorialNotice);
            prefs->SetInt(kTutorialKey, 1);
        }
    }
    // Outside the onboarding block, so the haptic runs on each press, with or without onboarding.
    if (_haptics)
        Miral_HapticFeedBack::StartContinousHaptic();
}

void PedalHints::Released() {
    // Cleared here so that a later OnDisable does not release the pedal a second time.
    _pressed = false;
    if (_haptics)
        Miral_HapticFeedBack::StopContinousHaptic();
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::PedalHints)
