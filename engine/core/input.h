// Pointer and keyboard state for one frame. Backends (SDL, headless, tests) queue raw
// events; the frame loop applies them at the start of a frame, so every component sees
// the same state for the whole frame. Screen positions are pixels with the origin at the
// bottom-left corner of the drawable area.
//
// Every pointer is a touch or the mouse. All of them press UI and show in the pointer
// list; the mouse-style queries (GetMouseButton*, MousePosition) follow the mouse, and
// touches too while simulateMouseWithTouches is on.
//
// Fixed steps run 0, 1 or more times a frame, so a frame's "went down" would reach
// FixedUpdate twice or not at all. Inside a fixed step the engine switches the went-down
// and went-up queries (GetMouseButtonDown/Up, GetKeyDown/Up) to what happened since the
// previous fixed step, told in the first step after it and in no other; held states and
// positions are the frame's. The pointer list stays per frame.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

enum class Key : uint8_t {
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    Enter,
    Backspace,
    F11,
    R,
    P,
    M,
    Z,
    Shift,
    Count
};

enum class PointerKind : uint8_t { Touch, Mouse };

struct Pointer {
    int id = -1;
    PointerKind kind = PointerKind::Touch;
    glm::vec2 position{0};
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};  // movement since the last frame
    bool down = false;   // went down this frame
    bool held = false;   // is down now (also true on the frame it went down)
    bool up = false;     // went up this frame
};

class Input {
  public:
    static constexpr int kMaxPointers = 10;

    // Raw events, applied at the next BeginFrame. A pointer is a touch unless its press
    // says it is the mouse; moves and releases belong to the pointer with that id.
    void QueuePointerDown(int id, glm::vec2 position, PointerKind kind = PointerKind::Touch);
    void QueuePointerMove(int id, glm::vec2 position);
    void QueuePointerUp(int id, glm::vec2 position);
    void QueueKey(Key key, bool down);
    void QueueText(char c);

    // Convenience for tests: a pointer that goes down and up within one frame still
    // counts as a click of that frame.
    void QueueTap(glm::vec2 position, int id = 0, PointerKind kind = PointerKind::Touch) {
        QueuePointerDown(id, position, kind);
        QueuePointerUp(id, position);
    }

    void BeginFrame();

    int PointerCount() const { return _count; }
    const Pointer& GetPointer(int index) const { return _pointers[index]; }
    const Pointer* FindPointer(int id) const;

    // The primary pointer is the earliest still-held pointer (or the one that just went up).
    const Pointer* Primary() const { return _count > 0 ? &_pointers[0] : nullptr; }
    // The pointer the mouse-style queries follow: the earliest mouse pointer, or the earliest
    // pointer of all while touches simulate the mouse.
    const Pointer* MousePointer() const;
    bool GetMouseButtonDown(int button) const {
        return _inFixedStep ? button == 0 && _stepEdges.mouseDown
                            : MouseButton(button, &Pointer::down);
    }
    bool GetMouseButton(int button) const { return MouseButton(button, &Pointer::held); }
    bool GetMouseButtonUp(int button) const {
        return _inFixedStep ? button == 0 && _stepEdges.mouseUp : MouseButton(button, &Pointer::up);
    }
    // Where the mouse pointer is, or was when last seen.
    glm::vec2 MousePosition() const;

    bool GetKey(Key key) const { return _keys[Index(key)]; }
    bool GetKeyDown(Key key) const {
        return _inFixedStep ? _stepEdges.keyDown[Index(key)] : KeyWentDown(Index(key));
    }
    bool GetKeyUp(Key key) const {
        return _inFixedStep ? _stepEdges.keyUp[Index(key)] : KeyWentUp(Index(key));
    }

    // Called by the engine around each fixed step.
    void BeginFixedStep();
    void EndFixedStep();

    // Pixel size of the screen the positions refer to; set by the backend.
    glm::vec2 screenSize{1080, 2340};
    // Touches also drive the mouse-style queries above (the mouse always does).
    bool simulateMouseWithTouches = true;

    // A raw event waiting for the next BeginFrame.
    enum class EventKind : uint8_t { Down, Move, Up, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int id;
        glm::vec2 position;
        Key key;
        PointerKind pointerKind;
    };
    // What BeginFrame will apply, oldest first: a recording reads the frame's input here.
    const std::vector<Event>& QueuedEvents() const { return _queue; }

  private:
    // What went down or up over some stretch of frames.
    struct Edges {
        bool mouseDown = false;
        bool mouseUp = false;
        std::array<bool, static_cast<int>(Key::Count)> keyDown{};
        std::array<bool, static_cast<int>(Key::Count)> keyUp{};
    };
    static int Index(Key key) { return static_cast<int>(key); }
    bool KeyWentDown(int key) const { return _keys[key] && !_previousKeys[key]; }
    bool KeyWentUp(int key) const { return !_keys[key] && _previousKeys[key]; }
    void CollectEdges();
    bool MouseButton(int button, bool Pointer::*state) const {
        const Pointer* mouse = button == 0 ? MousePointer() : nullptr;
        return mouse != nullptr && mouse->*state;
    }
    Pointer* Find(int id);
    void Remove(int index);

    std::vector<Event> _queue;
    std::array<Pointer, kMaxPointers> _pointers{};
    int _count = 0;
    glm::vec2 _lastMousePosition{0};
    std::array<bool, static_cast<int>(Key::Count)> _keys{};
    std::array<bool, static_cast<int>(Key::Count)> _previousKeys{};
    Edges _sinceStep;  // since the last fixed step began
    Edges _stepEdges;  // what the fixed step running now is told
    bool _inFixedStep = false;
};

}  // namespace engine
