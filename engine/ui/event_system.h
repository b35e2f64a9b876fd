// The event system: turns this frame's pointers into pointer events. For each pointer the
// topmost raycast target of the UI (canvases by sort order, later siblings on top) gets
// the press; then the topmost element of a world-space canvas under it, unless a collider
// the world picker finds is nearer than that depth-tested canvas; where no UI is hit, the
// world picker (a ray into the physics world) may name a world object, whose components
// get the same events. UI over the world therefore blocks world touches, and a world
// label in front of a collider takes the touch. Per pointer:
//
//   down    OnPointerDown on the first object (from the one hit, up its parents) that
//           handles it; the first drag handler gets OnInitializePotentialDrag
//   move    past dragThreshold pixels: OnBeginDrag, then OnDrag every frame it moves; a
//           press on another object than the dragged one gets its OnPointerUp and no click
//   up      OnPointerUp, OnPointerClick if it is released over the pressed object, and
//           OnEndDrag
//
// Runs at the start of every frame, before Start and Update; allocates nothing.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <memory>

#include "engine/core/input.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class UiSystem;
struct UiHit;

// Finds the world object under a screen point. The physics layer installs one that casts
// the main camera's ray (UiSystem::Events().SetWorldPicker).
class WorldPicker {
  public:
    virtual ~WorldPicker() = default;
    virtual bool Pick(glm::vec2 screenPoint, WorldPointerHit* hit) = 0;
};

class EventSystem {
  public:
    explicit EventSystem(UiSystem& ui);
    ~EventSystem();

    float dragThreshold = 10;  // pixels a pointer moves before a drag begins

    // Not owned; null returns to the physics picker (the main camera's ray into the
    // colliders).
    void SetWorldPicker(WorldPicker* picker) { _picker = picker; }
    WorldPicker* GetWorldPicker() const {
        return _picker != nullptr ? _picker : _physicsPicker.get();
    }

    // True when the pointer (-1: the primary pointer) is over a UI element that catches
    // pointers (on a world-space canvas: one that a nearer collider does not hide).
    bool IsPointerOverUI(int pointerId = -1) const;
    // The pointer is held and its press went to the UI (not the world).
    bool IsPointerPressingUI(int pointerId) const;
    // Event data of a held pointer, or nullptr.
    const PointerEventData* Current(int pointerId) const;
    // The object a press at SCREENPOINT reaches first (the one hit, before any search up
    // its parents for a handler), or nullptr; the same choice a real press makes. *OVERUI
    // (optional) tells whether that is UI, *WORLD (optional) the world hit when it is not.
    GameObject* TargetAt(glm::vec2 screenPoint, bool* overUI = nullptr,
                         WorldPointerHit* world = nullptr) const;

    void Process(const Input& input);

  private:
    struct PointerState {
        bool active = false;
        PointerEventData data;
        Ref<GameObject> drag;
        bool eligibleForClick = false;
        bool pressOverUI = false;
    };
    PointerState* Slot(int pointerId, bool create);
    const PointerState* Slot(int pointerId) const;
    // True when a collider nearer than HIT's depth-tested world canvas takes the pointer
    // (then in *WORLD).
    bool HiddenByWorld(glm::vec2 position, const UiHit& hit, WorldPointerHit* world) const;
    void Press(PointerState& state, const Pointer& pointer);
    void Move(PointerState& state, const Pointer& pointer);
    void Release(PointerState& state, const Pointer& pointer);

    UiSystem& _ui;
    WorldPicker* _picker = nullptr;
    std::unique_ptr<WorldPicker> _physicsPicker;
    std::array<PointerState, Input::kMaxPointers> _pointers{};
};

}  // namespace engine
