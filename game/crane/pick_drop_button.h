// PickDropButton: the Pick or the Drop button in the crane's cockpit, a 3D button with a
// collider. A touch that lands on it (through the world picker, so one touch is one press and
// only the button under the finger takes it) gives the crane its pick or drop command and
// plays the press: down and back up. Green when the crane is ready, red otherwise.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "engine/render/material_ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/pointer_events.h"

namespace game {

class PickDropButton : public engine::Behaviour, public engine::IPointerDownHandler {
  public:
    static constexpr float kPressDepth = 0.015f;   // m the button goes down
    static constexpr float kPressSeconds = 0.25f;  // each way

    bool isReady = false;
    bool isPick = true;
    engine::MaterialRef greenMat;
    engine::MaterialRef redMat;
    engine::TweenHandle _tween;

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& event) override;

    void SetButtonMaterial(bool isGreen);
    bool IsGreen() const;
    // The press animation; a press during it plays no second one.
    void PlayPress();

    static void Reflect(engine::Reflector<PickDropButton>& r);
    static void Validate(const PickDropButton& button, engine::FieldProblems& problems);
    static void ValidateLinks(const PickDropButton& button, engine::FieldProblems& problems);

  private:
    engine::MeshRenderer* Renderer();
    engine::Ref<engine::MeshRenderer> _renderer;
};

}  // namespace game
