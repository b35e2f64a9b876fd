// UILevelComplete: the level-complete screen of the main menu. It shows the damage the cargo
// took, the stars and the cash reward; it plays the next-truck panel's intro, counts the
// reward up, then lets the player take the plain reward ("CLAIM") or watch a rewarded
// advert for the reward times the value under the swinging needle. The chosen amount flies
// into the cash counter through CollectAnim, the next-truck panel may announce a new truck,
// and the menu takes the player back.
//
// The reward is credited once per opening whatever is tapped: the first committed choice
// closes the choice (a second claim, the other button, or a late advert outcome does
// nothing), and an advert closed early or failed offers the choice again.
//
// Per frame it reads the needle and rewrites the multiplier label only when its number
// changes: no allocation in steady state. Its tweens and delays run on real time, as the
// cash animation does, so a time scale of 0 never strands a grant halfway.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class NewItemUnlocked;
class PingPongMovement;

class UILevelComplete : public engine::Behaviour {
  public:
    static constexpr int kUndamagedBonus = 50;
    static constexpr int kFlyingIcons = 10;
    static constexpr float kDamageDelay = 1.5f, kDamageSeconds = 1.5f;
    static constexpr float kCountDelay = 1, kCountSeconds = 1.5f;
    static constexpr float kRewardDelay = 0.5f;  // s from the advert's reward to the grant
    static constexpr float kIntroDrop = 400;     // the panel starts this far below its place
    static constexpr float kIntroScale = 1.5f, kIntroSeconds = 0.25f, kOutroSeconds = 1.5f;
    static constexpr float kDimmedAlpha = 0.5f;
    static constexpr const char* kPlacement = "RV_CashMultiplier";

    // Where the screen is in one opening.
    enum class Phase { Counting, Choosing, WaitingForAdvert, RewardGranted, Granting };

    engine::Ref<engine::GameObject> _uiParent;
    std::vector<engine::Ref<engine::GameObject>> _stars;
    engine::Ref<engine::Image> _damageFillBar;
    engine::Ref<engine::Text> _damagePercentageText;
    engine::Ref<engine::Text> _damageCostText;
    engine::Ref<engine::Button> _buttonMultiplier;
    engine::Ref<engine::Button> _rejectButton;
    engine::Ref<engine::CanvasGroup> _multiplierGroup;
    engine::Ref<engine::Text> _btnTxt3X;
    engine::Ref<engine::Text> _currentRewardText;
    engine::Ref<PingPongMovement> _meterMovement;
    engine::Ref<NewItemUnlocked> _newItemUnlocked;
    int _defaultReward = 200;
    int _generatedCash = 100;
    float _cashMultiplier = 3;
    int _finalReward = 0;
    bool _readyToContinue = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetCashReward(int cash);
    // Opens the screen for a level finished with DAMAGE percent (0..100, whole) and STARS.
    void LevelCompleted(int damage, int stars);
    void ShowUi();
    // The buttons' action: the multiplier button passes true, "CLAIM" false.
    void OnNext(bool onMultiply);

    Phase CurrentPhase() const { return _phase; }

    // The reward rules: DAMAGE percent off BASE (truncated), or the undamaged bonus at 0.
    static int DamageCost(int damage, int base);
    static int RewardAfterDamage(int damage, int base);
    // The multiplier label shows the product rounded; the grant credits it truncated.
    static int MultipliedLabel(float multiplier, int reward);
    static int MultipliedCredit(float multiplier, int reward);

    static void Reflect(engine::Reflector<UILevelComplete>& r);

  private:
    void PlayIntro();
    void FinishIntro();
    void StartDamageDisplay(int damage);
    void StartRewardDisplay(int damage);
    void ShowStars(int stars);
    void RequestMultiplier();
    void OnAdvertEnded(unsigned request, bool rewarded);
    void GrantMultiplied();
    void CloseChoice();
    void OfferChoiceAgain();
    void StartCashGrant();
    void OnCashCredited();
    void ShowReward(int value);
    void ShowMultiplierLabel();

    Phase _phase = Phase::Counting;
    unsigned _request = 0;  // the advert request an outcome belongs to
    float _panelY = 0;      // the next-truck panel's world height when the screen opened
    int _shownLabel = -1;   // the multiplier label's number now
    int _shownReward = -1;  // the reward counter's number now
    int _shownDamage = -1;  // the damage percentage's number now
};

}  // namespace game
