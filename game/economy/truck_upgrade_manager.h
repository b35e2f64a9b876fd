// TruckUpgradeManager: the upgrade screen. It shows one truck at a time (the stored truck
// number, an index into `trucks`) with a button per stat, counts the levels bought against
// the sum of the stats' maxima on the truck level bar ("LV.1" -> "LV.2"), and once every stat
// of the truck is at its maximum moves on to the next truck, whose stats then go up to 5
// levels ("UpgradeMaxLevels"). The stat buttons' actions land here: analytics, the truck's
// own stat level (TruckUpgrade), a hop of the truck, the camera's effect and the onboarding
// hints. Short of cash after an advert closed early it shows the not-enough-cash alert and an
// extra-cash button (a rewarded advert worth 100 cash).
//
// The screen's layout opens it (Init, then EnableCanvas(true)); its close button hides it and
// gives the garage its showroom back. Optional managers (camera, onboarding, analytics, the
// garage, the flying cash) are skipped when the run has none.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/button_info_upgrade.h"

namespace game {

class TruckUpgrade;

class TruckUpgradeManager : public engine::Behaviour {
  public:
    static constexpr float kAlertSeconds = 3;
    static constexpr float kRewardDelay = 0.5f;
    static constexpr int kExtraCash = 100;
    static constexpr int kExtraCashIcons = 10;

    static inline engine::Ref<TruckUpgradeManager> Instance;

    std::vector<engine::Ref<engine::GameObject>> trucks;  // one per truck number, in order
    std::vector<engine::Ref<ButtonInfoUpgrade>> buttonInfoUpgrades;
    engine::Ref<engine::GameObject> upgradesCanvas;
    engine::Ref<engine::GameObject> truckUpgradeAlert;  // template, kept hidden
    engine::Ref<engine::GameObject> extraCashButton;
    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Text> nextLevelText;
    engine::Ref<engine::Image> levelProgressBar;
    // The balance on the screen: the garage hides the menu's cash counter.
    engine::Ref<engine::Text> cashText;
    int totalUpgradeTarget = 0;
    int currentUpgradeCounter = 0;

    void Awake() override;
    void OnDestroy() override;

    // Collects the trucks' TruckUpgrades and shows the truck at the stored number.
    void Init();
    // Shows TRUCK (the one at the stored number): its object alone, its level labels, the
    // buttons for its type and the progress.
    void Init(TruckUpgrade* truck);

    void UpgradeSpeed();
    void UpgradeSteering();
    void UpgradeDurability();
    void OnExtraCashOnRV();
    void EnableCanvas(bool value);
    // The close button: hides the screen and gives the garage its showroom truck back.
    void CloseScreen();
    void DeleteExtraTrucks();
    TruckUpgrade* GetFirstTruck() const;
    // The not-enough-cash alert: a copy of the template for 3 s, and the extra-cash button.
    void ShowTruckUpgradeMsg();

    // The stored truck number within 0..trucks-1 (0 when absent). Writing a number past the
    // last truck stores the last one; a negative one stores 0.
    int TruckNo() const;
    void SetTruckNo(int value);
    // Counts the levels bought again from the buttons (after a purchase the store undid).
    void RecountUpgrades();
    bool Advancing() const { return _advancing; }
    TruckUpgrade* CurrentTruckUpgrade() const;
    // Shows the balance on `cashText` and what the buttons can buy with it.
    void RefreshCash();

    // An advert could not be shown: the garage's pop-up says so, if the garage is there.
    static void ReportAdvertNotAvailable();
    static void ResetRunState();

    static void Reflect(engine::Reflector<TruckUpgradeManager>& r);

  private:
    enum class Stat { Speed, Steering, Durability };

    void UpgradeStat(Stat stat);
    void Upgraded();
    void UpdateProgressBar();
    engine::Routine AdvanceToNextTruck();
    void GrantExtraCash();

    engine::Ref<TruckUpgrade> _currentTruckUpgrade;
    std::vector<engine::Ref<TruckUpgrade>> _truckUpgrades;
    bool _advancing = false;
    bool _extraCashPending = false;
};

}  // namespace game
