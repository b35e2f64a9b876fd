// The garage: the showcase of unlocked trucks, the welcome of a new player and the stored
// count of unlocked trucks.
#include "game/economy/garage_controller.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween_animation.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/economy/customisation_controller.h"
#include "game/economy/stored_int.h"
#include "game/economy/truck_upgrade.h"
#include "game/flow/ui_manager.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "kit/analytics/analytics_manager.h"

namespace game {

// Runs the garage in one of three ways, chosen by the current classic mission number: 0 offers the
// first truck, 1 has it cleaned, and above 1 opens the showcase of unlocked trucks. Start hides
// the interface and prepares the backdrop, and Init later opens the part that fits the mission.
// The two welcome paths each run a timed coroutine that ends by showing the play panel, from which
// OnFirstPlay starts the mission. The showcase rests on two numbers, the selected truck and the
// highest unlocked one, both kept within 0..kMaxTruckIndex.
CQ_REGISTER_COMPONENT(GarageController)

namespace {

using Game::Scripts::Analytics::AnalyticsManager;

constexpr float kPurchaseStepWait = 0.5f;  // s after each step of the first-truck purchase
constexpr float kCleaningTime = 3;         // s the first truck takes to clean
constexpr float kPurchasePush = 100;       // N up on the first truck, one physics step

// The last bad stored value reported, so each bad value is logged once, not at every read.
bool gReportedBadUnlocked = false;

// The selection and the report flag are static and would otherwise carry over from one run to the
// next.
const bool kResetHooked = GameRun::AddResetHook([] {
    GarageController::Instance = nullptr;
    GarageController::SetCurrentSelectedTruck(0);
    gReportedBadUnlocked = false;
});

// Bounds a truck index, not a count: -1 becomes 0, and kMaxTruckIndex + 1 becomes kMaxTruckIndex.
int ClampTruck(int value) {
    return std::clamp(value, 0, GarageController::kMaxTruckIndex);
}

// An empty link is skipped silently, which is why callers pass optional scene objects without
// checking them first.
void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* shown = object.Get())
        shown->SetActive(value);
}

// Hides the button's whole object, whereas SetInteractable below leaves it visible and only stops
// it reacting.
void ShowButton(const engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* shown = button.Get())
        shown->gameObject->SetActive(value);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* b = button.Get())
        b->interactable = value;
}

void ReportBadUnlocked(const std::string& held) {
    if (gReportedBadUnlocked)
        return;
    // Set before logging and cleared by SetUnlockedTrucks or a run reset, so a screen that reads
    // the value repeatedly logs it once.
    gReportedBadUnlocked = true;
    Debug::LogError(std::string("GarageController: \"") + GarageController::kUnlockedTrucksKey +
                    "\" holds " + held + ", not a truck index 0.." +
                    std::to_string(GarageController::kMaxTruckIndex) +
                    "; the garage reads it clamped until the next unlock stores a new one");
}

}  // namespace

// Gives the index of the highest unlocked truck, so 2 means trucks 0, 1 and 2 can be browsed. With
// no store or an unreadable value it falls back to 0, the first truck; a number out of range is
// reported and clamped. The stored value itself is not corrected here.
int GarageController::UnlockedTrucks() {
    const engine::PlayerPrefs* prefs = GameRun::Prefs("GarageController.UnlockedTrucks");
    if (prefs == nullptr)
        return 0;
    const std::optional<int> stored = ReadStoredInt(*prefs, kUnlockedTrucksKey, 0);
    if (!stored) {
        ReportBadUnlocked("a value that is not a whole number");
        return 0;
    }
    const int value = *stored;
    // Clamping changes a number only when it lies outside the range, so a difference means the
    // stored value is bad.
    if (value != ClampTruck(value))
        ReportBadUnlocked(std::to_string(value));
    return ClampTruck(value);
}

void GarageController::SetUnlockedTrucks(int value) {
    // Clamped before it is stored, so this method cannot itself write an index that UnlockedTrucks
    // would report.
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("GarageController.SetUnlockedTrucks"))
        prefs->SetInt(kUnlockedTrucksKey, ClampTruck(value));
    gReportedBadUnlocked = false;  // a new value: report it afresh if it ever goes bad
}

int GarageController::CurrentSelectedTruck() {
    // Clamped on reading as well, because Start writes the field directly and not through the
    // setter.
    return ClampTruck(_currentSelectedTruck);
}

void GarageController::SetCurrentSelectedTruck(int value) {
    // The limit here is the highest truck index there is, not the highest unlocked one; callers
    // that must stay among unlocked trucks have to see to that themselves.
    _currentSelectedTruck = ClampTruck(value);
}

void GarageController::Reflect(engine::Reflector<GarageController>& r) {
    // The strings are the names by which fields and methods are registered, so renaming a member
    // in C++ does not require changing its string, and changing a string breaks whatever refers to
    // it.
    r.Field("_prevButton", &GarageController::_prevButton)
        .Field("_nextButton", &GarageController::_nextButton)
        .Field("_exitButton", &GarageController::_exitButton)
        .Field("garageUiParent", &GarageController::garageUiParent)
        .Field("adPlacementsEvni", &GarageController::adPlacementsEvni)
        .Field("notEnoughCash", &GarageController::notEnoughCash)
        .Field("adNotAvailable", &GarageController::adNotAvailable)
        .Field("truckProgression", &GarageController::truckProgression)
        .Field("_unlockVfx", &GarageController::_unlockVfx)
        .Field("_trucks", &GarageController::_trucks)
        .Field("_unlockCamera", &GarageController::_unlockCamera)
        .Field("tempTruck", &GarageController::tempTruck)
        .Field("cleaningParticles", &GarageController::cleaningParticles)
        .Field("dirtyMat", &GarageController::dirtyMat)
        .Field("clearMat", &GarageController::clearMat)
        .Field("firstTruckRenderer", &GarageController::firstTruckRenderer)
        .Field("buyPanel", &GarageController::buyPanel)
        .Field("firstPlayPanel", &GarageController::firstPlayPanel)
        .Field("cleaningLoadingPanel", &GarageController::cleaningLoadingPanel)
        .Field("repairingPanel", &GarageController::repairingPanel)
        .Method("Init", &GarageController::Init)
        .Method("OnExit", &GarageController::OnExit)
        .Method("BuyFirstTruck", &GarageController::BuyFirstTruck)
        .Method("CleanTheTruck", &GarageController::CleanTheTruck)
        .Method("OnFirstPlay", &GarageController::OnFirstPlay)
        .Method("EnableCashNotEnough", &GarageController::EnableCashNotEnough)
        .Method("EnableAdNotAvailable", &GarageController::EnableAdNotAvailable)
        .Method("ShowSelectedTruck", &GarageController::ShowSelectedTruck)
        .CheckLinks([](const GarageController& g, engine::FieldProblems& p) {
            // Records a problem and carries on, so one check reports every missing link together.
            // Links left out of the list, such as truckProgression, _unlockVfx and _unlockCamera,
            // may stay empty because Show skips them.
            auto need = [&p](bool set, const char* field, const char* what) {
                if (!set)
                    p.Add(field, std::string("must name ") + what);
            };
            need(bool(g._prevButton), "_prevButton", "the previous-truck button");
            need(bool(g._nextButton), "_nextButton", "the next-truck button");
            need(bool(g._exitButton), "_exitButton", "the exit button");
            need(bool(g.garageUiParent), "garageUiParent", "the garage's interface");
            need(bool(g.notEnoughCash), "notEnoughCash", "the not-enough-cash pop-up");
            need(bool(g.adNotAvailable), "adNotAvailable", "the no-advert pop-up");
            need(bool(g.tempTruck), "tempTruck", "the welcome's first truck");
            need(bool(g.firstTruckRenderer), "firstTruckRenderer",
                 "the first truck's body renderer");
            need(!g.clearMat.IsEmpty(), "clearMat", "the first truck's clean look");
            need(bool(g.buyPanel), "buyPanel", "the first-truck purchase panel");
            need(bool(g.firstPlayPanel), "firstPlayPanel", "the play panel");
            need(bool(g.cleaningLoadingPanel), "cleaningLoadingPanel", "the cleaning panel");
            need(bool(g.repairingPanel), "repairingPanel", "the truck-cleaning panel");
            if (g._trucks.empty())
                p.Add("_trucks", "must list the showcase trucks in unlock order");
            // ShowSelectedTruck uses the truck index as the position in this list, so an empty
            // entry would leave that truck's place bare. The message gives the position, counted
            // from 0.
            for (size_t i = 0; i < g._trucks.size(); ++i)
                if (!g._trucks[i])
                    p.Add("_trucks", "entry " + std::to_string(i) + " names no object");
        });
}

void GarageController::Awake() {
    // The first garage to wake keeps the role; a second one does not replace it.
    if (!Instance)
        Instance = this;
}

void GarageController::OnDestroy() {
    // A garage that never became the instance must leave the reference alone when it goes.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void GarageController::Start() {
    // The step buttons are wired here in code, each with its own direction, and lead to the same
    // ChangeTruck.
    if (engine::Button* prev = _prevButton.Get())
        prev->onClick.AddListener([this] { ChangeTruck(-1); });
    if (engine::Button* next = _nextButton.Get())
        next->onClick.AddListener([this] { ChangeTruck(+1); });
    if (engine::Button* exit = _exitButton.Get())
        exit->onClick.AddListener([this] { OnExit(); });
    // Looked up once on the same object and possibly absent, so each later use checks it.
    _customisationController = gameObject->GetComponent<CustomisationController>();

    // The interface waits for Init: the menu opens the garage over this backdrop, and its
    // buttons would otherwise lie under the menu's own.
    Show(garageUiParent, false);
    Show(truckProgression, false);
    Show(buyPanel, false);
    Show(repairingPanel, false);
    Show(tempTruck, false);
    Show(firstPlayPanel, false);
    ShowButton(_exitButton, false);

    // The garage opens on the newest unlocked truck. This comes before RefreshStepButtons, which
    // reads the selection; as the two numbers are equal, the next button starts disabled.
    _currentSelectedTruck = UnlockedTrucks();
    RefreshStepButtons();
    const int missionNo = GameDataManager::CurrentClassicMissionNo();
    // Mission 0 shows the welcome truck, above 1 the showcase truck. On mission 1 neither appears
    // until Init.
    Show(tempTruck, missionNo == 0);
    if (missionNo > 1)
        ShowSelectedTruck();
}

void GarageController::Init() {
    // Everything either path may use is first put in a known state, then the chosen path switches
    // on its own parts. That lets Init be called again after the mission number has moved on
    // without panels from the earlier visit staying up.
    Show(adPlacementsEvni, true);
    Show(garageUiParent, true);
    ShowButton(_exitButton, false);
    Show(buyPanel, false);
    Show(repairingPanel, false);
    Show(tempTruck, false);
    Show(firstPlayPanel, false);
    ShowButton(_prevButton, false);
    ShowButton(_nextButton, false);

    const int missionNo = GameDataManager::CurrentClassicMissionNo();
    // A returning player gets the exit and step buttons. The early return keeps the welcome truck
    // and its panels hidden.
    if (missionNo > 1) {
        ShowButton(_exitButton, true);
        ShowButton(_prevButton, true);
        ShowButton(_nextButton, true);
        Show(truckProgression, true);
        RefreshStepButtons();
        if (CustomisationController* customisation = _customisationController.Get())
            customisation->Init();
        return;
    }
    Show(tempTruck, true);
    // The welcome truck is a separate object from the showcase list, so the list is hidden to
    // leave it standing alone.
    HideShowcaseTrucks();
    Show(buyPanel, missionNo == 0);
    Show(repairingPanel, missionNo == 1);
}

void GarageController::RefreshStepButtons() {
    // With truck 2 the highest unlocked: at 0 only next works, at 1 both do, at 2 only previous
    // does. With truck 0 alone unlocked, both are off.
    const int shown = CurrentSelectedTruck();
    SetInteractable(_prevButton, shown != 0);
    SetInteractable(_nextButton, shown < UnlockedTrucks());
}

void GarageController::ChangeTruck(int step) {
    // The setter stops at the ends of the whole truck range; it is the disabled next button that
    // keeps a player from stepping past the unlocked trucks. A new caller has to keep to that
    // limit too. The buttons are refreshed after the change because they depend on the new
    // selection.
    SetCurrentSelectedTruck(CurrentSelectedTruck() + step);
    RefreshStepButtons();
    ShowSelectedTruck();
}

void GarageController::HideShowcaseTrucks() {
    for (const engine::Ref<engine::GameObject>& truck : _trucks)
        Show(truck, false);
}

void GarageController::ShowSelectedTruck() {
    // All are hidden first, so at most one showcase truck is visible whichever was shown before.
    HideShowcaseTrucks();
    const int shown = CurrentSelectedTruck();
    // The selection is bounded by kMaxTruckIndex and not by the length of the list, so a short
    // list is possible. With 3 entries, index 3 is logged and no truck is shown.
    if (shown >= static_cast<int>(_trucks.size())) {
        Debug::LogError("GarageController on '" + gameObject->Path() + "': truck " +
                        std::to_string(shown) + " is shown but _trucks lists only " +
                        std::to_string(_trucks.size()) +
                        "; add a showcase object for every truck that can be unlocked");
        return;
    }
    engine::GameObject* truck = _trucks[static_cast<size_t>(shown)].Get();
    if (truck == nullptr)
        return;
    truck->SetActive(true);
    TruckUpgrade* upgrade = truck->GetComponentInChildren<TruckUpgrade>();
    if (upgrade == nullptr)
        return;  // a truck without upgrades has nothing to customise
    // Told on each change of truck, so that the customisation choices follow the truck on display.
    if (CustomisationController* customisation = _customisationController.Get())
        customisation->UpdateTruck(upgrade);
}

void GarageController::OnExit() {
    // The garage's interface goes before the menu is told, so the two do not overlap. The showcase
    // truck is left as it is and stays visible as the menu's backdrop.
    Show(garageUiParent, false);
    Show(adPlacementsEvni, false);
    if (CustomisationController* customisation = _customisationController.Get())
        customisation->ShowCustomiseUi(false);
    Show(truckProgression, false);
    if (UiManager* menu = UiManager::Instance.Get())
        menu->OnGarageExit();
}

void GarageController::EnableCashNotEnough() {
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::Warning);
    // The animation is found by name on the pop-up and restarted, so a repeated press plays the
    // warning from the beginning. The vibration comes first and is requested even when the
    // animation is missing.
    if (!engine::TweenAnimation::RestartOn(notEnoughCash.Get(), "NotEnoughCashTween"))
        Debug::LogError("GarageController on '" + gameObject->Path() +
                        "': notEnoughCash has no tween animation \"NotEnoughCashTween\"; add "
                        "one so the warning shows");
}

void GarageController::EnableAdNotAvailable() {
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::Warning);
    // Works as in EnableCashNotEnough, but with a different tween name; each name must match the
    // one set on its pop-up.
    if (!engine::TweenAnimation::RestartOn(adNotAvailable.Get(), "NoAvailableTween"))
        Debug::LogError("GarageController on '" + gameObject->Path() +
                        "': adNotAvailable has no tween animation \"NoAvailableTween\"; add "
                        "one so the warning shows");
}

void GarageController::BuyFirstTruck() {
    AnalyticsManager::TrackDesignEvent("BuyFirstTruck");
    // Hidden before the routine starts, so its button cannot be pressed again and start a second
    // sequence. This path takes no cash and stores no unlock; it only plays the presentation and
    // leads to the play panel.
    Show(buyPanel, false);
    StartCoroutine(PurchaseRoutine());
}

// With 0.5 s steps: the camera comes on at 0, the effect and the push follow at 0.5 s, the camera
// goes off at 1 s and the play panel appears at 1.5 s.
engine::Routine GarageController::PurchaseRoutine() {
    Show(_unlockCamera, true);
    co_await engine::Seconds{kPurchaseStepWait};
    // Switched off and on again so that an effect left on from before starts afresh; switching on
    // an object that is already on would change nothing.
    Show(_unlockVfx, false);
    Show(_unlockVfx, true);
    if (engine::GameObject* truck = tempTruck.Get())
        if (auto* body = truck->GetComponent<engine::Rigidbody>())
            body->AddForce(glm::vec3(0, kPurchasePush, 0), engine::ForceMode::Force);
    co_await engine::Seconds{kPurchaseStepWait};
    Show(_unlockCamera, false);
    co_await engine::Seconds{kPurchaseStepWait};
    Show(firstPlayPanel, true);
}

void GarageController::CleanTheTruck() {
    AnalyticsManager::TrackDesignEvent("CleanTheTruck");
    // The clean button goes with its panel: a second tap would start a second cleaning.
    Show(repairingPanel, false);
    Show(cleaningLoadingPanel, true);
    Show(cleaningParticles, true);
    // The panel and particles are already up when the wait begins; the routine takes both down.
    StartCoroutine(CleaningRoutine());
}

engine::Routine GarageController::CleaningRoutine() {
    // After the 3 s wait the rest runs without another pause, so the particles stop, the clean
    // material goes on and the play panel appears together.
    co_await engine::Seconds{kCleaningTime};
    Show(cleaningParticles, false);
    Show(cleaningLoadingPanel, false);  // done: the play panel takes its place
    if (engine::MeshRenderer* body = firstTruckRenderer.Get())
        body->SetSharedMaterial(clearMat.material);
    Show(firstPlayPanel, true);
}

void GarageController::OnFirstPlay() {
    const int missionNo = GameDataManager::CurrentClassicMissionNo();
    // The event counts missions from 1 while the stored number starts at 0, so mission 0 is sent
    // as "OnFirstPlay1". StartClassicMission below gets the number from 0, unchanged.
    AnalyticsManager::TrackDesignEvent("OnFirstPlay" + std::to_string(missionNo + 1));
    Show(firstPlayPanel, false);
    if (UiManager* menu = UiManager::Instance.Get())
        menu->StartClassicMission(missionNo);
}

}  // namespace game
