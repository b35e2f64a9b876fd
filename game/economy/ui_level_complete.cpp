// The level-complete screen: its opening, the reward rules, the choice and the grant.
#include "game/economy/ui_level_complete.h"

#include "engine/core/type_of.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/economy/collect_anim.h"
#include "game/economy/new_item_unlocked.h"
#include "game/flow/ui_manager.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/truck/ping_pong_movement.h"
#include "kit/ads/ads_controller.h"

namespace game {

// Runs one opening of the level-complete screen as a small state machine, from the count-up
// through the player's choice to a single cash grant. LevelCompleted activates the object, so
// OnEnable resets the state before the damage and reward tweens start; the panel intro runs beside
// them and only decides when the main UI appears. The end of the reward count opens the choice,
// OnNext takes it, and both the plain and the multiplied path meet in StartCashGrant and then
// OnCashCredited. _phase and _request are shared by these steps: the phase says which input still
// counts, the number says which advert outcome does. SetCashReward has to come before
// LevelCompleted, which reads the base amount once.
CQ_REGISTER_COMPONENT(UILevelComplete)

namespace {
const glm::vec4 kCostRed{1, 0, 0, 1};
const glm::vec4 kBonusGreen{0, 1, 0, 1};

// This helper and the two below skip an empty reference, so callers can switch a control without
// testing it first.
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(value);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* b = button.Get())
        b->interactable = value;
}

void SetGroupAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (engine::CanvasGroup* g = group.Get())
        g->alpha = alpha;
}

void RequireSet(bool set, const char* field, engine::FieldProblems& problems) {
    if (!set)
        problems.Add(field, "must name an object of the screen");
}
}  // namespace

void UILevelComplete::Reflect(engine::Reflector<UILevelComplete>& r) {
    r.Field("_uiParent", &UILevelComplete::_uiParent)
        .Field("_stars", &UILevelComplete::_stars)
        .Field("_damageFillBar", &UILevelComplete::_damageFillBar)
        .Field("_damagePercentageText", &UILevelComplete::_damagePercentageText)
        .Field("_damageCostText", &UILevelComplete::_damageCostText)
        .Field("_buttonMultiplier", &UILevelComplete::_buttonMultiplier)
        .Field("_rejectButton", &UILevelComplete::_rejectButton)
        .Field("_multiplierGroup", &UILevelComplete::_multiplierGroup)
        .Field("_btnTxt3X", &UILevelComplete::_btnTxt3X)
        .Field("_currentRewardText", &UILevelComplete::_currentRewardText)
        .Field("_meterMovement", &UILevelComplete::_meterMovement)
        .Field("_newItemUnlocked", &UILevelComplete::_newItemUnlocked)
        .Field("_defaultReward", &UILevelComplete::_defaultReward)
        .Field("_generatedCash", &UILevelComplete::_generatedCash)
        .Field("_cashMultiplier", &UILevelComplete::_cashMultiplier)
        .Field("_finalReward", &UILevelComplete::_finalReward)
        .Field("_readyToContinue", &UILevelComplete::_readyToContinue)
        .Method("ShowUi", &UILevelComplete::ShowUi)
        .Method("OnNext", &UILevelComplete::OnNext)
        .CheckLinks([](const UILevelComplete& s, engine::FieldProblems& p) {
            // The next-truck panel is optional: the garage brings it.
            RequireSet(static_cast<bool>(s._uiParent), "_uiParent", p);
            RequireSet(static_cast<bool>(s._damageFillBar), "_damageFillBar", p);
            RequireSet(static_cast<bool>(s._damagePercentageText), "_damagePercentageText", p);
            RequireSet(static_cast<bool>(s._damageCostText), "_damageCostText", p);
            RequireSet(static_cast<bool>(s._buttonMultiplier), "_buttonMultiplier", p);
            RequireSet(static_cast<bool>(s._rejectButton), "_rejectButton", p);
            RequireSet(static_cast<bool>(s._multiplierGroup), "_multiplierGroup", p);
            RequireSet(static_cast<bool>(s._btnTxt3X), "_btnTxt3X", p);
            RequireSet(static_cast<bool>(s._currentRewardText), "_currentRewardText", p);
            RequireSet(static_cast<bool>(s._meterMovement), "_meterMovement", p);
            // Only an empty list is reported; single entries are not checked here, and ShowStars
            // passes over an empty one.
            if (s._stars.empty())
                p.Add("_stars", "must list the star images, first star first");
        });
}

// Multiplies in float and drops the fraction, so the cost rounds in the player's favour: 33
// percent of 50 is 16.5, which costs 16. The caller keeps damage within 0..100.
int UILevelComplete::DamageCost(int damage, int base) {
    return static_cast<int>(static_cast<float>(damage) / 100.0f * static_cast<float>(base));
}

// With a base of 200, damage 0 gives 200 + 50 = 250, damage 25 gives 200 - 50 = 150 and damage 100
// gives 0. The bonus depends on damage being exactly 0, not on the cost being 0: 1 percent of 50
// costs 0 after truncation and still earns no bonus.
int UILevelComplete::RewardAfterDamage(int damage, int base) {
    return damage == 0 ? base + kUndamagedBonus : base - DamageCost(damage, base);
}

// A half rounds away from zero: 2.5 times 125 is 312.5, so the label reads 313 while
// MultipliedCredit yields 312 for the same input.
int UILevelComplete::MultipliedLabel(float multiplier, int reward) {
    return static_cast<int>(std::lround(multiplier * static_cast<float>(reward)));
}

int UILevelComplete::MultipliedCredit(float multiplier, int reward) {
    return static_cast<int>(multiplier * static_cast<float>(reward));
}

// Only stores the base; the screen's numbers change at the next StartRewardDisplay.
void UILevelComplete::SetCashReward(int cash) {
    _defaultReward = cash;
}

void UILevelComplete::OnEnable() {
    ++_request;  // an advert outcome of an earlier opening settles nothing here
    _phase = Phase::Counting;
    if (_damageCostText)
        _damageCostText->gameObject->SetActive(false);
    // The main UI stays hidden until ShowUi, which runs at once when there is no panel or nothing
    // left to unlock, and otherwise after the panel's outro.
    SetActive(_uiParent, false);

    SetInteractable(_buttonMultiplier, true);
    SetInteractable(_rejectButton, true);
    SetGroupAlpha(_multiplierGroup, 1);
    if (PingPongMovement* needle = _meterMovement.Get())
        needle->SetEnabled(true);

    if (_damageFillBar)
        _damageFillBar->SetFillAmount(0);
    // Goes through ShowReward so that the cached number and the text are reset together.
    ShowReward(0);
    _readyToContinue = false;

    NewItemUnlocked* panel = _newItemUnlocked.Get();
    if (panel == nullptr) {
        ShowUi();
        return;
    }
    // The panel keeps the callback beyond this call, so it holds a checked reference instead of a
    // bare pointer to the screen.
    engine::Ref<UILevelComplete> self(this);
    const std::vector<std::string> none;
    const game::GameData* data = GameDataManager::GameData();
    // Init both prepares the panel and tells whether every truck is already unlocked; in that case
    // the intro is skipped. Without game data it gets an empty icon list.
    const bool allUnlocked = panel->Init(data != nullptr ? data->TruckIcons : none, [self] {
        if (UILevelComplete* screen = self.Get())
            screen->FinishIntro();
    });
    if (allUnlocked) {
        ShowUi();
        return;
    }
    // The panel's place is known only once the layout has run over it: Init has just
    // switched it on, and a closed screen is not laid out.
    engine::UiSystem::Of(GetEngine()).UpdateLayout();
    // Must be read before PlayIntro moves the panel down, because FinishIntro uses this height as
    // its target.
    _panelY = panel->transform->Position().y;
    PlayIntro();
}

// The damage, count and reward-delay tweens are keyed to this object and their callbacks hold a
// bare this, so they are stopped when the screen closes. The panel's tweens are keyed to its own
// transform and need their own Kill.
void UILevelComplete::OnDisable() {
    engine::Tween::Kill(this);
    if (NewItemUnlocked* panel = _newItemUnlocked.Get()) {
        engine::Tween::Kill(panel->transform);
        panel->gameObject->SetActive(false);
    }
}

// Starts the panel 400 units below its place at scale 1 and grows it to 1.5 in a quarter of a
// second, then lets its bar move. The way back is FinishIntro, reached through the callback given
// to the panel's Init. The caller has made sure that the panel exists.
void UILevelComplete::PlayIntro() {
    engine::Transform* panel = _newItemUnlocked->transform;
    engine::Tween::Kill(panel);
    panel->SetLocalScale(glm::vec3(1));
    glm::vec3 below = panel->Position();
    below.y = _panelY - kIntroDrop;
    panel->SetPosition(below);
    engine::Ref<NewItemUnlocked> bar = _newItemUnlocked;
    engine::Tween::Scale(panel, kIntroScale, kIntroSeconds)
        .SetEase(engine::Ease::OutBack)
        .SetUnscaled()
        .OnComplete([bar] {
            if (NewItemUnlocked* b = bar.Get())
                b->MoveBar();
        });
}

// Brings the panel back to scale 1 and to the saved height over the same 1.5 s. Only the move
// carries a completion, so ShowUi runs once. With the panel gone or the screen inactive there is
// nothing to animate and the main UI is switched on directly.
void UILevelComplete::FinishIntro() {
    NewItemUnlocked* panel = _newItemUnlocked.Get();
    if (panel == nullptr || !IsActiveAndEnabled()) {
        ShowUi();
        return;
    }
    engine::Ref<UILevelComplete> self(this);
    engine::Tween::Scale(panel->transform, 1, kOutroSeconds).SetUnscaled();
    engine::Tween::MoveY(panel->transform, _panelY, kOutroSeconds).SetUnscaled().OnComplete([self] {
        if (UILevelComplete* screen = self.Get())
            screen->ShowUi();
    });
}

void UILevelComplete::ShowUi() {
    SetActive(_uiParent, true);
}

void UILevelComplete::LevelCompleted(int damage, int stars) {
    gameObject->SetActive(true);  // the enabling steps run here when it was closed
    const int clamped = std::clamp(damage, 0, 100);
    if (clamped != damage)
        Debug::LogErrorFormat(
            "UILevelComplete on '{0}': damage {1} is outside 0..100; {2} is shown and counted.",
            gameObject->Path(), damage, clamped);
    // Neither display waits for the intro. The reward count ends after 1 + 1.5 = 2.5 s and the
    // damage bar after 1.5 + 1.5 = 3 s, so the choice can open while the bar is still filling.
    StartDamageDisplay(clamped);
    StartRewardDisplay(clamped);
    ShowStars(stars);
}

void UILevelComplete::StartDamageDisplay(int damage) {
    // No percentage equals -1, so the first tween value is written even when it is 0.
    _shownDamage = -1;
    engine::Tween::Float(this, 0, static_cast<float>(damage), kDamageSeconds,
                         [this](float value) {
                             if (_damageFillBar)
                                 _damageFillBar->SetFillAmount(std::clamp(value / 100, 0.0f, 1.0f));
                             // Truncated, so 37.9 still reads 37%; the text is rebuilt only when
                             // the whole number changes, while the bar follows the fraction.
                             const int whole = static_cast<int>(value);
                             if (whole != _shownDamage && _damagePercentageText) {
                                 _shownDamage = whole;
                                 _damagePercentageText->text = std::to_string(whole) + "%";
                             }
                         })
        .SetDelay(kDamageDelay)
        .SetUnscaled();
}

void UILevelComplete::StartRewardDisplay(int damage) {
    _generatedCash = _defaultReward;
    ShowReward(_generatedCash);
    if (engine::Text* cost = _damageCostText.Get()) {
        if (damage != 0) {
            cost->color = kCostRed;
            cost->text = "-" + engine::FormatGrouped(DamageCost(damage, _defaultReward));
        } else {
            cost->color = kBonusGreen;
            cost->text = "+" + engine::FormatGrouped(kUndamagedBonus);
        }
    }
    // Holds the final amount from here on, before the count-up has run, so the multiplier label is
    // already based on it while the counter is still moving from the base.
    _generatedCash = RewardAfterDamage(damage, _defaultReward);
    engine::Tween::Float(this, static_cast<float>(_defaultReward),
                         static_cast<float>(_generatedCash), kCountSeconds,
                         [this](float value) { ShowReward(static_cast<int>(std::lround(value))); })
        .SetDelay(kCountDelay)
        .SetUnscaled()
        .OnComplete([this] {
            // Writes the exact integer at the end, whatever the last float step rounded to, and
            // only then lets OnNext accept a press.
            ShowReward(_generatedCash);
            _readyToContinue = true;
            if (_phase == Phase::Counting)
                _phase = Phase::Choosing;
        });
}

// Hides all the stars first so that none remain from an earlier opening. The count is clamped to
// the list: 5 stars with 3 images show 3, and a negative count shows none.
void UILevelComplete::ShowStars(int stars) {
    for (const engine::Ref<engine::GameObject>& star : _stars)
        SetActive(star, false);
    const int shown = std::clamp(stars, 0, static_cast<int>(_stars.size()));
    for (int i = 0; i < shown; ++i)
        SetActive(_stars[static_cast<size_t>(i)], true);
}

// Without a needle the multiplier keeps its last value, which is 3 at first.
void UILevelComplete::Update() {
    if (PingPongMovement* needle = _meterMovement.Get())
        _cashMultiplier = needle->GetMeterValue();
    ShowMultiplierLabel();
}

void UILevelComplete::ShowMultiplierLabel() {
    const int label = MultipliedLabel(_cashMultiplier, _generatedCash);
    if (label == _shownLabel || !_btnTxt3X)
        return;
    _shownLabel = label;
    // A short number fits the string's own buffer: no allocation.
    _btnTxt3X->text = engine::FormatGrouped(label);
}

void UILevelComplete::ShowReward(int value) {
    if (value == _shownReward || !_currentRewardText)
        return;
    _shownReward = value;
    _currentRewardText->text = engine::FormatGrouped(value);
}

// The plain claim is still accepted while an advert is pending: CloseChoice then moves the phase
// on, and the advert's later outcome is ignored. A second multiplier press in that time starts a
// newer request that replaces the first.
void UILevelComplete::OnNext(bool onMultiply) {
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::SoftImpact);
    // Once a choice is committed, or before the count-up ends, presses do nothing more.
    if (!_readyToContinue || _phase == Phase::RewardGranted || _phase == Phase::Granting)
        return;
    if (!onMultiply) {
        CloseChoice();
        _finalReward = _generatedCash;
        StartCashGrant();
        return;
    }
    RequestMultiplier();
}

void UILevelComplete::RequestMultiplier() {
    using Game::Scripts::Ads::AdsController;
    AdsController* ads = AdsController::Instance().Get();
    if (ads == nullptr) {
        Debug::LogWarning(engine::Format(
            "UILevelComplete on '{0}': no AdsController in this run, so the multiplied reward "
            "cannot be offered; the plain reward is still there.",
            gameObject->Path()));
        return;
    }
    // Phase and number are set before the call, so an outcome delivered from inside ShowRewarded
    // is matched too. If request 5 is followed by request 6, an outcome carrying 5 no longer fits
    // and is dropped.
    _phase = Phase::WaitingForAdvert;
    const unsigned request = ++_request;
    engine::Ref<UILevelComplete> self(this);
    try {
        ads->ShowRewarded(
            kPlacement,
            [self, request] {
                if (UILevelComplete* screen = self.Get())
                    screen->OnAdvertEnded(request, true);
            },
            [self, request] {
                if (UILevelComplete* screen = self.Get())
                    screen->OnAdvertEnded(request, false);
            },
            [self, request] {
                if (UILevelComplete* screen = self.Get())
                    screen->OnAdvertEnded(request, false);
            });
    } catch (const std::exception& error) {
        // The adverts SDK failing must not take the screen with it; the choice stays open.
        Debug::LogWarning(std::string("UILevelComplete: the rewarded advert request failed: ") +
                          error.what());
        OfferChoiceAgain();
    }
}

void UILevelComplete::OnAdvertEnded(unsigned request, bool rewarded) {
    // Only the latest request of this opening, and only while its choice is open: a claim
    // taken meanwhile, or a newer request, owns the outcome.
    if (request != _request || _phase != Phase::WaitingForAdvert)
        return;
    if (!rewarded) {
        OfferChoiceAgain();
        return;
    }
    // Set before the delay so that neither another press nor a second outcome gets through during
    // that half second. The tween below has an empty setter and serves purely as a real-time
    // timer.
    _phase = Phase::RewardGranted;
    engine::Tween::Float(this, 0, 1, kRewardDelay, [](float) {}).SetUnscaled().OnComplete([this] {
        GrantMultiplied();
    });
}

void UILevelComplete::GrantMultiplied() {
    CloseChoice();
    // The needle's value now, half a second after the reward, as the player sees it land.
    if (PingPongMovement* needle = _meterMovement.Get())
        _cashMultiplier = needle->GetMeterValue();
    _finalReward = MultipliedCredit(_cashMultiplier, _generatedCash);
    StartCashGrant();
}

// The point of commitment for both paths: after it OnNext does nothing until the next opening. It
// also stops the needle, which is why GrantMultiplied calls it before reading the value.
void UILevelComplete::CloseChoice() {
    _phase = Phase::Granting;
    _readyToContinue = false;
    SetInteractable(_buttonMultiplier, false);
    SetInteractable(_rejectButton, false);
    SetGroupAlpha(_multiplierGroup, kDimmedAlpha);
    if (PingPongMovement* needle = _meterMovement.Get())
        needle->SetEnabled(false);
}

// Leaves _readyToContinue alone, since it has been true from the end of the count and only
// CloseChoice clears it before the next opening.
void UILevelComplete::OfferChoiceAgain() {
    _phase = Phase::Choosing;
    SetInteractable(_buttonMultiplier, true);
    SetInteractable(_rejectButton, true);
    SetGroupAlpha(_multiplierGroup, 1);
    if (PingPongMovement* needle = _meterMovement.Get())
        needle->SetEnabled(true);
}

// Expects _finalReward to be set and the choice to be closed. Without the animation the cash is
// credited here and the follow-up runs at once; otherwise the amount and the follow-up are both
// handed to CollectAnim, and this method does not touch the balance itself.
void UILevelComplete::StartCashGrant() {
    engine::Ref<UILevelComplete> self(this);
    auto credited = [self] {
        if (UILevelComplete* screen = self.Get())
            screen->OnCashCredited();
    };
    CollectAnim* anim = CollectAnim::instance.Get();
    if (anim == nullptr) {
        Debug::LogErrorFormat(
            "UILevelComplete on '{0}': no CollectAnim in this run; the reward of {1} is credited "
            "without its animation. Put ui/collect_anim in the menu canvas.",
            gameObject->Path(), _finalReward);
        GameDataManager::UpdateCash(_finalReward);
        credited();
        return;
    }
    // The icons start at the reward counter, or at the screen's own position when there is no
    // counter.
    const glm::vec3 start =
        _currentRewardText ? _currentRewardText->transform->Position() : transform->Position();
    anim->ShowAnim(start, _finalReward, kFlyingIcons, credited);
}

// The return to the menu is handed to the panel as a callback, so that a new-truck announcement
// can come first; without a panel it runs immediately.
void UILevelComplete::OnCashCredited() {
    auto claimed = [] {
        if (UiManager* menu = UiManager::Instance.Get())
            menu->GotoMainAfterLevelCompleteScreen();
    };
    if (NewItemUnlocked* panel = _newItemUnlocked.Get())
        panel->ShowUnlockItemPanel(claimed);
    else
        claimed();
}

}  // namespace game
