// The upgrade screen: the shown truck, its stat upgrades, the count towards the next truck,
// the alert and the extra cash.
#include "game/economy/truck_upgrade_manager.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/platform/sdk/haptics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/economy/collect_anim.h"
#include "game/economy/garage_controller.h"
#include "game/economy/truck_upgrade.h"
#include "game/economy/upgrade_store.h"
#include "game/modes/on_boarding_controller.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/truck/camera_controller.h"
#include "kit/ads/ads_controller.h"
#include "kit/analytics/analytics_manager.h"

namespace game {

CQ_REGISTER_COMPONENT(TruckUpgradeManager)

namespace {

// The constant exists for its initialiser, which registers ResetRunState during static
// initialisation, before any screen wakes. Its value is not read.
const bool kResetHooked = GameRun::AddResetHook(&TruckUpgradeManager::ResetRunState);

// An unset reference is passed over, so scene objects that are optional need no check at each
// call.
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(value);
}

}  // namespace

void TruckUpgradeManager::Reflect(engine::Reflector<TruckUpgradeManager>& r) {
    // Init has two overloads, so its entry below casts to the one without arguments; otherwise the
    // compiler could not tell which is meant.
    r.Field("trucks", &TruckUpgradeManager::trucks)
        .Field("buttonInfoUpgrades", &TruckUpgradeManager::buttonInfoUpgrades)
        .Field("upgradesCanvas", &TruckUpgradeManager::upgradesCanvas)
        .Field("truckUpgradeAlert", &TruckUpgradeManager::truckUpgradeAlert)
        .Field("extraCashButton", &TruckUpgradeManager::extraCashButton)
        .Field("currentLevelText", &TruckUpgradeManager::currentLevelText)
        .Field("nextLevelText", &TruckUpgradeManager::nextLevelText)
        .Field("levelProgressBar", &TruckUpgradeManager::levelProgressBar)
        .Field("cashText", &TruckUpgradeManager::cashText)
        .Field("totalUpgradeTarget", &TruckUpgradeManager::totalUpgradeTarget)
        .Field("currentUpgradeCounter", &TruckUpgradeManager::currentUpgradeCounter)
        .Method("Init", static_cast<void (TruckUpgradeManager::*)()>(&TruckUpgradeManager::Init))
        .Method("UpgradeSpeed", &TruckUpgradeManager::UpgradeSpeed)
        .Method("UpgradeSteering", &TruckUpgradeManager::UpgradeSteering)
        .Method("UpgradeDurability", &TruckUpgradeManager::UpgradeDurability)
        .Method("OnExtraCashOnRV", &TruckUpgradeManager::OnExtraCashOnRV)
        .Method("EnableCanvas", &TruckUpgradeManager::EnableCanvas)
        .Method("CloseScreen", &TruckUpgradeManager::CloseScreen)
        .Method("DeleteExtraTrucks", &TruckUpgradeManager::DeleteExtraTrucks)
        .CheckLinks([](const TruckUpgradeManager& m, engine::FieldProblems& p) {
            // These checks cover what the screen needs to be usable. The alert, the extra cash
            // button and the cash label are not checked, and the code runs without them.
            if (!m.upgradesCanvas)
                p.Add("upgradesCanvas", "must name the screen's panel");
            if (m.buttonInfoUpgrades.empty())
                p.Add("buttonInfoUpgrades", "must list the stat buttons");
            for (const auto& button : m.buttonInfoUpgrades)
                if (!button)
                    p.Add("buttonInfoUpgrades", "an entry names no stat button");
            for (const auto& truck : m.trucks)
                if (!truck)
                    p.Add("trucks", "an entry names no truck object");
            if (!m.currentLevelText || !m.nextLevelText)
                p.Add("currentLevelText", "must name both truck level labels");
            if (!m.levelProgressBar)
                p.Add("levelProgressBar", "must name the truck level bar");
        });
}

void TruckUpgradeManager::Awake() {
    Instance = this;
    // The screen reads taps as mouse presses too, as a phone build does.
    GetEngine().input.simulateMouseWithTouches = true;
}

void TruckUpgradeManager::OnDestroy() {
    // Only the current holder clears the reference. If a new screen woke before the old one was
    // destroyed, the old one must not wipe out the new one's entry.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void TruckUpgradeManager::ResetRunState() {
    Instance = nullptr;
}

// The index is read from the store on each call and not cached, so a SetTruckNo is seen by the
// very next caller.
int TruckUpgradeManager::TruckNo() const {
    engine::PlayerPrefs* prefs = GameRun::Prefs("TruckUpgradeManager.TruckNo");
    // An empty list would give -1; max keeps the allowed range at 0..0.
    const int last = std::max(0, static_cast<int>(trucks.size()) - 1);
    if (prefs == nullptr)
        return 0;
    return upgrade_store::ReadInt(*prefs, upgrade_store::kTruckNoKey, 0, 0, last,
                                  "TruckUpgradeManager on '" + gameObject->Path() + "'");
}

void TruckUpgradeManager::SetTruckNo(int value) {
    const int count = static_cast<int>(trucks.size());
    // The upper limit comes before the lower one for the sake of an empty list: any value from 0
    // up becomes -1 here and 0 below. With three trucks, 3 becomes 2.
    if (value >= count)
        value = count - 1;
    if (value < 0)
        value = 0;
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("TruckUpgradeManager.TruckNo"))
        prefs->SetInt(upgrade_store::kTruckNoKey, value);
}

void TruckUpgradeManager::Init() {
    // Cleared first, so calling Init again rebuilds the list instead of doubling it.
    _truckUpgrades.clear();
    for (const auto& truck : trucks) {
        TruckUpgrade* upgrade = nullptr;
        if (engine::GameObject* object = truck.Get())
            upgrade = object->GetComponentInChildren<TruckUpgrade>(true);
        if (upgrade == nullptr)
            Debug::LogError(engine::Format(
                "TruckUpgradeManager on '{0}': the truck object '{1}' carries no TruckUpgrade, so "
                "its stats cannot be upgraded; give the showcase that truck's prefab",
                gameObject->Path(), truck ? truck->Path() : std::string("(none)")));
        // A missing TruckUpgrade is added as an empty entry. Skipping it would shift the later
        // ones, and _truckUpgrades[n] would no longer belong to trucks[n].
        _truckUpgrades.emplace_back(upgrade);
    }
    const int n = TruckNo();
    Init(n < static_cast<int>(_truckUpgrades.size()) ? _truckUpgrades[n].Get() : nullptr);
    // The button stays hidden until ShowTruckUpgradeMsg brings it up.
    SetActive(extraCashButton, false);
}

void TruckUpgradeManager::Init(TruckUpgrade* truck) {
    // The place in the list comes from the store and not from TRUCK, so a caller must store the
    // new number before it passes that truck in.
    const int n = TruckNo();
    _currentTruckUpgrade = truck;
    // Everything is switched off before one truck is switched on, so exactly the chosen one shows
    // whichever was visible before.
    for (const auto& object : trucks)
        SetActive(object, false);
    if (n < static_cast<int>(trucks.size()))
        SetActive(trucks[n], true);

    // Labels count from 1. With five trucks, index 3 shows "LV.4" and "LV.5", and index 4 shows
    // "LV.5" and "MAX".
    const bool last = n >= static_cast<int>(trucks.size()) - 1;
    if (engine::Text* text = currentLevelText.Get())
        text->text = "LV." + std::to_string(n + 1);
    if (engine::Text* text = nextLevelText.Get())
        text->text = last ? std::string("MAX") : "LV." + std::to_string(n + 2);

    // A truck object without its TruckUpgrade still shows the stats of its place in the list.
    const TruckType type = truck != nullptr ? truck->truckType : static_cast<TruckType>(n);
    totalUpgradeTarget = 0;
    currentUpgradeCounter = 0;
    for (const auto& ref : buttonInfoUpgrades) {
        if (ButtonInfoUpgrade* button = ref.Get()) {
            // The button is told its truck type before it is asked for its counts, so that both
            // sums belong to this truck. Three buttons of 5 levels each, at levels 2, 1 and 0,
            // give a target of 15 and a counter of 3.
            button->Init(type);
            totalUpgradeTarget += button->MaxLevels();
            currentUpgradeCounter += button->LevelNo();
        }
    }
    UpdateProgressBar();
    RefreshCash();
    if (CameraController* camera = CameraController::instance.Get(); camera && truck)
        camera->SetTruckUpgradeCameraTarget(truck->gameObject->transform);
}

TruckUpgrade* TruckUpgradeManager::CurrentTruckUpgrade() const {
    return _currentTruckUpgrade.Get();
}

TruckUpgrade* TruckUpgradeManager::GetFirstTruck() const {
    // The list is empty until Init has run, and its first entry may itself be empty, so callers
    // must expect null.
    return _truckUpgrades.empty() ? nullptr : _truckUpgrades.front().Get();
}

void TruckUpgradeManager::UpdateProgressBar() {
    // The casts keep the fraction: 3 of 15 fills 0.2, where integer division would give 0. A
    // target of 0, as with no buttons, shows an empty bar instead of dividing by zero.
    if (engine::Image* bar = levelProgressBar.Get())
        bar->SetFillAmount(totalUpgradeTarget > 0 ? static_cast<float>(currentUpgradeCounter) /
                                                        static_cast<float>(totalUpgradeTarget)
                                                  : 0.0f);
}

void TruckUpgradeManager::UpgradeSpeed() {
    UpgradeStat(Stat::Speed);
}

void TruckUpgradeManager::UpgradeSteering() {
    UpgradeStat(Stat::Steering);
}

void TruckUpgradeManager::UpgradeDurability() {
    UpgradeStat(Stat::Durability);
}

// Neither this method nor the truck's own upgrade checks or takes cash; the price is a matter for
// whoever calls it.
void TruckUpgradeManager::UpgradeStat(Stat stat) {
    TruckUpgrade* truck = _currentTruckUpgrade.Get();
    // Indexed by the Stat value, so the names must stay in the enumerators' order.
    static constexpr const char* kParameter[] = {"speed", "steering", "durability"};
    // Without a TruckUpgrade the place in the list stands in for the type. One is added when it is
    // sent, so the first truck is reported as 1.
    const int type = truck != nullptr ? static_cast<int>(truck->truckType) : TruckNo();
    Game::Scripts::Analytics::AnalyticsManager::TrackCustomEvent(
        "upgrade_truck", kParameter[static_cast<int>(stat)], static_cast<float>(type + 1));
    if (truck != nullptr) {
        switch (stat) {
            case Stat::Speed:
                truck->UpgradeSpeed();
                break;
            case Stat::Steering:
                truck->UpgradeSteering();
                break;
            case Stat::Durability:
                truck->UpgradeDurability();
                break;
        }
    } else {
        Debug::LogError("TruckUpgradeManager on '" + gameObject->Path() +
                        "': no TruckUpgrade on the shown truck; the level is counted but no "
                        "truck takes it");
    }
    if (CameraController* camera = CameraController::instance.Get())
        camera->EnableUpgradeVFX();
    if (truck != nullptr)
        truck->JumpOnUpgrade();
    // This comes after the truck has taken its level, and it runs without a truck too, which keeps
    // the count going as the log line says.
    Upgraded();
    // Each stat closes its own hint and opens the next: speed, then steering, then durability,
    // then the start of the level. The step follows the stat that was raised, not the number of
    // upgrades made.
    if (OnBoardingController* hints = OnBoardingController::instance.Get()) {
        switch (stat) {
            case Stat::Speed:
                hints->DisableOnboarding("1stUpgrade");
                hints->EnableOnBoarding("2ndUpgrade", 0.1f);
                break;
            case Stat::Steering:
                hints->DisableOnboarding("2ndUpgrade");
                hints->EnableOnBoarding("3rdUpgrade", 0.1f);
                break;
            case Stat::Durability:
                hints->DisableOnboarding("3rdUpgrade");
                hints->EnableOnBoarding("TapToStart", 1);
                break;
        }
    }
}

void TruckUpgradeManager::Upgraded() {
    // The counter moves by one without asking the buttons; RecountUpgrades is the way to rebuild
    // it from their levels.
    ++currentUpgradeCounter;
    UpdateProgressBar();
    RefreshCash();
    const int n = TruckNo();
    // With a target of 15, the step from 14 to 15 moves on to the next truck. On the last truck
    // the bar just stays full. _advancing prevents a second routine from starting during the waits
    // of the first and skipping a truck.
    if (currentUpgradeCounter == totalUpgradeTarget && n < static_cast<int>(trucks.size()) - 1 &&
        !_advancing) {
        _advancing = true;
        StartCoroutine(AdvanceToNextTruck());
    }
}

void TruckUpgradeManager::RecountUpgrades() {
    // Only the counter is rebuilt. The target stays, as it changes with the shown truck and not
    // with the levels.
    currentUpgradeCounter = 0;
    for (const auto& ref : buttonInfoUpgrades)
        if (ButtonInfoUpgrade* button = ref.Get())
            currentUpgradeCounter += button->LevelNo();
    UpdateProgressBar();
    RefreshCash();
}

void TruckUpgradeManager::RefreshCash() {
    if (engine::Text* text = cashText.Get()) {
        game::GameData* data = GameDataManager::GameData();
        // Without game data the label shows 0.
        text->text = engine::FormatGrouped(data != nullptr ? data->GameCash() : 0);
    }
    // All buttons are asked again, because cash spent on one stat can put the others out of reach.
    for (const auto& ref : buttonInfoUpgrades)
        if (ButtonInfoUpgrade* button = ref.Get())
            button->CheckCashAvailability();
}

engine::Routine TruckUpgradeManager::AdvanceToNextTruck() {
    if (CameraController* camera = CameraController::instance.Get())
        camera->EnableCompleteVFX();
    co_await engine::Seconds{0.1f};
    // The new number is stored before Init below, which reads it back to choose the truck, the
    // labels and the levels.
    SetTruckNo(TruckNo() + 1);
    totalUpgradeTarget = 0;
    currentUpgradeCounter = 0;
    // Written ahead of Init, since Init is where the buttons are asked for their maximum levels
    // and the new target is summed.
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("TruckUpgradeManager"))
        prefs->SetInt(upgrade_store::kUpgradeMaxLevelsKey, upgrade_store::kLaterTruckMaxLevels);
    const int n = TruckNo();
    Init(n < static_cast<int>(_truckUpgrades.size()) ? _truckUpgrades[n].Get() : nullptr);
    // The panel goes away for a second, which leaves the new truck in view before the buttons
    // return.
    EnableCanvas(false);
    co_await engine::Seconds{1};
    EnableCanvas(true);
    // Cleared last, so no further advance can begin while the panel is still hidden.
    _advancing = false;
}

void TruckUpgradeManager::EnableCanvas(bool value) {
    SetActive(upgradesCanvas, value);
    // Hiding the panel does not bring the garage's controls back; CloseScreen does that through
    // the garage.
    if (!value)
        return;
    // The garage's own controls would step to another truck under the screen, or leave.
    if (GarageController* garage = GarageController::Instance.Get()) {
        // The loop goes over pointers to the garage's references, so they are not copied, and a
        // button the scene leaves out is skipped.
        for (const engine::Ref<engine::Button>* button :
             {&garage->_prevButton, &garage->_nextButton, &garage->_exitButton})
            if (engine::Button* b = button->Get())
                b->gameObject->SetActive(false);
        SetActive(garage->truckProgression, false);
    }
}

void TruckUpgradeManager::CloseScreen() {
    EnableCanvas(false);
    // The garage puts its controls and its showroom truck back.
    if (GarageController* garage = GarageController::Instance.Get()) {
        garage->Init();
        garage->ShowSelectedTruck();
    }
}

void TruckUpgradeManager::DeleteExtraTrucks() {
    // Read once before the loop. The list keeps its length, so the stored number still points at
    // the truck that remains.
    const int n = TruckNo();
    for (int i = 0; i < static_cast<int>(trucks.size()); ++i)
        if (i != n)
            if (engine::GameObject* object = trucks[i].Get())
                GetEngine().Destroy(object);
}

void TruckUpgradeManager::ShowTruckUpgradeMsg() {
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::Failure);
    if (engine::GameObject* alert = truckUpgradeAlert.Get()) {
        engine::Transform* parent = alert->transform->Parent();
        // A copy is shown and the original is kept as a template, so quick repeated taps each get
        // an alert with its own lifetime. The copy is switched on explicitly because the template
        // may be off.
        engine::GameObject* copy = GetEngine().Instantiate(*alert, parent);
        copy->SetActive(true);
        GetEngine().Destroy(copy, kAlertSeconds);
    }
    // The extra cash is offered along with the alert, and the button stays until the cash is
    // granted or Init hides it.
    SetActive(extraCashButton, true);
}

// It uses nothing of the screen itself, so the advert callback can call it without capturing this.
void TruckUpgradeManager::ReportAdvertNotAvailable() {
    if (GarageController* garage = GarageController::Instance.Get())
        garage->EnableAdNotAvailable();
}

void TruckUpgradeManager::OnExtraCashOnRV() {
    using Game::Scripts::Ads::AdsController;
    if (_extraCashPending)
        return;  // one advert at a time; its reward is still to come
    AdsController* ads = AdsController::Instance().Get();
    if (ads == nullptr) {
        Debug::LogWarning(
            "TruckUpgradeManager: no AdsController in this run, so the extra cash "
            "cannot be offered");
        ReportAdvertNotAvailable();
        return;
    }
    // Set before the request, because a callback may already run inside ShowRewarded. Setting it
    // afterwards would undo that callback's reset and block every later request.
    _extraCashPending = true;
    // The callbacks can arrive after the screen is destroyed, so they hold this reference and test
    // it instead of keeping a bare this.
    engine::Ref<TruckUpgradeManager> self(this);
    try {
        ads->ShowRewarded(
            "OnExtraCashOnRV",
            [self] {
                // The tween changes nothing and serves as a timer that grants the cash after
                // kRewardDelay. Unscaled time lets it run even while the game's time is stopped.
                if (TruckUpgradeManager* m = self.Get())
                    engine::Tween::Float(m, 0, 1, kRewardDelay, [](float) {})
                        .SetUnscaled()
                        .OnComplete([m] { m->GrantExtraCash(); });
            },
            [self] {
                // This callback only frees the button for another request; unlike the next one it
                // shows no message.
                if (TruckUpgradeManager* m = self.Get())
                    m->_extraCashPending = false;
            },
            [self] {
                if (TruckUpgradeManager* m = self.Get()) {
                    m->_extraCashPending = false;
                    ReportAdvertNotAvailable();
                }
            });
    } catch (const std::exception& error) {
        Debug::LogWarning(
            std::string("TruckUpgradeManager: the extra cash advert request failed: ") +
            error.what());
        // After an exception no callback can be counted on to clear the flag, so it is cleared
        // here and the player gets the same message as when there is no advert.
        _extraCashPending = false;
        ReportAdvertNotAvailable();
    }
}

void TruckUpgradeManager::GrantExtraCash() {
    _extraCashPending = false;
    SetActive(extraCashButton, false);
    CollectAnim* anim = CollectAnim::instance.Get();
    if (anim == nullptr) {
        Debug::LogWarning(
            "TruckUpgradeManager: no cash animation in this run, so the extra cash "
            "is credited at once");
        // This is the one place where the method credits the cash itself; with an animation
        // present, the amount is handed to ShowAnim instead.
        GameDataManager::UpdateCash(kExtraCash);
        RefreshCash();
        return;
    }
    // The button was switched off above, but its transform still gives the place the icons start
    // from. A screen without the button uses its own position.
    const glm::vec3 from = extraCashButton ? extraCashButton->transform->Position()
                                           : gameObject->transform->Position();
    anim->ShowAnim(from, kExtraCash, kExtraCashIcons,
                   [self = engine::Ref<TruckUpgradeManager>(this)] {
                       // The animation may outlast the screen, so the reference is tested before
                       // the label and the buttons are refreshed.
                       if (TruckUpgradeManager* manager = self.Get())
                           manager->RefreshCash();
                   });
}

}  // namespace game
