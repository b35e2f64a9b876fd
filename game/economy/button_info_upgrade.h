// ButtonInfoUpgrade: one stat's button on the upgrade screen (speed, steering, durability).
// It shows the next level's price ("337$"), the level ("Lv. 3") and a mark per level, and
// offers the level for cash when the balance covers the price, for a rewarded advert
// ("RV_" + buttonId) when it does not, and nothing once the stat is at its maximum. After
// each level it locks itself for a 2 s cool-down behind a timer ring.
//
// What it keeps, per truck type T and stat B: the next price ("UpgradeTruck->SaveCash" T B,
// a float; the base price when absent), the levels bought ("UpgradeTruck->Level" T B) and the
// maximum ("UpgradeTruck->MaxLevels" T B, else "UpgradeMaxLevels", else 1). Each price is the
// one before plus half of it times `multiplier`, in single precision; the whole part is shown
// and paid.
//
// A purchase is one store step (engine/prefs/prefs_transaction.h): the cash taken, the new
// price, the level bought and whatever `action` stores (the truck's own stat level) are kept
// together or not at all, so a kill mid-purchase never takes cash without the level or the
// reverse. A rewarded level is granted once per advert watched, 0.5 s after the reward.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/truck_type.h"

namespace game {

class ButtonInfoUpgrade : public engine::Behaviour {
  public:
    static constexpr float kCoolDownSeconds = 2;
    static constexpr float kRewardDelay = 0.5f;  // s from the advert's reward to the level

    TruckType truckType = TruckType::Truck1;
    float baseCash = 100;
    float multiplier = 1;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Text> levelText;
    std::string buttonId;
    engine::Ref<engine::GameObject> lockLayer;
    engine::Ref<engine::Transform> levelMarks;  // one child per level; its first child: filled
    engine::Ref<engine::Transform> cashThings;
    engine::Ref<engine::Transform> adThings;
    engine::Ref<engine::Transform> maxThings;
    engine::Ref<engine::Image> timerImage;  // the cool-down ring, a filled image
    bool max = false;
    engine::Event<> action;  // the manager's stat upgrade
    engine::TweenHandle tween;
    bool processHalt = false;  // cooling down

    void Awake() override;
    void OnEnable() override;

    // Shows the button for truck T: marks up to its maximum, price, level, availability.
    void Init(TruckType t);
    // The press: the level for cash when the balance covers the price, else an advert.
    void AddCashValueRequired();
    // Shows the cash, advert or maximum elements for the price, balance and level.
    void CheckCashAvailability();

    // The next level's price as stored (checked), and what is paid for it: its whole part.
    float CashValueRequired() const { return _price; }
    int PaidPrice() const { return static_cast<int>(_price); }
    int LevelNo() const { return _level; }
    int MaxLevels() const { return _maxLevels; }
    // A rewarded advert was asked for and its outcome, or its level, is still to come.
    bool AdvertPending() const { return _advert != Advert::None; }
    bool IsLocked() const { return _locked; }

    static void Reflect(engine::Reflector<ButtonInfoUpgrade>& r);
    static void Validate(const ButtonInfoUpgrade& button, engine::FieldProblems& problems);

  private:
    enum class Advert { None, Waiting, Granting };

    // Reads and checks the stored price, level and maximum of `truckType`.
    void Load();
    void Lock();
    void Unlock();
    void ShowPrice();
    void ShowLevel();
    void RefreshMarks();
    // The level itself, inside the caller's store step: price, level, marks, the action,
    // availability, then the cool-down.
    void SetUpgrade();
    // Runs SetUpgrade as one store step; false (and the screen as stored) when the step
    // could not be kept.
    bool UpgradeAsOneStep(int cashToTake);
    void StartCoolDown();
    void RequestAdvert();
    void OnAdvertRewarded(unsigned request);
    void OnAdvertEnded(unsigned request, bool failed);
    void GrantRewardedLevel();
    std::string Who() const;

    float _price = 0;
    int _level = 0;
    int _maxLevels = 1;
    std::string _priceKey, _levelKey, _maxKey, _placement;
    engine::Ref<engine::Image> _image;  // the button's own picture, which takes the touches
    Advert _advert = Advert::None;
    unsigned _request = 0;  // the latest advert request; older outcomes are ignored
    bool _locked = false;
};

}  // namespace game
