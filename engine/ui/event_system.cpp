// Pointer event dispatch: press, drag and release per pointer, UI first, then the world.
#include "engine/ui/event_system.h"

#include <glm/geometric.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/ui/physics_world_picker.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Turns each frame's pointers into press, drag, release and click calls on scene objects. Process
// gives every newly pressed pointer a slot, then runs Press, Move and Release on it in that order.
// Press resolves the target through TargetAt and stores the objects that take the press and the
// drag; later events go to those stored objects, wherever the pointer is by then. FindHandler
// chooses the receiving object by climbing the parents, and Send calls its enabled handlers.
bool Listens(const Component& component) {
    const auto* behaviour = dynamic_cast<const Behaviour*>(&component);
    return behaviour == nullptr || behaviour->IsActiveAndEnabled();
}

// The first object from FROM up its parents with an enabled component handling I.
template <class I>
GameObject* FindHandler(GameObject* from) {
    // An inactive or destroyed object is passed over without ending the search, so a parent can
    // still take the event.
    for (GameObject* node = from; node != nullptr; node = node->Parent()) {
        if (node->IsDestroyed() || !node->ActiveInHierarchy())
            continue;
        for (const auto& component : node->Components())
            if (dynamic_cast<I*>(component.get()) != nullptr && Listens(*component))
                return node;
    }
    return nullptr;
}

// Calls CALL on every enabled handler of I on TARGET. Handlers may change the object
// (add components, destroy things), so the list is walked by index and re-checked.
template <class I, class Call>
void Send(const Ref<GameObject>& target, Call&& call) {
    // The object and its component count are read afresh each round, so components appended by a
    // handler are reached too.
    for (size_t i = 0;; ++i) {
        GameObject* object = target.Get();
        if (object == nullptr || object->IsDestroyed() || i >= object->Components().size())
            return;
        Component* component = object->Components()[i].get();
        if (I* handler = dynamic_cast<I*>(component); handler != nullptr && Listens(*component))
            call(*handler);
    }
}

}  // namespace

EventSystem::EventSystem(UiSystem& ui)
    : _ui(ui), _physicsPicker(std::make_unique<PhysicsWorldPicker>(ui)) {}

EventSystem::~EventSystem() = default;

// Finds the pointer's slot, or with create claims a free one, reset so nothing carries over from
// an earlier press. Null when all slots are taken; Process then ignores that pointer.
EventSystem::PointerState* EventSystem::Slot(int pointerId, bool create) {
    for (PointerState& state : _pointers)
        if (state.active && state.data.pointerId == pointerId)
            return &state;
    if (!create)
        return nullptr;
    for (PointerState& state : _pointers) {
        if (!state.active) {
            state = PointerState{};
            state.active = true;
            state.data.pointerId = pointerId;
            return &state;
        }
    }
    return nullptr;
}

const EventSystem::PointerState* EventSystem::Slot(int pointerId) const {
    for (const PointerState& state : _pointers)
        if (state.active && state.data.pointerId == pointerId)
            return &state;
    return nullptr;
}

GameObject* EventSystem::TargetAt(glm::vec2 screenPoint, bool* overUI,
                                  WorldPointerHit* world) const {
    bool overUIHere = false;
    WorldPointerHit worldHere;
    bool& over = overUI != nullptr ? *overUI : overUIHere;
    WorldPointerHit& picked = world != nullptr ? *world : worldHere;
    picked = WorldPointerHit{};
    UiHit hit;
    // A UI hit wins unless a collider stands in front of it. In that case over goes back to false
    // and the pick made by HiddenByWorld is reused.
    over = _ui.Raycast(screenPoint, &hit);
    if (over && !HiddenByWorld(screenPoint, hit, &picked))
        return hit.object;
    over = false;
    if (picked.object != nullptr)
        return picked.object;  // picked already, in front of a world-space canvas
    if (WorldPicker* picker = GetWorldPicker();
        picker != nullptr && picker->Pick(screenPoint, &picked))
        return picked.object;
    return nullptr;
}

bool EventSystem::HiddenByWorld(glm::vec2 position, const UiHit& hit,
                                WorldPointerHit* world) const {
    // A depth-tested world canvas behind a collider is hidden by it, so the collider takes
    // the pointer; in front of it (or with nothing picked) the canvas does.
    if (!hit.depthTested)
        return false;
    WorldPicker* picker = GetWorldPicker();
    WorldPointerHit picked;
    // Strictly nearer: a collider at 3 m hides a canvas at 5 m, but at equal distance the canvas
    // keeps the pointer. The caller's hit is written only when the canvas is hidden.
    if (picker == nullptr || !picker->Pick(position, &picked) || !(picked.distance < hit.distance))
        return false;
    *world = picked;
    return true;
}

void EventSystem::Press(PointerState& state, const Pointer& pointer) {
    PointerEventData& data = state.data;
    // Starts from the press position, not the current one, so movement within the same frame
    // reaches Move as a delta.
    data.position = pointer.pressPosition;
    data.pressPosition = pointer.pressPosition;
    data.delta = glm::vec2(0);
    data.dragging = false;
    data.useDragThreshold = true;
    data.worldHit = {};
    bool overUI = false;
    GameObject* target = TargetAt(pointer.pressPosition, &overUI, &data.worldHit);
    state.pressOverUI = overUI;
    data.overWorld = !overUI && target != nullptr;

    GameObject* down = FindHandler<IPointerDownHandler>(target);
    // A down handler anywhere up the chain takes the press; a click handler is looked for only
    // when there is none.
    data.pressed = down != nullptr ? down : FindHandler<IPointerClickHandler>(target);
    state.eligibleForClick = true;
    state.drag = FindHandler<IDragHandler>(target);
    if (down != nullptr)
        Send<IPointerDownHandler>(Ref<GameObject>(down),
                                  [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Sent before any movement is judged, so a handler can clear useDragThreshold in time for
    // Move.
    if (state.drag)
        Send<IInitializePotentialDragHandler>(state.drag, [&](IInitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(data);
        });
}

void EventSystem::Move(PointerState& state, const Pointer& pointer) {
    PointerEventData& data = state.data;
    data.delta = pointer.position - data.position;
    data.position = pointer.position;
    if (!state.drag)
        return;
    // Measured from the press point, not per step: with a threshold of 10, two steps of 6 in one
    // direction start the drag on the second. With the threshold off, the first movement starts
    // it.
    if (!data.dragging && glm::length(data.position - data.pressPosition) >=
                              (data.useDragThreshold ? std::max(dragThreshold, 0.0f) : 0.0f)) {
        data.dragging = true;
        Send<IBeginDragHandler>(state.drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Once a different object takes the drag, the pressed one gets its up early and loses the
        // click. When one object handles both, the press stays and a click can still follow the
        // drag.
        if (data.pressed && data.pressed != state.drag) {
            Send<IPointerUpHandler>(data.pressed,
                                    [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            state.eligibleForClick = false;
            data.pressed = nullptr;
        }
    }
    // The frame that begins the drag also sends its first OnDrag, carrying only the latest step.
    if (data.dragging && data.delta != glm::vec2(0))
        Send<IDragHandler>(state.drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerState& state, const Pointer& pointer) {
    PointerEventData& data = state.data;
    data.delta = pointer.position - data.position;
    data.position = pointer.position;
    Ref<GameObject> pressed = data.pressed;
    if (pressed)
        Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (pressed && state.eligibleForClick) {
        // Looked up again after the up handlers have run, so the click depends on what lies under
        // the pointer now. Releasing over another child of the same button still clicks, as both
        // children resolve to the button.
        GameObject* now = TargetAt(pointer.position);
        if (FindHandler<IPointerClickHandler>(now) == pressed.Get())
            Send<IPointerClickHandler>(pressed,
                                       [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging && state.drag)
        Send<IEndDragHandler>(state.drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Freed after the callbacks, so Current and IsPointerPressingUI still answer for this pointer
    // inside them.
    state.active = false;
    state.data.pressed = nullptr;
    state.drag = nullptr;
}

void EventSystem::Process(const Input& input) {
    for (int i = 0; i < input.PointerCount(); ++i) {
        const Pointer& pointer = input.GetPointer(i);
        // Only a press creates a slot; a hovering pointer has none and is skipped.
        PointerState* state = Slot(pointer.id, pointer.down);
        if (state == nullptr)
            continue;
        if (pointer.down)
            Press(*state, pointer);
        if (pointer.position != state->data.position)
            Move(*state, pointer);
        if (pointer.up)
            Release(*state, pointer);
    }
    // A pointer that vanished without an up (the backend lost it) ends its press quietly.
    for (PointerState& state : _pointers) {
        if (state.active && input.FindPointer(state.data.pointerId) == nullptr) {
            // Released at its last known position with a zero delta: the pressed object still gets
            // its up and a running drag its end, but no click follows.
            Pointer gone;
            gone.id = state.data.pointerId;
            gone.position = state.data.position;
            state.eligibleForClick = false;
            Release(state, gone);
        }
    }
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    const Input& input = _ui.GetEngine().input;
    // A negative id asks about the primary pointer. The answer is for its current position,
    // pressed or not.
    const Pointer* pointer = pointerId < 0 ? input.Primary() : input.FindPointer(pointerId);
    if (pointer == nullptr)
        return false;
    UiHit hit;
    WorldPointerHit world;
    return _ui.Raycast(pointer->position, &hit) && !HiddenByWorld(pointer->position, hit, &world);
}

bool EventSystem::IsPointerPressingUI(int pointerId) const {
    const PointerState* state = Slot(pointerId);
    // Fixed at press time, so a finger that slides off the UI still counts until it is released.
    return state != nullptr && state->pressOverUI;
}

const PointerEventData* EventSystem::Current(int pointerId) const {
    const PointerState* state = Slot(pointerId);
    // Points into the slot, which a later press may reuse, so it should not be kept.
    return state != nullptr ? &state->data : nullptr;
}

}  // namespace engine
