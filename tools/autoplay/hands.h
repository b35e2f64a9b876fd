// Hands: the player's fingers on the screen. Every touch goes into engine.input as pointer
// events, one gesture step per frame, exactly as a finger's would: a tap is a press and a
// release a frame later, a drag a press, moves over some frames and a release, and the
// driving fingers each rest on one control until lifted. Update queues the coming frame's
// events; nothing here allocates.
#pragma once

#include <array>

#include <glm/vec2.hpp>

namespace engine {
class Input;
}

namespace autoplay {

// One finger per control, numbered above the ones a person's first touches take, so that
// the mouse in a watched window never takes over one of these.
enum class Finger : int { Tap = 5, Gas = 6, Brake = 7, Left = 8, Right = 9 };

class Hands {
  public:
    // A tap or drag still under way: the tap finger takes one gesture at a time.
    bool Busy() const { return _gesture.kind != GestureKind::None; }
    // Press at AT and lift a frame later. Ignored while Busy.
    void Tap(glm::vec2 at);
    // Press at FROM, move to TO over FRAMES frames, lift there. Ignored while Busy.
    void Drag(glm::vec2 from, glm::vec2 to, int frames);

    // Keeps FINGER down at AT from the coming frame on (pressed once, then left there).
    void Hold(Finger finger, glm::vec2 at);
    void Lift(Finger finger);
    bool IsHeld(Finger finger) const { return Slot(finger).held; }
    void LiftAll();

    // Queues the coming frame's pointer events into INPUT.
    void Update(engine::Input& input);

  private:
    enum class GestureKind { None, Tap, Drag };
    struct Gesture {
        GestureKind kind = GestureKind::None;
        glm::vec2 from{0}, to{0};
        int frames = 0;  // moves of a drag
        int step = 0;    // frames done
    };
    struct Rest {
        bool held = false;  // what the finger does from the coming frame on
        bool down = false;  // what was last queued
        glm::vec2 at{0};
    };
    static constexpr int kRests = 4;  // Gas, Brake, Left, Right
    static int Index(Finger finger) {
        return static_cast<int>(finger) - static_cast<int>(Finger::Gas);
    }
    Rest& Slot(Finger finger) { return _rests[Index(finger)]; }
    const Rest& Slot(Finger finger) const { return _rests[Index(finger)]; }
    void StepGesture(engine::Input& input);

    Gesture _gesture;
    std::array<Rest, kRests> _rests{};
};

}  // namespace autoplay
