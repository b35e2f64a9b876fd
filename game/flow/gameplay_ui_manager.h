// Gameplay_UiManager: the HUD of a playable scene (classic level, bonus level, race): the
// tap-to-start button, the hook counter of the securing phase, the change-side and drive
// buttons, the driving controls, the health and distance bars, the red hit flash, restart,
// home and skip, and the rewarded speed boost. The level controller, the truck and the rope
// ends drive it; its buttons call back into them.
//
// Per frame it only moves the distance bar and the steering-wheel picture: no allocation and
// no look-up by name.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_handle.h"

namespace engine {
class Button;
class DriveButtons;
class Image;
class Slider;
class Text;
class TweenAnimation;
class VehicleManager;
}  // namespace engine

namespace game {

class TruckScript;

class Gameplay_UiManager : public engine::Behaviour {
  public:
    static constexpr float kHealthTweenSeconds = 0.4f;
    static constexpr float kHeartFill = 0.5f;      // the heart beats once at this fill or less
    static constexpr float kRewardDelay = 0.5f;    // s from the reward to the boost
    static constexpr float kWheelPictureMax = 45;  // degrees of the wheel picture at full lock

    static inline engine::Ref<Gameplay_UiManager> Instance;
    // The level was skipped with a rewarded advert; the main menu reads and clears it.
    static inline bool SkipLevelSuccess = false;

    engine::Ref<engine::GameObject> drive_Canvas;  // the driving controls
    engine::Ref<engine::GameObject> changeCamButton;
    engine::Ref<engine::GameObject> driveButton;
    engine::Ref<engine::GameObject> changeControls;  // the control-scheme button
    engine::Ref<engine::GameObject> redLayer;
    engine::Ref<engine::GameObject> homeButton;
    engine::Ref<engine::GameObject> restartButton;
    engine::Ref<engine::GameObject> skipButton;
    engine::Ref<engine::GameObject> speed2xButton;
    engine::Ref<engine::Transform> driveUiSteeringWheel;   // the on-screen wheel's picture
    engine::Ref<engine::DriveButtons> driveMobileButtons;  // source of the steering input
    engine::Ref<engine::Button> tapToStart;
    engine::Ref<engine::GameObject> RopeHooksParent;
    engine::Ref<engine::Text> hookCounterText;
    engine::Ref<engine::GameObject> hookParticle;
    engine::Ref<engine::GameObject> StarsParent;
    engine::Ref<engine::Text> starsCounterText;
    engine::Ref<engine::GameObject> starParticle;
    engine::Ref<engine::GameObject> healthBarParent;
    engine::Ref<engine::Image> healthBarFiller;  // 1 = undamaged
    engine::Ref<engine::TweenAnimation> heartIcon;
    engine::Ref<engine::GameObject> distanceBarParent;
    engine::Ref<engine::Slider> distanceBarSlider;
    float _health = 1;  // where the health bar is heading
    engine::TweenHandle _healthFill;
    float _totalDistance = 0;  // to the finish when driving started
    float _dis = 0;            // to the finish now

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Play has started: tap-to-start hidden, restart and skip shown, home only for a player
    // who has finished two missions.
    void StartLevel();
    void EnableDriveCanvas(bool value);
    void EnableChangeCameraButton(bool value);
    void EnableDriveButton(bool value);
    void EnableRedLayer(bool value);
    // Shows the bar whatever VALUE is (the race calls it with false to show it).
    void EnableHealthBar(bool value);
    void EnableDistanceBar(bool value);
    // Animates the bar to 1 - HEALTHVALUE / 100 (HEALTHVALUE: the truck's damage in percent).
    void UpdateHealthBar(float healthValue);
    void UpdateDistanceBar(float value);
    // The hook counter reads HOOKS/TARGET.
    void UpdateHookUI(int hooks, int target);
    void UpdateStarUI(int stars, int target);
    void PlayStarParticle();
    // The burst over the hook counter when a rope end is tied.
    void PlayHookParticle();
    void SetTotalDistance();

    // Buttons.
    void TapToStart();
    void StartTruckDrive();
    void ChangeTruckSide();
    void Restart();
    void RestartAfterFail();
    void Home();
    void HomeAfterFail();
    void ForceComplete();
    // Rewarded adverts: skipping the level, and the golden truck for this level (the boost
    // button; Speed2xOnRV does the same).
    void SkipLevel();
    void GetGoldenTruckForLevel();
    void Speed2xOnRV();
    // The golden truck's reward, 0.5 s after the advert granted it.
    void GetGoldenTruckForLevelDelay();

    // The distance to the finish from the playing mode's controller (0 when none).
    float DistanceToFinish() const;

    static void Reflect(engine::Reflector<Gameplay_UiManager>& r);

  private:
    void UpdateSteeringWheelPicture();
    // The skip's reward: completes the level only while it is being played.
    void SkipReward();
    // The truck the boosts apply to: the playing mode's.
    TruckScript* CurrentTruck() const;
    void ReloadOrRestart();

    engine::VehicleManager* _vehicles = nullptr;
    bool _registeredTap = false;
};

// The distance bar's value: the share of TOTAL already driven when DIS is left, 0..1. With
// nothing to drive (TOTAL 0, or not a number) the bar is full once at the finish, else empty.
float DistanceProgress(float dis, float total);

}  // namespace game
