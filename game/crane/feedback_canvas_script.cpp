// World-anchored feedback texts: clone, place at the main camera's screen point, show,
// destroy after a second.
#include "game/crane/feedback_canvas_script.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/data/game_run.h"

namespace game {
namespace {

// Shows short-lived texts cloned from two templates. Both public makers go through Spawn, which
// clones the template under this object, places it at the projected world point, activates it and
// schedules its destruction; the cash maker then writes the amount. The shared instance is set in
// Awake and cleared by OnDestroy or by the reset hook, and this constant exists so that the hook
// is registered during static initialisation.
const bool kResetHooked = GameRun::AddResetHook([] { FeedbackCanvasScript::instance = nullptr; });

engine::Text* TextOf(const engine::GameObject& object) {
    return object.GetComponentInChildren<engine::Text>(true);
}

}  // namespace

void FeedbackCanvasScript::Awake() {
    instance = this;
}

void FeedbackCanvasScript::OnDestroy() {
    // The test matters when two of these overlap: if a newer one has already taken over in Awake,
    // destroying the older must not clear the newer's entry.
    if (instance.Get() == this)
        instance = nullptr;
}

engine::GameObject* FeedbackCanvasScript::GenereteCashPlusText(glm::vec3 spawnPos,
                                                               int amountToAdd) {
    engine::GameObject* clone = Spawn(cashPlusText.Get(), "cashPlusText", spawnPos);
    if (clone == nullptr)
        return nullptr;
    // An amount of 250 reads "+250". A clone without a Text is still returned, with its content as
    // in the template.
    if (engine::Text* text = TextOf(*clone))
        text->text = "+" + std::to_string(amountToAdd);
    return clone;
}

engine::GameObject* FeedbackCanvasScript::GenereteNearMiss(glm::vec3 spawnPos) {
    return Spawn(nearMissText.Get(), "nearMissText", spawnPos);
}

// Returns null when the template, the camera or the clone is missing. A returned object is already
// scheduled for destruction, so callers must not keep the raw pointer beyond kTextLifetime.
engine::GameObject* FeedbackCanvasScript::Spawn(engine::GameObject* original, const char* field,
                                                glm::vec3 at) {
    if (original == nullptr) {
        Debug::LogError("FeedbackCanvasScript on '" + gameObject->Path() + "': " + field +
                        " names no template object; nothing is shown");
        return nullptr;
    }
    engine::Engine& engine = GetEngine();
    engine::ScreenProjection* camera = engine::UiSystem::Of(engine).Projection();
    if (camera == nullptr) {
        Debug::LogError("FeedbackCanvasScript on '" + gameObject->Path() +
                        "': no main camera to place the text by; nothing is shown");
        return nullptr;
    }
    engine::GameObject* clone = engine.Instantiate(*original, transform);
    if (clone == nullptr)
        return nullptr;
    // The point is projected once, so the text keeps its screen position if the camera moves
    // afterwards. The depth is dropped and z set to 0.
    const glm::vec3 screen = camera->WorldToScreenPoint(at);
    clone->transform->SetPosition({screen.x, screen.y, 0});
    // Activated only after it is placed, so a template kept inactive never appears at its own
    // position first.
    clone->SetActive(true);
    engine.Destroy(clone, kTextLifetime);
    return clone;
}

void FeedbackCanvasScript::Reflect(engine::Reflector<FeedbackCanvasScript>& r) {
    r.Field("nearMissText", &FeedbackCanvasScript::nearMissText)
        .Field("cashPlusText", &FeedbackCanvasScript::cashPlusText)
        .CheckLinks(&FeedbackCanvasScript::ValidateLinks);
}

void FeedbackCanvasScript::ValidateLinks(const FeedbackCanvasScript& script,
                                         engine::FieldProblems& problems) {
    if (!script.nearMissText)
        problems.Add("nearMissText", "names no object; point it at the near-miss text template");
    // The cash template needs a Text because the amount is written into it; the near-miss template
    // is shown as it is, so its presence is enough.
    const engine::GameObject* cash = script.cashPlusText.Get();
    if (cash == nullptr)
        problems.Add("cashPlusText", "names no object; point it at the cash text template");
    else if (TextOf(*cash) == nullptr)
        problems.Add("cashPlusText", "the template '" + cash->Name() +
                                         "' has no Text to write the amount in; give it (or a "
                                         "child) a Text component");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::FeedbackCanvasScript)
