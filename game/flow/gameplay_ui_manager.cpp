// The gameplay HUD: what it shows at each phase of play, its bars and its buttons.
#include "game/flow/gameplay_ui_manager.h"

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_of.h"
#include "engine/platform/sdk/sdk_services.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/drive_buttons.h"
#include "engine/vehicle/vehicle_manager.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/economy/truck_upgrade.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_manager.h"
#include "game/modes/bonus_level_controller.h"
#include "game/modes/on_boarding_controller.h"
#include "game/modes/pvp_level_controller.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/presentation/sound_manager.h"
#include "game/truck/camera_controller.h"
#include "game/truck/extension_methods.h"
#include "game/truck/truck_script.h"
#include "kit/ads/ads_controller.h"

namespace game {
namespace {

using Game::Scripts::Ads::AdsController;

// The constant exists for its initialiser, which registers the hook during static initialisation.
// Both members are static and outlive any single HUD, so the hook puts them back to their starting
// values.
const bool kResetHooked = GameRun::AddResetHook([] {
    Gameplay_UiManager::Instance = nullptr;
    Gameplay_UiManager::SkipLevelSuccess = false;
});

constexpr float kDriveHintDelay = 0.5f;  // s before the drive button's hint

// A reference that is unset or whose object is gone is skipped, so a scene may leave out a widget
// that is switched through here.
void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* shown = object.Get())
        shown->SetActive(value);
}

OnBoardingController* Onboarding() {
    return OnBoardingController::instance.Get();
}

// Classic missions finished so far ("firstTimeOpen"), 0 without a store.
int CompletedMissions(const char* caller) {
    engine::PlayerPrefs* prefs = GameRun::Prefs(caller);
    return prefs != nullptr ? prefs->GetInt("firstTimeOpen", 0) : 0;
}

// The loading screen's presence stands for "the main menu is loaded". Home, restart and the
// adverts tied to them branch on it, since a level run on its own has neither.
bool HasTransitionScreen() {
    return UiLoadingRounded::Instance.Get() != nullptr;
}

// Home is for players who have finished two missions, and needs a menu to go back to: a level
// run on its own has none, so the button is not offered there.
bool HomeOffered(const char* caller) {
    // More than 1 means two missions or more. The menu test comes first, so the stored count is
    // not read when there is nowhere to go back to.
    return HasTransitionScreen() && CompletedMissions(caller) > 1;
}

}  // namespace

float DistanceProgress(float dis, float total) {
    // A distance that is NaN or infinite gives an empty bar instead of reaching the slider.
    if (!std::isfinite(dis))
        return 0;
    // Written as a negation so that a NaN total is caught too, which total <= 0 would let through
    // to the division. With a total of 0, a distance of 0 gives 1 and a distance of 5 gives 0.
    if (!(total > 0) || !std::isfinite(total))
        return dis <= 0 ? 1.0f : 0.0f;
    // With a total of 200 and 50 left the bar stands at 0.75. Backing away to 250 gives -0.25,
    // which the next line clamps to 0; a distance of -10 gives 1.05, clamped to 1.
    const float progress = 1 - dis / total;
    return progress < 0 ? 0 : (progress > 1 ? 1 : progress);
}

void Gameplay_UiManager::Awake() {
    Instance = this;
    // Kept for UpdateSteeringWheelPicture, which asks for the input mode every frame and returns
    // early while this is null.
    _vehicles = &engine::VehicleManager::Of(GetEngine());
}

void Gameplay_UiManager::OnDestroy() {
    // The health tween is stopped along with the HUD that started it.
    _healthFill.Kill();
    if (Instance.Get() == this)
        Instance = nullptr;
}

void Gameplay_UiManager::Start() {
    if (engine::Button* button = tapToStart.Get()) {
        // Guards against a second Start adding a second listener, which would run TapToStart twice
        // for one tap.
        if (!_registeredTap) {
            // The listener holds a Ref instead of a raw pointer, so a button that outlives this
            // HUD does nothing when tapped.
            engine::Ref<Gameplay_UiManager> self(this);
            button->onClick.AddListener([self] {
                if (Gameplay_UiManager* hud = self.Get())
                    hud->TapToStart();
            });
            _registeredTap = true;
        }
        button->gameObject->SetActive(true);
    }
    // Before play starts only a loaded menu is needed; StartLevel decides again with the mission
    // count included.
    Show(homeButton, HasTransitionScreen());
    Show(restartButton, true);
    Show(speed2xButton, false);
    Show(changeControls, false);
    const bool bonus = BonusLevelController::instance.Get() != nullptr;
    // The bonus level and the race have no tap and no skip here: TapToStart and SkipReward both
    // act on a GameController and return without one.
    if (bonus || PvPLevelController::instance.Get() != nullptr) {
        Show(skipButton, false);
        if (engine::Button* button = tapToStart.Get())
            button->gameObject->SetActive(false);
    }
    // Has to come after the general hiding above, which would switch the button off again.
    if (bonus)
        Show(changeControls, true);
}

void Gameplay_UiManager::Update() {
    // The distance is measured only while the bar itself is switched on, which spares the look-up
    // during loading and securing. StartTruckDrive shows the bar and takes the total in the same
    // call, so the next frame has both.
    if (engine::GameObject* bar = distanceBarParent.Get(); bar != nullptr && bar->ActiveSelf()) {
        _dis = DistanceToFinish();
        UpdateDistanceBar(DistanceProgress(_dis, _totalDistance));
    }
    UpdateSteeringWheelPicture();
}

void Gameplay_UiManager::UpdateSteeringWheelPicture() {
    // In the other input modes the picture is left as it was, because the buttons are not what
    // steers.
    if (_vehicles == nullptr ||
        _vehicles->InputMode() != engine::MobileInputMode::TouchScreenButtons)
        return;
    engine::Transform* picture = driveUiSteeringWheel.Get();
    const engine::DriveButtons* buttons = driveMobileButtons.Get();
    if (picture == nullptr || buttons == nullptr)
        return;
    // Full left shows the wheel turned 45 degrees one way, full right the other.
    const float angle =
        ExtensionMethods::Remap(buttons->SteerInput(), -1, 1, kWheelPictureMax, -kWheelPictureMax);
    // Read whole and written back whole, so that the picture's x and y angles survive the change
    // of z.
    glm::vec3 euler = picture->LocalEulerAngles();
    if (euler.z != angle) {
        euler.z = angle;
        picture->SetLocalEulerAngles(euler);
    }
}

float Gameplay_UiManager::DistanceToFinish() const {
    // The last controller found wins, as several could share a scene.
    float distance = 0;
    if (const GameController* level = GameController::instance.Get())
        distance = level->GetTruckDistanceToFinish();
    if (const BonusLevelController* bonus = BonusLevelController::instance.Get())
        distance = bonus->GetTruckDistanceToFinish();
    if (const PvPLevelController* race = PvPLevelController::instance.Get())
        distance = race->GetTruckDistanceToFinish();
    return distance;
}

void Gameplay_UiManager::StartLevel() {
    Show(homeButton, HomeOffered("Gameplay_UiManager.StartLevel"));
    if (engine::Button* button = tapToStart.Get())
        button->gameObject->SetActive(false);
    Show(restartButton, true);
    Show(skipButton, true);
}

// The boost and control-scheme buttons follow the canvas. StartTruckDrive narrows the boost button
// afterwards, so it relies on calling this first.
void Gameplay_UiManager::EnableDriveCanvas(bool value) {
    Show(drive_Canvas, value);
    Show(speed2xButton, value);
    Show(changeControls, value);
}

void Gameplay_UiManager::EnableChangeCameraButton(bool value) {
    // Without the button the hints below are left alone too, as they would point at something that
    // is not there.
    if (!changeCamButton)
        return;
    changeCamButton->SetActive(value);
    if (!value)
        return;
    // Tying the first rope ends that hint, and the change-side hint follows with no delay. The
    // controller is fetched again in between, so one that went away during the first call is not
    // used.
    if (OnBoardingController* onboarding = Onboarding()) {
        onboarding->DisableOnboarding("FirstRopeConnection");
        if (OnBoardingController* still = Onboarding())
            still->EnableOnBoarding("ClickOnChangeCamera", 0);
    }
}

void Gameplay_UiManager::EnableDriveButton(bool value) {
    // As with the change-side button, no button means no change of hints.
    if (!driveButton)
        return;
    driveButton->SetActive(value);
    if (!value)
        return;
    // The securing hint is taken down before the drive button's own is asked for, and hiding the
    // button touches neither.
    if (OnBoardingController* onboarding = Onboarding())
        onboarding->DisableOnboarding("SecondRopeConnection");
    if (OnBoardingController* onboarding = Onboarding())
        onboarding->EnableOnBoarding("FirstNext", kDriveHintDelay);
}

void Gameplay_UiManager::EnableRedLayer(bool value) {
    Show(redLayer, value);
}

void Gameplay_UiManager::EnableHealthBar(bool /*value*/) {
    Show(healthBarParent, true);
}

void Gameplay_UiManager::EnableDistanceBar(bool value) {
    Show(distanceBarParent, value);
}

void Gameplay_UiManager::UpdateHealthBar(float healthValue) {
    // The running tween is dropped first, or two of them would pull the fill towards different
    // values. The new one starts from the fill shown at that moment, so a hit during the animation
    // causes no jump.
    _healthFill.Kill();
    // Damage of 30 percent gives a fill of 0.7. The value is kept even when the scene has no bar
    // to animate.
    _health = 1 - healthValue / 100;
    engine::Image* bar = healthBarFiller.Get();
    if (bar == nullptr)
        return;
    // Both callbacks run after this method has returned, by when the image or the HUD may be gone,
    // so each goes through a Ref and checks it.
    engine::Ref<engine::Image> filler(bar);
    engine::Ref<Gameplay_UiManager> self(this);
    _healthFill =
        engine::Tween::Float(this, bar->FillAmount(), _health, kHealthTweenSeconds,
                             [filler](float value) {
                                 if (engine::Image* image = filler.Get())
                                     image->SetFillAmount(value);
                             })
            .OnComplete([self, filler] {
                // Judged on the fill the tween ended with: damage of 40 leaves 0.6 and returns
                // here, damage of 60 leaves 0.4 and sets the heart beating.
                Gameplay_UiManager* hud = self.Get();
                engine::Image* image = filler.Get();
                if (hud == nullptr || image == nullptr || image->FillAmount() > kHeartFill)
                    return;
                if (engine::TweenAnimation* heart = hud->heartIcon.Get()) {
                    heart->Restart();
                    hud->heartIcon = nullptr;  // once per scene
                }
            });
}

void Gameplay_UiManager::UpdateDistanceBar(float value) {
    if (engine::Slider* slider = distanceBarSlider.Get())
        slider->SetValue(value);
}

void Gameplay_UiManager::UpdateHookUI(int hooks, int target) {
    if (engine::Text* text = hookCounterText.Get())
        text->text = std::to_string(hooks) + "/" + std::to_string(target);
    // The counter needs no separate call to show it: the first count does so, and later ones find
    // it already active.
    Show(RopeHooksParent, true);
}

void Gameplay_UiManager::UpdateStarUI(int stars, int target) {
    if (engine::Text* text = starsCounterText.Get())
        text->text = std::to_string(stars) + "/" + std::to_string(target);
    Show(StarsParent, true);
}

namespace {

// Shows an effect and plays its authored animations from the start, so it bursts again each
// time, not only the first.
void Burst(const engine::Ref<engine::GameObject>& effect) {
    engine::GameObject* object = effect.Get();
    if (object == nullptr)
        return;
    // Switched on before its animations are restarted. On an effect still active from the last
    // burst this changes nothing, and the restarts below are what replay it.
    object->SetActive(true);
    std::vector<engine::TweenAnimation*> animations;
    object->GetComponents(animations);
    for (engine::TweenAnimation* animation : animations)
        animation->Restart();
}

}  // namespace

void Gameplay_UiManager::PlayStarParticle() {
    Burst(starParticle);
}

void Gameplay_UiManager::PlayHookParticle() {
    Burst(hookParticle);
}

// Fixes the divisor of the distance bar. Until this runs the total is 0, and DistanceProgress can
// only answer empty or full, so it belongs at the moment driving starts.
void Gameplay_UiManager::SetTotalDistance() {
    _totalDistance = DistanceToFinish();
}

void Gameplay_UiManager::TapToStart() {
    // Only the classic level starts by a tap; without its controller the button is left as it is
    // and nothing is counted.
    GameController* level = GameController::instance.Get();
    if (level == nullptr)
        return;
    // Hidden before the level starts, so a second tap cannot reach StartLevel through it.
    if (engine::Button* button = tapToStart.Get())
        button->gameObject->SetActive(false);
    level->StartLevel();
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::SoftImpact);
    if (OnBoardingController* onboarding = Onboarding())
        onboarding->DisableOnboarding("TapToStart");
    // The rating module is optional. Each start of a classic level counts as one event, and the
    // pop-up itself decides from its count whether it is due.
    if (auto* sdk = GetEngine().GetModule<engine::sdk::SdkServices>()) {
        engine::sdk::RatePopup& rate = sdk->GetRatePopup();
        rate.CountCustomEvent();
        if (rate.ShouldShow())
            rate.Show();
    }
}

void Gameplay_UiManager::StartTruckDrive() {
    SoundManager::ButtonClick();
    // The level changes phase first, and the HUD calls below then have the last word on what is
    // shown.
    if (GameController* level = GameController::instance.Get())
        level->StartTruckDrive();
    EnableDriveCanvas(true);
    // Passing false to this and the next call only hides the buttons; true would also move the
    // onboarding hints on.
    EnableChangeCameraButton(false);
    EnableDriveButton(false);
    // The bar appears despite the false, because EnableHealthBar ignores its argument.
    EnableHealthBar(false);
    EnableDistanceBar(true);
    // Taken as driving starts, so the bar begins at 0 wherever the truck was parked.
    SetTotalDistance();
    // Must follow EnableDriveCanvas(true), which shows the boost button to everyone; this takes it
    // back from a player who has not finished a mission yet.
    Show(speed2xButton, CompletedMissions("Gameplay_UiManager.StartTruckDrive") > 0);
    Show(changeControls, true);
}

void Gameplay_UiManager::ChangeTruckSide() {
    SoundManager::ButtonClick();
    // The hint goes as soon as the button is used, whether or not a truck is there to turn.
    if (OnBoardingController* onboarding = Onboarding())
        onboarding->DisableOnboarding("ClickOnChangeCamera");
    if (GameController* level = GameController::instance.Get()) {
        if (TruckScript* truck = level->truck.Get())
            truck->ChangeTruckSide();
    }
}

void Gameplay_UiManager::SkipLevel() {
    AdsController* ads = AdsController::Instance().Get();
    // With no advert service there is no reward, so the level cannot be skipped.
    if (ads == nullptr)
        return;
    // The advert may outlast the scene; the Ref turns a reward that comes after the HUD is gone
    // into nothing.
    engine::Ref<Gameplay_UiManager> self(this);
    ads->ShowRewarded("SkipLevel",
                      [self] {
                          if (Gameplay_UiManager* hud = self.Get())
                              hud->SkipReward();
                      },
                      {}, {});
}

void Gameplay_UiManager::SkipReward() {
    // A reward that arrives once play is over (the level failed or finished while the advert
    // was up) completes nothing, and must not mark the next level as skipped either.
    GameController* level = GameController::instance.Get();
    // Before the tap gameStarted is still false, so a level that has not begun cannot be completed
    // this way either.
    if (level == nullptr || !level->gameStarted || level->HasEnded())
        return;
    // Raised before the level completes, so that whatever the finish sets off already finds it.
    SkipLevelSuccess = true;
    level->LevelComplete();
}

void Gameplay_UiManager::GetGoldenTruckForLevel() {
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::SoftImpact);
    AdsController* ads = AdsController::Instance().Get();
    if (ads == nullptr)
        return;
    engine::Ref<Gameplay_UiManager> self(this);
    ads->ShowRewarded("GetGoldenTruckForLevel",
                      [self] {
                          // The boost is started by name after the delay. The string matches the
                          // one registered in Reflect, so renaming the method means changing both.
                          if (Gameplay_UiManager* hud = self.Get())
                              hud->Invoke("GetGoldenTruckForLevelDelay", kRewardDelay);
                      },
                      {}, {});
}

void Gameplay_UiManager::Speed2xOnRV() {
    GetGoldenTruckForLevel();
}

void Gameplay_UiManager::GetGoldenTruckForLevelDelay() {
    if (TruckScript* truck = CurrentTruck()) {
        if (TruckUpgrade* upgrade = truck->gameObject->GetComponent<TruckUpgrade>())
            upgrade->EnableGoldenForLevel();
    }
    // The boost is taken once granted, so the button stays hidden until EnableDriveCanvas(true)
    // shows it again.
    Show(speed2xButton, false);
    if (CameraController* cameras = CameraController::instance.Get())
        cameras->EnableUpgradeVFX();
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::Success);
}

// The first controller found answers, in the order level, bonus, race, and its truck is returned
// even when that is null; the later modes are not tried as a fallback.
TruckScript* Gameplay_UiManager::CurrentTruck() const {
    if (const GameController* level = GameController::instance.Get())
        return level->truck.Get();
    if (const BonusLevelController* bonus = BonusLevelController::instance.Get())
        return bonus->currentTruck.Get();
    if (const PvPLevelController* race = PvPLevelController::instance.Get())
        return race->currentTruck.Get();
    return nullptr;
}

void Gameplay_UiManager::ReloadOrRestart() {
    // With the menu loaded, the reload is left to it. The return sits outside the inner check, so
    // the single-mode load below, which replaces everything loaded, can never take the menu down.
    if (HasTransitionScreen()) {
        if (UiManager* menu = UiManager::Instance.Get())
            menu->RestartGameplay(GameDataManager::ActiveSceneName());
        return;
    }
    // A level run on its own: load it again in place of everything loaded.
    engine::SceneManager& scenes = GetEngine().scenes;
    if (const engine::Scene* active = scenes.GetActiveScene()) {
        // A copy of the name, so that it does not depend on the scene the load is about to
        // replace.
        const std::string name = active->Name();
        scenes.LoadScene(name, engine::LoadSceneMode::Single);
    }
}

void Gameplay_UiManager::Restart() {
    SoundManager::ButtonClick();
    // The interstitial belongs to a run from the menu; a level on its own restarts without one.
    if (HasTransitionScreen()) {
        if (AdsController* ads = AdsController::Instance().Get())
            ads->ShowInterstitial("Restart");
    }
    ReloadOrRestart();
}

// Reloads the same way as Restart but asks for no interstitial, so a player who has just failed
// goes straight back in.
void Gameplay_UiManager::RestartAfterFail() {
    SoundManager::ButtonClick();
    ReloadOrRestart();
}

void Gameplay_UiManager::Home() {
    // The button can be hidden by Start and StartLevel, but the method is also registered by name,
    // so it checks for the menu itself.
    if (!HasTransitionScreen())
        return;
    if (AdsController* ads = AdsController::Instance().Get())
        ads->ShowInterstitial("Home");
    if (UiManager* menu = UiManager::Instance.Get())
        menu->GotoMainMapScene(GameDataManager::ActiveSceneName());
    SoundManager::ButtonClick();
}

// The way home without an interstitial. The click sounds even when there is no menu to go to.
void Gameplay_UiManager::HomeAfterFail() {
    SoundManager::ButtonClick();
    if (!HasTransitionScreen())
        return;
    if (UiManager* menu = UiManager::Instance.Get())
        menu->GotoMainMapScene(GameDataManager::ActiveSceneName());
}

// Unlike SkipReward, this does not ask whether play has started and does not mark the level as
// skipped. A repeated call is left to LevelComplete, which ignores requests after the first
// ending.
void Gameplay_UiManager::ForceComplete() {
    if (GameController* level = GameController::instance.Get())
        level->LevelComplete();
}

// The strings are the names by which fields and methods are found from outside, so they have to
// change together with the members. _healthFill, _vehicles and _registeredTap are left out, since
// they are filled while the HUD runs: by UpdateHealthBar, Awake and Start.
void Gameplay_UiManager::Reflect(engine::Reflector<Gameplay_UiManager>& r) {
    r.Field("drive_Canvas", &Gameplay_UiManager::drive_Canvas)
        .Field("changeCamButton", &Gameplay_UiManager::changeCamButton)
        .Field("driveButton", &Gameplay_UiManager::driveButton)
        .Field("changeControls", &Gameplay_UiManager::changeControls)
        .Field("redLayer", &Gameplay_UiManager::redLayer)
        .Field("homeButton", &Gameplay_UiManager::homeButton)
        .Field("restartButton", &Gameplay_UiManager::restartButton)
        .Field("skipButton", &Gameplay_UiManager::skipButton)
        .Field("speed2xButton", &Gameplay_UiManager::speed2xButton)
        .Field("driveUiSteeringWheel", &Gameplay_UiManager::driveUiSteeringWheel)
        .Field("driveMobileButtons", &Gameplay_UiManager::driveMobileButtons)
        .Field("tapToStart", &Gameplay_UiManager::tapToStart)
        .Field("RopeHooksParent", &Gameplay_UiManager::RopeHooksParent)
        .Field("hookCounterText", &Gameplay_UiManager::hookCounterText)
        .Field("hookParticle", &Gameplay_UiManager::hookParticle)
        .Field("StarsParent", &Gameplay_UiManager::StarsParent)
        .Field("starsCounterText", &Gameplay_UiManager::starsCounterText)
        .Field("starParticle", &Gameplay_UiManager::starParticle)
        .Field("healthBarParent", &Gameplay_UiManager::healthBarParent)
        .Field("healthBarFiller", &Gameplay_UiManager::healthBarFiller)
        .Field("heartIcon", &Gameplay_UiManager::heartIcon)
        .Field("distanceBarParent", &Gameplay_UiManager::distanceBarParent)
        .Field("distanceBarSlider", &Gameplay_UiManager::distanceBarSlider)
        .Field("_health", &Gameplay_UiManager::_health)
        .Field("_totalDistance", &Gameplay_UiManager::_totalDistance)
        .Field("_dis", &Gameplay_UiManager::_dis)
        .Method("TapToStart", &Gameplay_UiManager::TapToStart)
        .Method("StartTruckDrive", &Gameplay_UiManager::StartTruckDrive)
        .Method("ChangeTruckSide", &Gameplay_UiManager::ChangeTruckSide)
        .Method("Restart", &Gameplay_UiManager::Restart)
        .Method("RestartAfterFail", &Gameplay_UiManager::RestartAfterFail)
        .Method("Home", &Gameplay_UiManager::Home)
        .Method("HomeAfterFail", &Gameplay_UiManager::HomeAfterFail)
        .Method("ForceComplete", &Gameplay_UiManager::ForceComplete)
        .Method("SkipLevel", &Gameplay_UiManager::SkipLevel)
        .Method("GetGoldenTruckForLevel", &Gameplay_UiManager::GetGoldenTruckForLevel)
        .Method("Speed2xOnRV", &Gameplay_UiManager::Speed2xOnRV)
        .Method("GetGoldenTruckForLevelDelay", &Gameplay_UiManager::GetGoldenTruckForLevelDelay)
        .Method("EnableRedLayer", &Gameplay_UiManager::EnableRedLayer)
        .Method("UpdateHealthBar", &Gameplay_UiManager::UpdateHealthBar)
        .Method("PlayHookParticle", &Gameplay_UiManager::PlayHookParticle)
        .Method("PlayStarParticle", &Gameplay_UiManager::PlayStarParticle);
}

}  // namespace game

// Stands outside the namespace, hence the qualified name.
CQ_REGISTER_COMPONENT(game::Gameplay_UiManager)
