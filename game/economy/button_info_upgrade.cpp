// A stat's upgrade button: its stored values, the press, the rewarded level and the
// cool-down.
#include "game/economy/button_info_upgrade.h"

#include <exception>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_transaction.h"
#include "engine/tween/tween.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/economy/truck_upgrade_manager.h"
#include "game/economy/upgrade_store.h"
#include "kit/ads/ads_controller.h"

namespace game {

CQ_REGISTER_COMPONENT(ButtonInfoUpgrade)

namespace {

// Both overloads skip a link that names nothing, so a button lacking one of these objects still
// works.
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(value);
}

// Switches the object that owns the transform, for links held as transforms.
void SetActive(const engine::Ref<engine::Transform>& transform, bool value) {
    if (engine::Transform* t = transform.Get())
        t->gameObject->SetActive(value);
}

}  // namespace

void ButtonInfoUpgrade::Reflect(engine::Reflector<ButtonInfoUpgrade>& r) {
    r.Field("truckType", &ButtonInfoUpgrade::truckType)
        .Field("baseCash", &ButtonInfoUpgrade::baseCash)
        .Field("multiplier", &ButtonInfoUpgrade::multiplier)
        .Field("costText", &ButtonInfoUpgrade::costText)
        .Field("levelText", &ButtonInfoUpgrade::levelText)
        .Field("buttonId", &ButtonInfoUpgrade::buttonId)
        .Field("lockLayer", &ButtonInfoUpgrade::lockLayer)
        .Field("levelMarks", &ButtonInfoUpgrade::levelMarks)
        .Field("cashThings", &ButtonInfoUpgrade::cashThings)
        .Field("adThings", &ButtonInfoUpgrade::adThings)
        .Field("maxThings", &ButtonInfoUpgrade::maxThings)
        .Field("timerImage", &ButtonInfoUpgrade::timerImage)
        .Field("max", &ButtonInfoUpgrade::max)
        .Field("action", &ButtonInfoUpgrade::action)
        .Field("processHalt", &ButtonInfoUpgrade::processHalt)
        .Method("AddCashValueRequired", &ButtonInfoUpgrade::AddCashValueRequired)
        .Method("CheckCashAvailability", &ButtonInfoUpgrade::CheckCashAvailability)
        .Check(&ButtonInfoUpgrade::Validate)
        .CheckLinks([](const ButtonInfoUpgrade& b, engine::FieldProblems& p) {
            // Only the links tested here are reported when empty; lockLayer, cashThings, adThings
            // and maxThings may stay unset, since SetActive passes over them.
            if (!b.costText)
                p.Add("costText", "must name the price label");
            if (!b.levelText)
                p.Add("levelText", "must name the level label");
            if (!b.levelMarks)
                p.Add("levelMarks", "must name the parent of the level marks");
            if (!b.timerImage)
                p.Add("timerImage", "must name the cool-down ring");
        });
}

void ButtonInfoUpgrade::Validate(const ButtonInfoUpgrade& b, engine::FieldProblems& p) {
    // The range is written as a negated "inside" test so that NaN, which fails every comparison,
    // is refused too.
    if (!(b.baseCash >= 1 && b.baseCash <= upgrade_store::kMaxPrice))
        p.Add("baseCash", engine::Format("the first price must be between 1 and {0}",
                                         engine::ToText(upgrade_store::kMaxPrice)));
    if (!(b.multiplier >= 0 && b.multiplier <= 100))
        p.Add("multiplier", "the price growth must be between 0 and 100");
    if (b.buttonId.empty())
        p.Add("buttonId", "must name the stat (it is part of the stored keys and the advert)");
}

std::string ButtonInfoUpgrade::Who() const {
    return "ButtonInfoUpgrade '" + buttonId + "' on '" + gameObject->Path() + "'";
}

// Reads the stored values for the truck set in the scene; Init reads them again once the button is
// given another truck.
void ButtonInfoUpgrade::Awake() {
    _image = gameObject->GetComponent<engine::Image>();
    _placement = "RV_" + buttonId;
    Load();
}

void ButtonInfoUpgrade::OnEnable() {
    // A button shown again mid cool-down stays locked until the ring runs out.
    if (!processHalt)
        Unlock();
    // Must follow Unlock: a stat at its maximum is locked again here.
    CheckCashAvailability();
}

// Rebuilds the three keys from the current truckType and buttonId, then reads the values behind
// them. It touches only the fields, so callers refresh the labels, marks and max themselves.
void ButtonInfoUpgrade::Load() {
    _priceKey = upgrade_store::PriceKey(truckType, buttonId);
    _levelKey = upgrade_store::LevelKey(truckType, buttonId);
    _maxKey = upgrade_store::MaxLevelsKey(truckType, buttonId);
    engine::PlayerPrefs* prefs = GameRun::Prefs("ButtonInfoUpgrade");
    // Without a store the button still shows a first price and level, with nothing bought.
    if (prefs == nullptr) {
        _price = baseCash;
        _level = 0;
        _maxLevels = upgrade_store::kFirstTruckMaxLevels;
        return;
    }
    const std::string who = Who();
    using namespace upgrade_store;
    // The limit shared by all stats is the fallback for this stat's own limit, and
    // kFirstTruckMaxLevels is the fallback for the shared one.
    const int everyStat =
        ReadInt(*prefs, kUpgradeMaxLevelsKey, kFirstTruckMaxLevels, 1, kMaxLevelsCap, who);
    _maxLevels = ReadInt(*prefs, _maxKey, everyStat, 1, kMaxLevelsCap, who);
    // Read after the limit, because the limit is the highest level accepted.
    _level = ReadInt(*prefs, _levelKey, 0, 0, _maxLevels, who);
    const std::optional<float> stored = ReadPrice(*prefs, _priceKey, baseCash, kMaxPrice, who);
    // With no usable stored price, it is worked out again from the base price and the levels
    // already bought.
    _price = stored ? *stored : PriceAfter(baseCash, multiplier, _level);
    if (_price > kMaxPrice) {
        Debug::LogWarning(
            engine::Format("{0}: {1} levels bought price the next beyond {2}; "
                           "shown at that",
                           who, _level, engine::ToText(kMaxPrice)));
        _price = kMaxPrice;
    }
}

// Points the button at truck t and redraws all of it. Load comes first, since everything after it
// shows what Load read, and max is cleared before CheckCashAvailability, which sets it again if
// this truck's stat is full.
void ButtonInfoUpgrade::Init(TruckType t) {
    truckType = t;
    Load();
    if (engine::Transform* marks = levelMarks.Get()) {
        // Shows one mark per level that can be bought: with a limit of 5, marks 0 to 4 stay and
        // the rest are hidden.
        for (int i = 0; i < marks->ChildCount(); ++i)
            marks->GetChild(i)->gameObject->SetActive(i < _maxLevels);
    }
    Unlock();
    max = false;
    ShowPrice();
    ShowLevel();
    RefreshMarks();
    CheckCashAvailability();
}

// Besides showing the lock layer, stops the button's own image from catching pointer rays, so taps
// on it no longer land.
void ButtonInfoUpgrade::Lock() {
    _locked = true;
    SetActive(lockLayer, true);
    if (engine::Image* image = _image.Get())
        image->raycastTarget = false;
}

void ButtonInfoUpgrade::Unlock() {
    _locked = false;
    SetActive(lockLayer, false);
    if (engine::Image* image = _image.Get())
        image->raycastTarget = true;
}

void ButtonInfoUpgrade::ShowPrice() {
    if (engine::Text* text = costText.Get())
        text->text = engine::FormatGrouped(PaidPrice()) + "$";
}

void ButtonInfoUpgrade::ShowLevel() {
    // The stored level counts purchases from 0, so an untouched stat reads "Lv. 1".
    if (engine::Text* text = levelText.Get())
        text->text = "Lv. " + engine::FormatGrouped(_level + 1);
}

void ButtonInfoUpgrade::RefreshMarks() {
    engine::Transform* marks = levelMarks.Get();
    if (marks == nullptr)
        return;
    for (int i = 0; i < marks->ChildCount(); ++i) {
        engine::Transform* mark = marks->GetChild(i);
        // A mark's first child is its filled look: at level 2, marks 0 and 1 are filled. A mark
        // without children is left alone.
        if (mark->ChildCount() > 0)
            mark->GetChild(0)->gameObject->SetActive(i < _level);
    }
}

// Chooses between the price, advert and maximum looks. It does not clear max or unlock, so callers
// that may have left the maximum reset max first, otherwise the price and advert objects stay as
// they were.
void ButtonInfoUpgrade::CheckCashAvailability() {
    if (_level < _maxLevels) {
        SetActive(maxThings, false);
        if (!max) {
            game::GameData* data = GameDataManager::GameData();
            // Exactly one of the two looks is on. A price equal to the balance counts as
            // affordable, as in AddCashValueRequired; with no game data the advert is offered.
            const bool cash = data != nullptr && PaidPrice() <= data->GameCash();
            SetActive(cashThings, cash);
            SetActive(adThings, !cash);
        }
        return;
    }
    // Setting max also makes AddCashValueRequired turn presses away, beyond the lock on the image.
    max = true;
    SetActive(maxThings, true);
    SetActive(adThings, false);
    SetActive(cashThings, false);
    Lock();
}

// The press: pays with cash when the balance covers the price, otherwise asks for an advert.
void ButtonInfoUpgrade::AddCashValueRequired() {
    // Locked (cooling down, at the maximum) or a rewarded level on its way: a second press
    // must not buy or grant twice.
    if (max || processHalt || _advert == Advert::Granting || _level >= _maxLevels)
        return;
    game::GameData* data = GameDataManager::GameData();
    if (data == nullptr) {
        Debug::LogError(Who() +
                        ": the game data is not loaded, so the balance is unknown and "
                        "nothing is bought");
        return;
    }
    // What is shown is what is compared and paid: "506$" is affordable with 506.
    const int price = PaidPrice();
    const int balance = data->GameCash();
    if (price <= balance) {
        // An advert asked for earlier and never answered no longer counts.
        ++_request;
        _advert = Advert::None;
        UpgradeAsOneStep(price);
        return;
    }
    RequestAdvert();
}

// Takes the cash and raises the level inside one transaction, so neither is kept without the
// other. Returns true only when the commit succeeded. A rewarded level passes 0 and leaves the
// balance alone.
bool ButtonInfoUpgrade::UpgradeAsOneStep(int cashToTake) {
    engine::PlayerPrefs* prefs = GameRun::Prefs("ButtonInfoUpgrade");
    engine::PrefsTransaction step(prefs);
    if (!step.Active()) {
        Debug::LogError(Who() +
                        ": the progress store cannot take the purchase now; nothing was "
                        "bought or paid");
        return false;
    }
    // Paid before SetUpgrade, whose CheckCashAvailability must compare the next price with the
    // reduced balance.
    if (cashToTake > 0)
        GameDataManager::UpdateCash(-cashToTake);
    SetUpgrade();
    if (step.Commit())
        return true;
    // The store undid the step: show what it holds again, the balance too.
    Debug::LogError(Who() +
                    ": the purchase could not be saved, so it was undone; check that the "
                    "disk has room and try again");
    Load();
    // SetUpgrade may have set max on reaching the last level; with that level undone, the price
    // and advert looks must be chosen again.
    max = false;
    ShowPrice();
    ShowLevel();
    RefreshMarks();
    CheckCashAvailability();
    GameDataManager::UpdateCash(0);
    // The count may already include the undone level, so it is taken afresh.
    if (TruckUpgradeManager* manager = TruckUpgradeManager::Instance.Get())
        manager->RecountUpgrades();
    return false;
}

// Applies one level without checking the limit or the cash; callers have done both. It runs inside
// the caller's transaction, so its writes last only if that commits.
void ButtonInfoUpgrade::SetUpgrade() {
    engine::PlayerPrefs* prefs = GameRun::Prefs("ButtonInfoUpgrade");
    // The next price grows from the current one and stops at kMaxPrice, the bound Load applies
    // too.
    _price = std::min(upgrade_store::NextPrice(_price, multiplier), upgrade_store::kMaxPrice);
    ++_level;
    if (prefs != nullptr) {
        prefs->SetFloat(_priceKey, _price);
        prefs->SetInt(_levelKey, _level);
    }
    ShowPrice();
    ShowLevel();
    RefreshMarks();
    // Listeners run once the new level is stored and shown, but before the commit.
    action.Invoke();
    CheckCashAvailability();
    StartCoolDown();
}

// Blocks presses for kCoolDownSeconds while the ring empties from 1 to 0. A ring still running is
// stopped first, so that its end cannot unlock the button early.
void ButtonInfoUpgrade::StartCoolDown() {
    tween.Kill();
    processHalt = true;
    Lock();
    if (engine::Image* ring = timerImage.Get()) {
        ring->SetFillAmount(1);
        ring->gameObject->SetActive(true);
    }
    tween = engine::Tween::Float(this, 1, 0, kCoolDownSeconds, [this](float fill) {
                if (engine::Image* ring = timerImage.Get())
                    ring->SetFillAmount(fill);
            }).OnComplete([this] {
        if (engine::Image* ring = timerImage.Get())
            ring->gameObject->SetActive(false);
        // Order matters: Unlock opens the button whatever its level, then CheckCashAvailability
        // locks it again at the maximum and otherwise compares the price with the balance as it is
        // now.
        processHalt = false;
        Unlock();
        CheckCashAvailability();
    });
}

// Ends in one of two ways: the player is told that no advert is available, or the state is Waiting
// and one of the three callbacks settles it later.
void ButtonInfoUpgrade::RequestAdvert() {
    using Game::Scripts::Ads::AdsController;
    AdsController* ads = AdsController::Instance().Get();
    if (ads == nullptr || ads->RewardedAd() == nullptr) {
        Debug::LogWarning(Who() +
                          ": no rewarded advert unit in this run, so the level cannot be "
                          "offered for an advert");
        TruckUpgradeManager::ReportAdvertNotAvailable();
        return;
    }
    // Shown while not loaded, an advert only fails to display and nothing answers: say so at
    // once and have one loaded for the next tap.
    if (!ads->RewardedAd()->IsReady()) {
        ads->RewardedAd()->Load();
        TruckUpgradeManager::ReportAdvertNotAvailable();
        return;
    }
    // A tap while an earlier request is unanswered (its advert failed to display) asks again;
    // the earlier request's outcome is ignored from now on.
    _advert = Advert::Waiting;
    // Each callback carries its own number. If request 1 goes unanswered and a second tap makes
    // request 2, a late reward for 1 no longer matches _request and is dropped.
    const unsigned request = ++_request;
    // The callbacks can outlive the button, so they hold a Ref and look it up when called instead
    // of capturing this.
    engine::Ref<ButtonInfoUpgrade> self(this);
    try {
        ads->ShowRewarded(
            _placement,
            [self, request] {
                if (ButtonInfoUpgrade* button = self.Get())
                    button->OnAdvertRewarded(request);
            },
            [self, request] {
                if (ButtonInfoUpgrade* button = self.Get())
                    button->OnAdvertEnded(request, false);
            },
            [self, request] {
                if (ButtonInfoUpgrade* button = self.Get())
                    button->OnAdvertEnded(request, true);
            });
    } catch (const std::exception& error) {
        // The adverts SDK failing must not take the screen with it.
        Debug::LogWarning(Who() + ": the rewarded advert request failed: " + error.what());
        // Back to None, so a callback that still arrives for this request finds no Waiting state
        // and does nothing.
        _advert = Advert::None;
        TruckUpgradeManager::ReportAdvertNotAvailable();
    }
}

// Moves from Waiting to Granting and gives the level after kRewardDelay. While Granting, presses
// are refused and the advert's closing, which may follow the reward, is ignored by OnAdvertEnded.
void ButtonInfoUpgrade::OnAdvertRewarded(unsigned request) {
    // One level per advert: a second reward, or one for an older request, is ignored.
    if (request != _request || _advert != Advert::Waiting)
        return;
    _advert = Advert::Granting;
    engine::Tween::Float(this, 0, 1, kRewardDelay, [](float) {}).SetUnscaled().OnComplete([this] {
        GrantRewardedLevel();
    });
}

// Handles an advert that ended without a reward: failed tells a display failure from one the
// player closed.
void ButtonInfoUpgrade::OnAdvertEnded(unsigned request, bool failed) {
    if (request != _request || _advert != Advert::Waiting)
        return;
    _advert = Advert::None;
    if (failed) {
        TruckUpgradeManager::ReportAdvertNotAvailable();
        return;
    }
    // Closed early: still short of cash, so say so and offer the extra cash.
    if (TruckUpgradeManager* manager = TruckUpgradeManager::Instance.Get())
        manager->ShowTruckUpgradeMsg();
}

void ButtonInfoUpgrade::GrantRewardedLevel() {
    _advert = Advert::None;
    // Checked again because Init may have loaded other values during the delay.
    if (_level >= _maxLevels) {
        Debug::LogWarning(Who() +
                          ": the advert's level came with the stat already at its "
                          "maximum; nothing more is given");
        CheckCashAvailability();
        return;
    }
    // Nothing is charged, but the level goes through the same transaction, price growth and
    // cool-down as a bought one.
    UpgradeAsOneStep(0);
}

}  // namespace game
