// Rope: one securing rope end on the truck, dragged by the player onto a cargo anchor. The
// truck offers a side's free rope ends (their colliders take touches, their rings show) and
// counts the attached ones; at the drive start it binds every rope's far end to the cargo.
//
// A touch down on the rope end's collider switches its drag handle on; the release snaps it
// onto the nearest anchor of the cargo's current side when the ring is within maxDistance of
// that anchor's circle on screen and the anchor is free, else it springs back to where it
// started. Ring and circle are images on screen-space canvases, so the reach is measured in
// canvas units (screen pixels over the canvas scale): the same reach on any screen.
//
// An anchor is reserved the moment a rope end is released onto it, before the 0.2 s snap, and
// never freed again, so two rope ends can never end on one anchor. Each physics step costs no
// allocation: the anchors are gathered into storage kept from step to step.
#pragma once

#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/rope/verlet_rope.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/touch_drag.h"

namespace game {

class Hook;
class TruckScript;

class Rope : public engine::Behaviour,
             public engine::IPointerDownHandler,
             public engine::IPointerUpHandler {
  public:
    static constexpr float kSnapTime = 0.2f;     // s onto the anchor
    static constexpr float kReturnTime = 0.2f;   // s back to the start
    static constexpr float kShrinkTime = 0.2f;   // s of ring and circle shrinking away
    static constexpr float kTautLength = 10;     // m of rope from which the tint turns red
    static constexpr float kEffectLifetime = 2;  // s of the "RopeConnect" effect
    static constexpr glm::vec4 kInReach{0, 1, 0, 1};
    static constexpr glm::vec4 kInReachTaut{1, 0, 0, 1};
    static constexpr glm::vec4 kOutOfReach{1, 1, 1, 1};

    bool isAttached = false;
    engine::Ref<engine::TouchDrag> dragHandle;
    engine::Ref<engine::VerletRope> rope;
    glm::vec3 _startPos{0};
    bool isHit = false;
    engine::Ref<Hook> currentHook;
    float maxDistance = 5;  // canvas units between ring and circle
    engine::Ref<engine::Image> ringInCanvas;
    std::vector<engine::Ref<Hook>> allHooks;  // the current side's anchors, nearest first

    // Shows the ring exactly when VALUE is true and the rope end is not attached.
    void EnableCircle(bool value);

    // True between a release onto an anchor and the attachment 0.2 s later.
    bool IsSnapping() const { return _snapping; }
    // True while a finger holds the rope end.
    bool IsHeld() const { return _pointerId >= 0; }

    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    // The ring keeps up with the finger between physics steps.
    void LateUpdate() override;
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

    static void Reflect(engine::Reflector<Rope>& r);
    // Scene data: a rope end needs its rope, its drag handle and its ring.
    static void ValidateLinks(const Rope& end, engine::FieldProblems& problems);

  private:
    TruckScript* Truck();
    // Offered: the truck has switched the rope end's collider on for this side.
    bool IsOffered() const;
    void FindNearestHook();
    void CheckReach();
    void PlaceRing();
    void TintCircle(Hook* hook, glm::vec4 color);
    void ClearCircleTint();
    void Release();
    void SnapOnto(Hook& hook);
    void Attach();
    void SpringBack();

    engine::Ref<TruckScript> _truck;
    engine::Ref<engine::Canvas> _ringCanvas;
    engine::Ref<Hook> _tinted;      // the circle this end last tinted while dragged
    engine::Ref<Hook> _snapTarget;  // the anchor reserved at the release
    std::vector<std::pair<float, Hook*>> _byDistance;
    int _pointerId = -1;
    bool _snapping = false;
};

}  // namespace game
