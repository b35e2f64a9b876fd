// The cockpit's Pick and Drop buttons: the press, its animation and the ready colour.
#include "game/crane/pick_drop_button.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/crane/crane_script.h"
#include "game/crane/level_pieces.h"

namespace game {

// A touch enters at OnPointerDown, which plays the press and passes the command to the level's
// crane without testing isReady or the colour. The animation is a pair of relative moves sharing
// the _tween handle. The colour is separate: SetButtonMaterial swaps the renderer's shared
// material, and IsGreen reads the answer back from the renderer instead of keeping a flag.
CQ_REGISTER_COMPONENT(PickDropButton)

void PickDropButton::Awake() {
    _renderer = gameObject->GetComponent<engine::MeshRenderer>();
}

engine::MeshRenderer* PickDropButton::Renderer() {
    // Lets SetButtonMaterial work when it is called before Awake has filled the reference.
    if (!_renderer)
        _renderer = gameObject->GetComponent<engine::MeshRenderer>();
    return _renderer.Get();
}

void PickDropButton::OnPointerDown(const engine::PointerEventData&) {
    PlayPress();
    Debug::Log(isPick ? "Pick" : "Drop");
    // The crane decides what a press does (nothing before it has found a target).
    if (CraneScript* crane = LevelCrane(GetEngine()))
        crane->PickDropObject();
}

void PickDropButton::PlayPress() {
    // Only the animation is skipped here; OnPointerDown still sends its command. The moves are
    // relative, so a second one started midway would measure from a half-pressed height.
    if (_tween.IsAlive())
        return;
    _tween = engine::Tween::LocalMoveY(transform, -kPressDepth, kPressSeconds)
                 .SetRelative()
                 .SetEase(engine::Ease::OutQuad)
                 .OnComplete([this] {
                     // The way up adds the 0.015 the way down took off, ending at the starting
                     // height after half a second in all. It is kept in the same handle, so the
                     // button counts as busy until it is back up.
                     _tween = engine::Tween::LocalMoveY(transform, kPressDepth, kPressSeconds)
                                  .SetRelative()
                                  .SetEase(engine::Ease::OutQuad)
                                  .OnComplete([this] { _tween = {}; });
                 });
}

void PickDropButton::SetButtonMaterial(bool isGreen) {
    engine::MeshRenderer* renderer = Renderer();
    const engine::MaterialRef& wanted = isGreen ? greenMat : redMat;
    // A missing material leaves the present one in place. The shared material is set because
    // IsGreen compares its pointer with greenMat's.
    if (renderer != nullptr && wanted.material != nullptr)
        renderer->SetSharedMaterial(wanted.material);
}

bool PickDropButton::IsGreen() const {
    // Being const, this reads the cached reference without a lookup, so it answers false until
    // Awake or Renderer has filled it.
    const engine::MeshRenderer* renderer = _renderer.Get();
    return renderer != nullptr && greenMat.material != nullptr &&
           renderer->SharedMaterial() == greenMat.material.get();
}

void PickDropButton::Reflect(engine::Reflector<PickDropButton>& r) {
    r.Field("isReady", &PickDropButton::isReady)
        .Field("isPick", &PickDropButton::isPick)
        .Field("greenMat", &PickDropButton::greenMat)
        .Field("redMat", &PickDropButton::redMat)
        .Method("SetButtonMaterial", &PickDropButton::SetButtonMaterial)
        .Check(&PickDropButton::Validate)
        .CheckLinks(&PickDropButton::ValidateLinks);
}

void PickDropButton::Validate(const PickDropButton& button, engine::FieldProblems& problems) {
    if (button.greenMat.IsEmpty())
        problems.Add("greenMat", "missing; give the material the button shows when ready");
    if (button.redMat.IsEmpty())
        problems.Add("redMat", "missing; give the material the button shows while not ready");
}

void PickDropButton::ValidateLinks(const PickDropButton& button, engine::FieldProblems& problems) {
    if (button.gameObject->GetComponent<engine::MeshRenderer>() == nullptr)
        problems.Add("MeshRenderer", "the button's object needs a MeshRenderer to show its colour");
    if (button.gameObject->GetComponent<engine::Collider>() == nullptr)
        problems.Add("Collider", "the button's object needs a collider, or touches never reach it");
}

}  // namespace game
