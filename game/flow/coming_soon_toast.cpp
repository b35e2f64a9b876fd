// The menu's coming-soon note.
#include "game/flow/coming_soon_toast.h"

#include <cmath>

#include "engine/core/type_of.h"

namespace game {

// Puts up a short note and takes it down again after a wait in real time. Show fills in the text,
// turns the panel on and starts HideLater, whose handle in _hide lets the next Show cancel a wait
// still running. Missing links are skipped here and reported by ValidateLinks.
void ComingSoonToast::Show(const std::string& what) {
    _shown = what + " COMING SOON";
    if (engine::Text* text = label.Get())
        text->text = _shown;
    if (engine::GameObject* shown = panel.Get())
        shown->SetActive(true);
    // Without this, a second tap 1.0 s into a 1.5 s note would still lose it at 1.5 s instead of
    // 2.5 s.
    if (_hide)
        StopCoroutine(_hide);
    _hide = StartCoroutine(HideLater());
}

bool ComingSoonToast::IsShown() const {
    const engine::GameObject* shown = panel.Get();
    return shown != nullptr && shown->ActiveInHierarchy();
}

engine::Routine ComingSoonToast::HideLater() {
    co_await engine::RealSeconds{seconds};
    // The wait is over, so the next Show finds no routine to stop.
    _hide = {};
    if (engine::GameObject* shown = panel.Get())
        shown->SetActive(false);
}

void ComingSoonToast::Reflect(engine::Reflector<ComingSoonToast>& r) {
    r.Field("panel", &ComingSoonToast::panel)
        .Field("label", &ComingSoonToast::label)
        .Field("seconds", &ComingSoonToast::seconds)
        .Check(&ComingSoonToast::Validate)
        .CheckLinks(&ComingSoonToast::ValidateLinks);
}

void ComingSoonToast::Validate(const ComingSoonToast& toast, engine::FieldProblems& problems) {
    // NaN compares false with zero, so the finite test is what catches it.
    if (!std::isfinite(toast.seconds) || toast.seconds <= 0)
        problems.Add("seconds", "the note needs a time on screen above zero seconds");
}

void ComingSoonToast::ValidateLinks(const ComingSoonToast& toast, engine::FieldProblems& problems) {
    if (!toast.panel)
        problems.Add("panel", "set the object shown while the note is up");
    if (!toast.label)
        problems.Add("label", "set the text that says what is coming");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::ComingSoonToast)
