// A mode card's set-up and its tap.
#include "game/modes/ui_mode_card.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/modes/mode_texts.h"
#include "game/presentation/sound_manager.h"

namespace game {

// Only the fixed handler is attached here. It reads _unlocked and _onPlayAction at the moment of
// the tap, which is why Init can come earlier, later or repeatedly without touching the button's
// listeners.
void UIModeCard::Start() {
    // The play handler joins the button's taps once; Init may run before or after this.
    engine::Button* button = OwnButton();
    if (button == nullptr) {
        Debug::LogError("UIModeCard on '" + gameObject->Path() +
                        "' has no Button on its object; add one so the card can be tapped");
        // _tapListener stays 0 on this path, so OnDestroy has nothing to remove.
        return;
    }
    _tapButton = button;
    _tapListener = button->onClick.AddListener([this] { OnPlayButtonPressed(); });
}

// The listener holds this card's raw pointer and must not outlast it. _tapButton remembers which
// button received it, even if playButton is linked to another one later.
void UIModeCard::OnDestroy() {
    if (engine::Button* button = _tapButton.Get(); button != nullptr && _tapListener != 0)
        button->onClick.RemoveListener(_tapListener);
    _tapListener = 0;
}

// Looks the component up only while playButton is empty, so a linked button is kept. The result
// can be null.
engine::Button* UIModeCard::OwnButton() {
    if (playButton.Get() == nullptr)
        playButton = gameObject->GetComponent<engine::Button>();
    return playButton.Get();
}

// Only the image on the button's object changes. The tap listener stays attached, so a card that
// goes live again needs no new registration.
void UIModeCard::SetButtonLive(bool live) {
    engine::Button* button = OwnButton();
    if (button == nullptr)
        return;
    if (auto* image = button->gameObject->GetComponent<engine::Image>()) {
        image->SetEnabled(live);
        image->raycastTarget = live;
    }
}

// Earlier actions are dropped first; otherwise a second Init would make one tap run both the old
// and the new one.
void UIModeCard::Init(int id, int completeLevels, int totalLevels, int unlockTargetLevel,
                      bool unlockConditionMeet, std::function<void(int)> playAction) {
    _onPlayAction.RemoveAllListeners();
    cardID = id;
    // An empty function is not added, because invoking an empty std::function throws. The card
    // then has no listener, and OnPlayButtonPressed checks for that.
    if (playAction)
        _onPlayAction.AddListener(std::move(playAction));
    // The caller decides the lock. The card does not compare completeLevels with
    // unlockTargetLevel, which serves only for the text and the stored field.
    _unlocked = unlockConditionMeet;

    SetButtonLive(_unlocked);
    if (engine::GameObject* lockLayer = lockedImage.Get())
        lockLayer->SetActive(!_unlocked);

    _completedLevel = completeLevels;
    _totalLevels = totalLevels;
    _unlockTargetLevel = unlockTargetLevel;
    // With 3 of 12 levels done the text reads "3/12" and the bar below fills to 0.25.
    if (engine::Text* info = _levelInfoText.Get())
        info->text = engine::Format("{0}/{1}", completeLevels, totalLevels);
    if (engine::Image* slider = _levelsInfoSlider.Get()) {
        // Real division; a mode with no levels shows an empty bar, not a division by zero.
        slider->SetFillAmount(totalLevels > 0 ? static_cast<float>(completeLevels) /
                                                    static_cast<float>(totalLevels)
                                              : 0.0f);
    }
    if (engine::Text* unlock = _unlockInfoText.Get())
        unlock->text = ModeUnlockText(unlockTargetLevel);
    // Clears the layer that the other Init may have switched on, so a card can change from coming
    // soon to playable.
    if (engine::GameObject* soon = comingSoonLayer.Get())
        soon->SetActive(false);
}

// Undoes what a playable set-up left behind: the action, the live button and the lock layer. The
// id, counts and texts keep their values. With SOON false both layers are off, and the card still
// has no action to run.
void UIModeCard::Init(bool soon) {
    comingSoon = soon;
    _unlocked = false;
    _onPlayAction.RemoveAllListeners();
    SetButtonLive(false);
    if (engine::GameObject* lockLayer = lockedImage.Get())
        lockLayer->SetActive(false);
    if (engine::GameObject* layer = comingSoonLayer.Get())
        layer->SetActive(soon);
}

// The sound comes before the check, so a call on a locked card is still heard. The action receives
// cardID, which lets one function serve several cards.
void UIModeCard::OnPlayButtonPressed() {
    SoundManager::ButtonClick();
    if (_unlocked && _onPlayAction.ListenerCount() > 0)
        _onPlayAction.Invoke(cardID);
}

// The tap listener and its button are not registered: they are run state that Start sets.
void UIModeCard::Reflect(engine::Reflector<UIModeCard>& r) {
    r.Field("comingSoon", &UIModeCard::comingSoon)
        .Field("_levelInfoText", &UIModeCard::_levelInfoText)
        .Field("_unlockInfoText", &UIModeCard::_unlockInfoText)
        .Field("_levelsInfoSlider", &UIModeCard::_levelsInfoSlider)
        .Field("lockedImage", &UIModeCard::lockedImage)
        .Field("comingSoonLayer", &UIModeCard::comingSoonLayer)
        .Field("cardID", &UIModeCard::cardID)
        .Field("playButton", &UIModeCard::playButton)
        .Field("_unlockTargetLevel", &UIModeCard::_unlockTargetLevel)
        .Field("_totalLevels", &UIModeCard::_totalLevels)
        .Field("_completedLevel", &UIModeCard::_completedLevel)
        .Field("_unlocked", &UIModeCard::_unlocked)
        .Field("_onPlayAction", &UIModeCard::_onPlayAction)
        .Method("OnPlayButtonPressed", &UIModeCard::OnPlayButtonPressed);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::UIModeCard)
