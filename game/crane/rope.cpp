// A securing rope end: the drag, the reach check against the cargo's anchors, the snap and
// the attachment, or the spring back.
#include "game/crane/rope.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/type_of.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/crane/hook.h"
#include "game/crane/level_pieces.h"
#include "game/crane/pickable_object.h"
#include "game/flow/game_controller.h"
#include "game/flow/gameplay_ui_manager.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/presentation/particle_manager.h"
#include "game/presentation/sound_manager.h"
#include "game/truck/truck_script.h"

namespace game {
namespace {

// Each anchor among the active objects from OBJECT down (the game object's own search hands
// back a new list; this walk keeps to the caller's storage).
template <class Visit>
void VisitActiveHooks(engine::GameObject& object, Visit&& visit) {
    // An inactive object ends the walk for its whole subtree, so an anchor below a switched-off
    // group is not visited even if it is active itself.
    if (!object.ActiveInHierarchy())
        return;
    if (Hook* hook = object.GetComponent<Hook>())
        visit(hook);
    for (const auto& child : object.Children())
        VisitActiveHooks(*child, visit);
}

}  // namespace

void Rope::EnableCircle(bool value) {
    engine::Image* ring = ringInCanvas.Get();
    if (ring == nullptr)
        return;
    // PlaceRing skips a ring that is inactive in the hierarchy, so the ring is switched before it
    // is placed.
    ring->gameObject->SetActive(value && !isAttached);
    PlaceRing();  // where it shows from its first frame
}

// The world position is taken once, as the place SpringBack returns to. The canvas is kept for its
// scale factor, which CheckReach divides by.
void Rope::Start() {
    _startPos = transform->Position();
    if (engine::Image* ring = ringInCanvas.Get())
        _ringCanvas = ring->GetComponentInParent<engine::Canvas>();
}

void Rope::OnDisable() {
    // A rope end switched off in a finger's hold lets go of it.
    _pointerId = -1;
    if (engine::TouchDrag* drag = dragHandle.Get(); drag != nullptr && !isAttached)
        drag->SetEnabled(false);
}

// Looked up on first use and again whenever the reference is empty, so a truck missing at one call
// is searched for at the next. Callers must handle null.
TruckScript* Rope::Truck() {
    if (!_truck)
        _truck = LevelTruck(GetEngine());
    return _truck.Get();
}

// The collider's switch is the whole state: an end without a collider is never offered, and Attach
// withdraws an end by switching the same collider off.
bool Rope::IsOffered() const {
    const engine::Collider* collider = gameObject->GetComponent<engine::Collider>();
    return collider != nullptr && collider->IsEnabled();
}

// An attached end only keeps its ring hidden. For a free end the order counts: CheckReach measures
// from the ring that PlaceRing has just moved to the anchor that FindNearestHook has just chosen.
void Rope::FixedUpdate() {
    engine::Image* ring = ringInCanvas.Get();
    if (isAttached) {
        if (ring != nullptr)
            ring->gameObject->SetActive(false);
        return;
    }
    // The tween moves the end now and its anchor is already reserved, so the ring follows but no
    // new anchor is looked for.
    if (_snapping) {
        PlaceRing();
        return;
    }
    if (TruckScript* truck = Truck(); truck != nullptr && truck->IsEnabled() && ring != nullptr)
        ring->gameObject->SetActive(false);  // driving: no rope end is offered any more
    FindNearestHook();
    PlaceRing();
    CheckReach();
}

void Rope::LateUpdate() {
    if (!isAttached && IsHeld())
        PlaceRing();
}

// Sorts the current side's anchors by distance and keeps the first as currentHook. Anchors already
// taken stay in the list, so the nearest may be occupied; CheckReach and Release test isEmpty for
// that reason.
void Rope::FindNearestHook() {
    TruckScript* truck = Truck();
    PickableObject* cargo = truck != nullptr ? truck->myPickableObject.Get() : nullptr;
    engine::GameObject* placer = cargo != nullptr ? cargo->currentRopePlacer.Get() : nullptr;
    if (placer == nullptr)
        return;  // no side chosen yet: the previous nearest anchor stays
    // The raw pointers collected here are used within this call only; what outlasts it goes into
    // allHooks and currentHook as references.
    _byDistance.clear();
    const glm::vec3 here = transform->Position();
    VisitActiveHooks(*placer, [&](Hook* hook) {
        // Squared distances sort like the distances themselves and need no root: anchors 3 m and 4
        // m away compare as 9 and 16.
        const glm::vec3 away = hook->transform->Position() - here;
        _byDistance.emplace_back(glm::dot(away, away), hook);
    });
    if (_byDistance.empty())
        return;  // no active anchor on this side: the previous nearest anchor stays
    std::sort(_byDistance.begin(), _byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    allHooks.clear();
    for (const auto& [distance, hook] : _byDistance)
        allHooks.emplace_back(hook);
    currentHook = _byDistance.front().second;
}

// The anchor was chosen by distance in the world, but its reach is judged between ring and circle.
// With a canvas scale of 2, a gap of 8 pixels is 4 units and within the default reach of 5; a gap
// of 10 pixels is exactly 5 and already outside.
void Rope::CheckReach() {
    Hook* hook = currentHook.Get();
    engine::Image* ring = ringInCanvas.Get();
    engine::Image* circle = hook != nullptr ? hook->circle.Get() : nullptr;
    if (ring == nullptr || circle == nullptr)
        return;
    const engine::Canvas* canvas = _ringCanvas.Get();
    // Without a canvas the scale is 1 and the reach counts in plain pixels.
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const float distance =
        glm::length(ring->transform->Position() - circle->transform->Position()) / scale;
    if (distance < maxDistance) {
        if (!hook->isEmpty)
            return;  // another rope end has this anchor: nothing changes
        isHit = true;
        engine::VerletRope* line = rope.Get();
        // Written as a negation so that a length of exactly 10 m counts as taut. Tautness changes
        // only the colour: a taut end can still be attached.
        const bool taut = line != nullptr && !(line->CurrentLength() < kTautLength);
        const glm::vec4 color = taut ? kInReachTaut : kInReach;
        ring->color = color;
        if (IsHeld())
            TintCircle(hook, color);
        return;
    }
    ring->color = kOutOfReach;
    ClearCircleTint();
    isHit = false;
}

void Rope::PlaceRing() {
    engine::Image* ring = ringInCanvas.Get();
    if (ring == nullptr || !ring->gameObject->ActiveInHierarchy())
        return;
    if (engine::Camera* camera = engine::Camera::Main(GetEngine())) {
        // Only x and y are used; the ring stays at z 0 whatever the depth of the rope end.
        const glm::vec3 screen = camera->WorldToScreenPoint(transform->Position());
        ring->transform->SetPosition({screen.x, screen.y, 0});
    }
}

// Only the circle a dragged end is over changes colour, and it turns white again once the
// end leaves it: the ends lying still never repaint the circle another end is over.
void Rope::TintCircle(Hook* hook, glm::vec4 color) {
    // _tinted remembers a single circle, so the old one must turn white before the new one is
    // recorded, or it would keep its colour.
    if (_tinted != hook)
        ClearCircleTint();
    if (engine::Image* circle = hook->circle.Get())
        circle->color = color;
    _tinted = hook;
}

void Rope::ClearCircleTint() {
    if (Hook* hook = _tinted.Get()) {
        if (engine::Image* circle = hook->circle.Get())
            circle->color = kOutOfReach;
    }
    _tinted = nullptr;
}

void Rope::OnPointerDown(const engine::PointerEventData& event) {
    if (IsHeld() || _snapping || isAttached || !IsOffered())
        return;  // one finger per rope end, none once it is on its way to an anchor
    engine::TouchDrag* drag = dragHandle.Get();
    if (drag == nullptr)
        return;
    _pointerId = event.pointerId;
    // A return tween left running would go on moving the end towards _startPos against the finger.
    engine::Tween::Kill(transform);  // caught while springing back
    drag->SetEnabled(true);
}

void Rope::OnPointerUp(const engine::PointerEventData& event) {
    // Another finger's release is ignored. So is the holding finger's own once OnDisable has reset
    // the id to -1.
    if (event.pointerId != _pointerId)
        return;
    _pointerId = -1;
    Release();
}

void Rope::Release() {
    if (engine::TouchDrag* drag = dragHandle.Get())
        drag->SetEnabled(false);
    // Judged where the finger let go, not where the last physics step saw it.
    FindNearestHook();
    PlaceRing();
    if (Hook* hook = currentHook.Get())
        hook->PlaceCircle();
    // Both images are placed before this, because the reach is the gap between them.
    CheckReach();
    // OnPointerUp has already cleared the pointer id, so CheckReach added no tint; this removes
    // the one left by the drag.
    ClearCircleTint();
    Hook* hook = currentHook.Get();
    // isHit alone is not enough: over an occupied anchor CheckReach returns early and leaves an
    // earlier true standing. The collider may also have been switched off during the drag.
    if (isHit && hook != nullptr && hook->isEmpty && IsOffered())
        SnapOnto(*hook);
    else
        SpringBack();
}

void Rope::SnapOnto(Hook& hook) {
    // Reserved now, so no other end released during the snap can take it.
    hook.isEmpty = false;
    _snapTarget = &hook;
    _snapping = true;
    // The parent is set first because both tweens below aim at a pose in the anchor's local space.
    transform->SetParent(hook.transform, true);
    glm::vec3 localPosition{0};
    glm::quat localRotation{1, 0, 0, 0};
    if (engine::Transform* location = hook.hookLocation.Get()) {
        // The location's world pose is converted into the anchor's frame: with the anchor turned
        // 90 degrees about an axis and the location 120 about the same one, the local turn is 30.
        // An anchor without a location takes the end at its own origin, unrotated.
        localPosition = hook.transform->InverseTransformPoint(location->Position());
        localRotation = glm::inverse(hook.transform->Rotation()) * location->Rotation();
    }
    engine::Tween::LocalRotate(transform, localRotation, kSnapTime);
    // The callback holds a reference instead of a bare pointer, so an end that is gone before the
    // tween completes is not attached.
    engine::Ref<Rope> self(this);
    engine::Tween::LocalMove(transform, localPosition, kSnapTime).OnComplete([self] {
        if (Rope* end = self.Get())
            end->Attach();
    });
}

void Rope::Attach() {
    _snapping = false;
    Hook* hook = _snapTarget.Get();
    if (engine::Collider* collider = gameObject->GetComponent<engine::Collider>())
        collider->SetEnabled(false);
    SetEnabled(false);
    if (engine::TouchDrag* drag = dragHandle.Get())
        drag->SetEnabled(false);
    if (engine::VerletRope* line = rope.Get())
        line->tearingEnabled = true;
    // If the anchor has disappeared during the snap, only its circle is skipped; the end still
    // counts as attached.
    if (hook != nullptr) {
        hook->isEmpty = false;
        if (engine::Image* circle = hook->circle.Get())
            engine::Tween::Scale(circle->transform, 0.0f, kShrinkTime)
                .SetEase(engine::Ease::Linear);
    }
    if (engine::Image* ring = ringInCanvas.Get())
        engine::Tween::Scale(ring->transform, 0.0f, kShrinkTime).SetEase(engine::Ease::Linear);
    // From here on EnableCircle(true) leaves the ring hidden.
    isAttached = true;
    if (GameController* controller = GameController::instance.Get())
        controller->EnableCameraRotation();
    if (Gameplay_UiManager* hud = Gameplay_UiManager::Instance.Get())
        hud->PlayHookParticle();
    if (ParticleManager* particles = ParticleManager::Instance.Get())
        particles->SpawnParticle("RopeConnect", transform->Position(), kEffectLifetime);
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::Success);
    SoundManager::Play("RopeAttach", 0);
}

// The end stays offered on its way back, so OnPointerDown can catch it before it arrives.
void Rope::SpringBack() {
    isAttached = false;
    engine::Tween::Move(transform, _startPos, kReturnTime);
}

void Rope::Reflect(engine::Reflector<Rope>& r) {
    r.Field("isAttached", &Rope::isAttached)
        .Field("dragHandle", &Rope::dragHandle)
        .Field("rope", &Rope::rope)
        .Field("isHit", &Rope::isHit)
        .Field("currentHook", &Rope::currentHook)
        .Field("maxDistance", &Rope::maxDistance)
        .Field("ringInCanvas", &Rope::ringInCanvas)
        .Method("EnableCircle", &Rope::EnableCircle)
        .Check([](const Rope& end, engine::FieldProblems& problems) {
            // The negated test also rejects a NaN. At zero, CheckReach's strict comparison could
            // never succeed.
            if (!(end.maxDistance > 0))
                problems.Add("maxDistance", "a reach of " + engine::ToText(end.maxDistance) +
                                                " canvas units lets no rope end reach an anchor; "
                                                "give it a reach above zero");
        })
        .CheckLinks(&Rope::ValidateLinks);
}

void Rope::ValidateLinks(const Rope& end, engine::FieldProblems& problems) {
    if (!end.rope)
        problems.Add("rope", "names no VerletRope; point it at the rope whose end this is");
    if (!end.dragHandle)
        problems.Add("dragHandle",
                     "names no TouchDrag; point it at the drag component that "
                     "moves the rope end with the finger");
    if (!end.ringInCanvas)
        problems.Add("ringInCanvas",
                     "names no image; point it at the rope end's ring on a screen-space canvas");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::Rope)
