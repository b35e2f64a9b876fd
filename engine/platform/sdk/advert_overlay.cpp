// The desktop advert card, built from engine UI once and reused.
#include "engine/platform/sdk/advert_overlay.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::sdk {

namespace {
// Keeps one advert card in the engine's UI and switches it on and off instead of making it anew
// for each advert. Open builds the objects if the root is absent, stores the close callback, fills
// in the title and unit id and activates the root; Hide drops the callback and deactivates it. The
// countdown and close label are left to the caller, which must set them after Open, or the texts
// of the previous advert stay up.
constexpr glm::vec4 kInk{0.12f, 0.13f, 0.16f, 1};

RectTransform* Rect(GameObject* object, glm::vec2 position, glm::vec2 size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

Text* Label(Engine& engine, Transform* parent, const char* name, glm::vec2 position, glm::vec2 size,
            float fontSize) {
    GameObject* object = engine.CreateGameObject(name, parent);
    Rect(object, position, size);
    auto* text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAlignment::MiddleCenter;
    text->color = kInk;
    return text;
}
}  // namespace

void AdvertOverlay::Build(Engine& engine) {
    GameObject* root = engine.CreateGameObject("AdvertOverlay");
    // Switched off before the rest is added, so the half-built card does not show; Open activates
    // it once its texts are set.
    root->SetActive(false);
    engine.DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortOrder = kSortOrder;

    GameObject* backdrop = engine.CreateGameObject("Backdrop", root->transform);
    // With the anchors at opposite corners of the parent, a size delta of zero means exactly the
    // parent's size, whatever the screen measures.
    RectTransform* full = Rect(backdrop, {0, 0}, {0, 0});
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    backdrop->AddComponent<Image>()->color = {0.02f, 0.03f, 0.05f, 0.9f};  // takes the pointers

    GameObject* card = engine.CreateGameObject("Card", root->transform);
    Rect(card, {0, 0}, {860, 760});
    card->AddComponent<Image>()->color = {0.97f, 0.97f, 0.95f, 1};
    _title = Label(engine, card->transform, "Title", {0, 260}, {800, 110}, 64);
    _unit = Label(engine, card->transform, "Unit", {0, 150}, {800, 70}, 34);
    _countdown = Label(engine, card->transform, "Countdown", {0, 10}, {800, 120}, 52);

    GameObject* close = engine.CreateGameObject("Close", card->transform);
    Rect(close, {0, -250}, {520, 140});
    close->AddComponent<Image>()->color = {0.96f, 0.62f, 0.13f, 1};
    // The listener is added once and looks up _onClose at click time, so the same button serves
    // every later advert. It captures this, so the overlay must stay at its address while the
    // button can be clicked.
    close->AddComponent<Button>()->onClick.AddListener([this] {
        // The copy keeps the callable alive while it runs: if it leads to Hide, the member is
        // emptied in the middle of the call.
        std::function<void()> onClose = _onClose;  // closing clears _onClose
        if (onClose)
            onClose();
    });
    _closeLabel = Label(engine, close->transform, "Label", {0, 0}, {500, 130}, 48);
    _root = root;
}

void AdvertOverlay::Open(Engine& engine, const AdInfo& advert, std::function<void()> onClose) {
    // The root is looked up through its reference each time, so a card whose root is gone is built
    // again.
    if (_root.Get() == nullptr)
        Build(engine);
    _onClose = std::move(onClose);
    _title->text =
        advert.adFormat == AdFormat::Rewarded ? "Rewarded advert" : "Interstitial advert";
    _unit->text = advert.adUnitIdentifier;
    _root->SetActive(true);
}

void AdvertOverlay::Hide() {
    _onClose = nullptr;
    if (GameObject* root = _root.Get())
        root->SetActive(false);
}

bool AdvertOverlay::IsOpen() const {
    // The root's own active flag is the only open state, so there is no separate flag to keep in
    // step with it.
    const GameObject* root = _root.Get();
    return root != nullptr && root->ActiveSelf();
}

void AdvertOverlay::SetCountdown(const std::string& text) {
    if (Text* countdown = _countdown.Get())
        countdown->text = text;
}

void AdvertOverlay::SetCloseLabel(const std::string& text) {
    if (Text* label = _closeLabel.Get())
        label->text = text;
}

}  // namespace engine::sdk
