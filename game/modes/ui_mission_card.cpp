// A mission card's set-up, its states and its tap.
#include "game/modes/ui_mission_card.h"

#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/ui_manager.h"
#include "game/modes/mode_texts.h"
#include "game/modes/ui_mode_selection.h"

namespace game {

namespace {

// The first object named NAME below ROOT (depth first), inactive ones included.
engine::GameObject* FindDescendant(engine::Transform& root, std::string_view name) {
    // A child is compared before its own subtree is searched, and that whole subtree before the
    // next sibling. With duplicate names the match under the earlier sibling wins, even if a later
    // sibling matches at a shallower level.
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject->Name() == name)
            return child->gameObject;
        if (engine::GameObject* found = FindDescendant(*child, name))
            return found;
    }
    return nullptr;
}

}  // namespace

// A button already linked in playButton wins; the component lookup runs only while the link is
// empty. A failed lookup is not remembered, so the next call tries again, and callers have to
// handle null.
engine::Button* UIMissionCard::OwnButton() {
    if (playButton.Get() == nullptr)
        playButton = gameObject->GetComponent<engine::Button>();
    return playButton.Get();
}

// The tap listener captures this card's raw pointer, so it has to leave the button before the card
// is gone. It is removed from _tapButton, the button that received it, since playButton is public
// and may have been relinked since.
void UIMissionCard::OnDestroy() {
    if (engine::Button* button = _tapButton.Get(); button != nullptr && _tapListener != 0)
        button->onClick.RemoveListener(_tapListener);
    _tapListener = 0;
}

// Slots count from 0 and names from 1: slot 0 looks for "fill1", slot 2 for "fill3". A missing
// holder or child leaves its slot null, which UpdateInfo skips.
void UIMissionCard::FindStarFills() {
    engine::GameObject* holder = stars.Get();
    for (int i = 0; i < kStarCount; ++i) {
        _starFills[i] = holder != nullptr
                            ? FindDescendant(*holder->transform, "fill" + std::to_string(i + 1))
                            : nullptr;
    }
}

// Can run again on the same card: a non-zero _tapListener keeps a second call from adding a second
// handler, which would start the mission twice per tap. A missing button is only logged; the
// texts, icons and stars are still filled.
void UIMissionCard::Init(int no, const Mission& mission) {
    engine::Button* button = OwnButton();
    if (button == nullptr) {
        Debug::LogError("UIMissionCard on '" + gameObject->Path() +
                        "' has no Button on its object; add one so the card can be tapped");
    } else if (_tapListener == 0) {
        _tapButton = button;
        _tapListener = button->onClick.AddListener([this] { OnPlayButtonPressed(); });
    }
    // The card works on its own Mission object from here on, so the caller's need not outlive this
    // call.
    _mission = mission;
    if (engine::GameObject* highlight = selectLayer.Get())
        highlight->SetActive(false);
    // Set before UpdateInfo and the lock query below, which both look up progress by cardID.
    cardID = no;
    if (no == 0)
        _mission.SetMissionUnlock(0);  // the first mission is always open

    // Indexes start at 0 but the number shown starts at 1, so mission 0 is passed on as 1.
    if (engine::Text* number = missionNoText.Get())
        number->text = TwoDigits(no + 1);
    if (engine::Text* reward = rewardCashText.Get())
        reward->text = engine::FormatGrouped(_mission.cash);
    if (engine::Image* icon = buttonIcon.Get())
        icon->SetSprite(_mission.classicButtonSprite);
    if (engine::Image* icon = lockIcon.Get())
        icon->SetSprite(_mission.classicLockLayerSprite);

    // The order matters: UpdateInfo switches the slots that FindStarFills has just filled. The
    // lock state is read last, after mission 0 has been unlocked above, so the first card comes up
    // open.
    FindStarFills();
    UpdateInfo();
    ShowLockState(_mission.GetMissionUnlock(cardID));
}

// The two item groups are always switched to opposite states. The button's image stops drawing and
// stops catching touches together, so a locked card leaves no invisible touch area there.
void UIMissionCard::ShowLockState(bool unlocked) {
    if (engine::GameObject* items = unlockedItems.Get())
        items->SetActive(unlocked);
    if (engine::GameObject* items = lockedItems.Get())
        items->SetActive(!unlocked);
    if (engine::Button* button = OwnButton()) {
        if (auto* image = button->gameObject->GetComponent<engine::Image>()) {
            image->SetEnabled(unlocked);
            image->raycastTarget = unlocked;
        }
    }
}

// All fills go off first, so a repeated call with fewer stars leaves none of the old ones lit.
void UIMissionCard::UpdateInfo() {
    for (const engine::Ref<engine::GameObject>& fill : _starFills) {
        if (engine::GameObject* star = fill.Get())
            star->SetActive(false);
    }
    const bool played = _mission.GetMissionPlayedOnce(cardID);
    if (played) {
        // The cap keeps the loop inside _starFills: a stored 5 lights 3 fills, a stored 2 lights
        // the first two, and 0 or less lights none.
        const int shown = std::min(_mission.GetMissionStars(cardID), kStarCount);
        for (int i = 0; i < shown; ++i) {
            if (engine::GameObject* star = _starFills[i].Get())
                star->SetActive(true);
        }
    }
    // A mission played with 0 stars still shows the holder, with its fills off; an unplayed one
    // hides the holder altogether.
    if (engine::GameObject* holder = stars.Get())
        holder->SetActive(played);
}

// Touches this card's highlight only. Whoever moves the selection must call UnselectCard on the
// card that had it.
void UIMissionCard::SelectCard() {
    if (engine::GameObject* highlight = selectLayer.Get())
        highlight->SetActive(true);
}

void UIMissionCard::UnselectCard() {
    if (engine::GameObject* highlight = selectLayer.Get())
        highlight->SetActive(false);
}

// The unlock is written only when it is not yet stored, so calling this again just replays the
// reveal. The restart comes before ShowLockState, which is given true directly instead of querying
// the mission again.
void UIMissionCard::UnlockAnimation() {
    if (!_mission.GetMissionUnlock(cardID))
        _mission.SetMissionUnlock(cardID);
    SelectCard();
    engine::TweenAnimation::RestartOn(gameObject, kUnlockAnimationId);
    ShowLockState(true);
}

void UIMissionCard::OnPlayButtonPressed() {
    if (UIModeSelection::BlockClick)
        return;
    // The lock is judged by what is on screen: the icon counts only if it and all its parents are
    // active.
    if (engine::Image* lock = lockIcon.Get();
        lock != nullptr && lock->gameObject->ActiveInHierarchy())
        return;
    if (UiManager* menu = UiManager::Instance.Get())
        menu->StartClassicMission(cardID);
}

bool UIMissionCard::Unlocked() const {
    return _mission.GetMissionUnlock(cardID);
}

// There is no separate selected flag; the highlight's own active state is the record. It is read
// with ActiveSelf, so a selected card still reports true while a parent is hidden.
bool UIMissionCard::Selected() const {
    const engine::GameObject* highlight = selectLayer.Get();
    return highlight != nullptr && highlight->ActiveSelf();
}

// The tap listener, its button and the star slots are left out because Init sets them up at run
// time.
void UIMissionCard::Reflect(engine::Reflector<UIMissionCard>& r) {
    r.Field("cardID", &UIMissionCard::cardID)
        .Field("unlockedItems", &UIMissionCard::unlockedItems)
        .Field("lockedItems", &UIMissionCard::lockedItems)
        .Field("selectLayer", &UIMissionCard::selectLayer)
        .Field("stars", &UIMissionCard::stars)
        .Field("missionNoText", &UIMissionCard::missionNoText)
        .Field("rewardCashText", &UIMissionCard::rewardCashText)
        .Field("buttonIcon", &UIMissionCard::buttonIcon)
        .Field("lockIcon", &UIMissionCard::lockIcon)
        .Field("playButton", &UIMissionCard::playButton)
        .Field("_mission", &UIMissionCard::_mission)
        .Method("OnPlayButtonPressed", &UIMissionCard::OnPlayButtonPressed)
        .Method("UpdateInfo", &UIMissionCard::UpdateInfo)
        .Method("SelectCard", &UIMissionCard::SelectCard)
        .Method("UnselectCard", &UIMissionCard::UnselectCard)
        .Method("UnlockAnimation", &UIMissionCard::UnlockAnimation);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::UIMissionCard)
