// AdvertOverlay: the desktop advert on screen. A canvas above every other (the highest sort
// order) in the scene that survives scene loads, with a dark backdrop over the whole screen
// that takes every pointer under it, and a card: what it is ("Interstitial advert" /
// "Rewarded advert"), the ad unit id, a countdown line and a close button.
//
//   AdvertOverlay/Backdrop
//   AdvertOverlay/Card/{Title, Unit, Countdown, Close/Label}
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/platform/sdk/adverts.h"

namespace engine {
class Engine;
class GameObject;
class Text;
}  // namespace engine

namespace engine::sdk {

class AdvertOverlay {
  public:
    static constexpr int kSortOrder = 32767;

    // Shows the card for ADVERT (built the first time); ONCLOSE runs on a click of Close.
    void Open(Engine& engine, const AdInfo& advert, std::function<void()> onClose);
    void Hide();
    bool IsOpen() const;

    void SetCountdown(const std::string& text);
    void SetCloseLabel(const std::string& text);

  private:
    void Build(Engine& engine);

    Ref<GameObject> _root;
    Ref<Text> _title, _unit, _countdown, _closeLabel;
    std::function<void()> _onClose;
};

}  // namespace engine::sdk
