// Pointer and keyboard state for one frame. Backends (SDL, headless, tests) queue raw
// events; the frame loop applies them at the start of a frame, so every component sees
// the same state for the whole frame. Screen positions are pixels with the origin at the
// bottom-left corner of the drawable area.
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

struct Pointer {
    int id = -1;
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

    // Raw events, applied at the next BeginFrame.
    void QueuePointerDown(int id, glm::vec2 position);
    void QueuePointerMove(int id, glm::vec2 position);
    void QueuePointerUp(int id, glm::vec2 position);
    void QueueKey(Key key, bool down);
    void QueueText(char c);

    // Convenience for tests: a pointer that goes down and up within one frame still
    // counts as a click of that frame.
    void QueueTap(glm::vec2 position, int id = 0) {
        QueuePointerDown(id, position);
        QueuePointerUp(id, position);
    }

    void BeginFrame();

    int PointerCount() const { return _count; }
    const Pointer& GetPointer(int index) const { return _pointers[index]; }
    const Pointer* FindPointer(int id) const;

    // The primary pointer is the earliest still-held pointer (or the one that just went up).
    const Pointer* Primary() const { return _count > 0 ? &_pointers[0] : nullptr; }
    bool GetMouseButtonDown(int button) const {
        return button == 0 && Primary() && Primary()->down;
    }
    bool GetMouseButton(int button) const { return button == 0 && Primary() && Primary()->held; }
    bool GetMouseButtonUp(int button) const { return button == 0 && Primary() && Primary()->up; }
    glm::vec2 MousePosition() const { return _lastPrimaryPosition; }

    bool GetKey(Key key) const { return _keys[Index(key)]; }
    bool GetKeyDown(Key key) const { return _keys[Index(key)] && !_previousKeys[Index(key)]; }
    bool GetKeyUp(Key key) const { return !_keys[Index(key)] && _previousKeys[Index(key)]; }

    // Pixel size of the screen the positions refer to; set by the backend.
    glm::vec2 screenSize{1080, 2340};
    // Touches also drive the mouse-style queries above (they always do here: one pointer
    // model serves mouse and touch); kept as a switch for code that sets it.
    bool simulateMouseWithTouches = true;

  private:
    enum class EventKind : uint8_t { Down, Move, Up, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int id;
        glm::vec2 position;
        Key key;
    };
    static int Index(Key key) { return static_cast<int>(key); }
    Pointer* Find(int id);
    void Remove(int index);

    std::vector<Event> _queue;
    std::array<Pointer, kMaxPointers> _pointers{};
    int _count = 0;
    glm::vec2 _lastPrimaryPosition{0};
    std::array<bool, static_cast<int>(Key::Count)> _keys{};
    std::array<bool, static_cast<int>(Key::Count)> _previousKeys{};
};

}  // namespace engine
