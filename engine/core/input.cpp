/*
 * Turns queued raw events into per-frame pointer and key state. Queue calls only append;
 * BeginFrame clears last frame's edges, replays the queue in order and folds the new edges into
 * _sinceStep. BeginFixedStep then moves that sum into _stepEdges, which the went-down and went-up
 * queries read until EndFixedStep. BeginFrame therefore has to run before the fixed steps of its
 * frame, or they miss its input.
 */
#include "engine/core/input.h"

namespace engine {

void Input::QueuePointerDown(int id, glm::vec2 position, PointerKind kind) {
    _queue.push_back({EventKind::Down, id, position, Key::Count, kind});
}
void Input::QueuePointerMove(int id, glm::vec2 position) {
    // The kind is only a filler here: BeginFrame reads it for presses alone, so a moving mouse
    // stays a mouse.
    _queue.push_back({EventKind::Move, id, position, Key::Count, PointerKind::Touch});
}
void Input::QueuePointerUp(int id, glm::vec2 position) {
    _queue.push_back({EventKind::Up, id, position, Key::Count, PointerKind::Touch});
}
void Input::QueueKey(Key key, bool down) {
    _queue.push_back(
        {down ? EventKind::KeyDown : EventKind::KeyUp, 0, {}, key, PointerKind::Touch});
}
void Input::QueueText(char) {}

const Pointer* Input::FindPointer(int id) const {
    for (int i = 0; i < _count; ++i) {
        if (_pointers[i].id == id)
            return &_pointers[i];
    }
    return nullptr;
}

const Pointer* Input::MousePointer() const {
    for (int i = 0; i < _count; ++i) {
        // While touches simulate the mouse the first entry matches whatever its kind, so a finger
        // pressed before the mouse wins.
        if (_pointers[i].kind == PointerKind::Mouse || simulateMouseWithTouches)
            return &_pointers[i];
    }
    return nullptr;
}

glm::vec2 Input::MousePosition() const {
    const Pointer* mouse = MousePointer();
    return mouse != nullptr ? mouse->position : _lastMousePosition;
}

Pointer* Input::Find(int id) {
    for (int i = 0; i < _count; ++i) {
        if (_pointers[i].id == id)
            return &_pointers[i];
    }
    return nullptr;
}

void Input::Remove(int index) {
    // Closes the gap by shifting instead of swapping in the last entry: Primary and MousePointer
    // rely on the list staying in press order.
    for (int i = index; i + 1 < _count; ++i)
        _pointers[i] = _pointers[i + 1];
    --_count;
}

void Input::BeginFrame() {
    // Pointers that went up last frame are gone now; the rest start a fresh frame.
    for (int i = _count - 1; i >= 0; --i) {
        // Walking from the back keeps the indices still to visit valid when Remove shifts later
        // entries down.
        if (_pointers[i].up)
            Remove(i);
    }
    for (int i = 0; i < _count; ++i) {
        _pointers[i].down = false;
        _pointers[i].delta = glm::vec2(0);
    }
    // Taken before the replay, since key edges are the difference between this snapshot and _keys
    // afterwards.
    _previousKeys = _keys;

    for (const Event& event : _queue) {
        switch (event.kind) {
            case EventKind::Down: {
                Pointer* pointer = Find(event.id);
                // A press with an id already in the list reuses that entry and keeps its place.
                if (pointer == nullptr) {
                    if (_count == kMaxPointers)
                        break;  // more fingers than we track
                    pointer = &_pointers[_count++];
                    *pointer = Pointer{};
                    pointer->id = event.id;
                }
                pointer->kind = event.pointerKind;
                pointer->position = pointer->pressPosition = event.position;
                pointer->down = pointer->held = true;
                pointer->up = false;
                break;
            }
            case EventKind::Move: {
                if (Pointer* pointer = Find(event.id)) {
                    // Summed over the frame's moves: x going 10, 14, 20 gives 4 + 6 = 10.
                    pointer->delta += event.position - pointer->position;
                    pointer->position = event.position;
                }
                break;
            }
            case EventKind::Up: {
                if (Pointer* pointer = Find(event.id)) {
                    pointer->delta += event.position - pointer->position;
                    pointer->position = event.position;
                    pointer->held = false;
                    // The entry stays until the next BeginFrame so queries can see the release;
                    // down is left alone, so a tap shows both.
                    pointer->up = true;
                }
                break;
            }
            case EventKind::KeyDown:
                _keys[Index(event.key)] = true;
                break;
            case EventKind::KeyUp:
                _keys[Index(event.key)] = false;
                break;
        }
    }
    _queue.clear();
    if (const Pointer* mouse = MousePointer())
        _lastMousePosition = mouse->position;
    CollectEdges();
}

void Input::CollectEdges() {
    // Or-ed, not assigned: a press in a frame without a fixed step is still there for the first
    // step of a later frame.
    _sinceStep.mouseDown = _sinceStep.mouseDown || MouseButton(0, &Pointer::down);
    _sinceStep.mouseUp = _sinceStep.mouseUp || MouseButton(0, &Pointer::up);
    for (int key = 0; key < static_cast<int>(Key::Count); ++key) {
        _sinceStep.keyDown[key] = _sinceStep.keyDown[key] || KeyWentDown(key);
        _sinceStep.keyUp[key] = _sinceStep.keyUp[key] || KeyWentUp(key);
    }
}

void Input::BeginFixedStep() {
    // Told once: a second step in the same frame starts from nothing.
    _stepEdges = _sinceStep;
    _sinceStep = Edges{};
    _inFixedStep = true;
}

void Input::EndFixedStep() {
    _inFixedStep = false;
}

}  // namespace engine
