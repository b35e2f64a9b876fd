// Toggle: a switch flipped by a tap; its graphic (the check mark) shows while on.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    Ref<Graphic> graphic;  // shown while on
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnPointerClick(const PointerEventData& event) override;

    static void Reflect(Reflector<Toggle>& r) {
        r.Inherit<Selectable>()
            .Field("isOn", &Toggle::_isOn)
            .Field("graphic", &Toggle::graphic)
            .Field("onValueChanged", &Toggle::onValueChanged)
            .Method("SetIsOn", &Toggle::SetIsOn);
    }

  private:
    void ShowGraphic();
    bool _isOn = true;
};

}  // namespace engine
