// The fingers' gestures, one pointer step per frame.
#include "tools/autoplay/hands.h"

#include <algorithm>

#include "engine/core/input.h"

namespace autoplay {

// Turns requested touches into pointer events. Tap and Drag store a single gesture, while Hold and
// Lift only set a flag on a resting finger; nothing reaches the input until Update. Update, meant
// for each frame, advances the gesture by one step and then queues a press or release wherever
// held and down differ.
void Hands::Tap(glm::vec2 at) {
    if (Busy())
        return;
    _gesture = Gesture{GestureKind::Tap, at, at, 0, 0};
}

void Hands::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    if (Busy())
        return;
    _gesture = Gesture{GestureKind::Drag, from, to, std::max(frames, 1), 0};
}

void Hands::Hold(Finger finger, glm::vec2 at) {
    if (finger == Finger::Tap)
        return;
    Rest& rest = Slot(finger);
    rest.held = true;
    // A finger already down keeps its first spot, so its release is queued where it was pressed.
    if (!rest.down)
        rest.at = at;
}

void Hands::Lift(Finger finger) {
    if (finger != Finger::Tap)
        Slot(finger).held = false;
}

void Hands::LiftAll() {
    for (Rest& rest : _rests)
        rest.held = false;
    // A pressed gesture still owes a release, so it skips to its last step; one not yet pressed is
    // dropped without any event.
    if (Busy() && _gesture.step > 0)
        _gesture.step = _gesture.frames + 1;  // lift at the coming frame
    else
        _gesture = {};
}

void Hands::StepGesture(engine::Input& input) {
    const int id = static_cast<int>(Finger::Tap);
    Gesture& g = _gesture;
    if (g.kind == GestureKind::None)
        return;
    if (g.step == 0) {
        input.QueuePointerDown(id, g.from);
    } else if (g.kind == GestureKind::Drag && g.step <= g.frames) {
        // With 4 frames, steps 1 to 4 reach 0.25, 0.5, 0.75 and 1 of the way, and step 5 lifts.
        // Drag keeps frames at 1 or more, so this never divides by zero.
        const float share = static_cast<float>(g.step) / static_cast<float>(g.frames);
        input.QueuePointerMove(id, g.from + (g.to - g.from) * share);
    } else {
        input.QueuePointerUp(id, g.to);
        g = {};
        return;
    }
    ++g.step;
    if (g.kind == GestureKind::Tap)
        g.step = g.frames + 1;  // the lift comes next
}

void Hands::Update(engine::Input& input) {
    StepGesture(input);
    for (int i = 0; i < kRests; ++i) {
        Rest& rest = _rests[i];
        const int id = static_cast<int>(Finger::Gas) + i;
        if (rest.held && !rest.down)
            input.QueuePointerDown(id, rest.at);
        else if (!rest.held && rest.down)
            input.QueuePointerUp(id, rest.at);
        rest.down = rest.held;
    }
}

}  // namespace autoplay
