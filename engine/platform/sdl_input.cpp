// SDL event translation into engine input and notices.
#include "engine/platform/sdl_input.h"

#include "engine/core/engine.h"

namespace engine {

// Takes SDL events one at a time through Handle and turns them into queued pointer and key input
// or into engine notices. A finger's slot in _fingers is its pointer number from press to release,
// handed out by PointerFor. The slots and _keysDown remember what is held, so that ReleaseAll can
// queue the missing releases when focus goes. The _paused and _focused flags hold the last state
// sent, which keeps repeated window events from repeating a notice.
bool SdlInput::MapKey(SDL_Scancode code, Key* key) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            *key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            *key = Key::Right;
            return true;
        case SDL_SCANCODE_UP:
            *key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            *key = Key::Down;
            return true;
        case SDL_SCANCODE_W:
            *key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            *key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            *key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            *key = Key::D;
            return true;
        case SDL_SCANCODE_SPACE:
            *key = Key::Space;
            return true;
        case SDL_SCANCODE_ESCAPE:
            *key = Key::Escape;
            return true;
        case SDL_SCANCODE_RETURN:
            *key = Key::Enter;
            return true;
        case SDL_SCANCODE_BACKSPACE:
            *key = Key::Backspace;
            return true;
        case SDL_SCANCODE_F11:
            *key = Key::F11;
            return true;
        case SDL_SCANCODE_R:
            *key = Key::R;
            return true;
        case SDL_SCANCODE_P:
            *key = Key::P;
            return true;
        case SDL_SCANCODE_M:
            *key = Key::M;
            return true;
        case SDL_SCANCODE_Z:
            *key = Key::Z;
            return true;
        // Both Shift keys share one engine key, and so one entry in _keysDown.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            *key = Key::Shift;
            return true;
        // The output is left unset here, so callers must check the result before they use the key.
        default:
            return false;
    }
}

// Finds the slot of a finger, matching device and finger id together because ids from two devices
// may coincide. If fingers hold 0 and 1 and the first lifts, the next press gets 0 while the other
// keeps 1. With all ten slots in use a new press gets -1.
int SdlInput::PointerFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate) {
    for (size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i].used && _fingers[i].touch == touch && _fingers[i].finger == finger) {
            return static_cast<int>(i);
        }
    }
    // A move or release without a slot belongs to a press that was not followed or was already let
    // go by ReleaseAll.
    if (!allocate)
        return -1;
    // The lowest free number, so the first finger (or the mouse) is pointer 0.
    for (size_t i = 0; i < _fingers.size(); ++i) {
        if (!_fingers[i].used) {
            // The zero position is only a filler; Handle stores the real one straight after.
            _fingers[i] = {touch, finger, true, {0, 0}};
            return static_cast<int>(i);
        }
    }
    return -1;  // more fingers than we follow
}

// Several events can report one change, such as hidden and minimised together; only the first
// reaches the engine. The flag is set before the notice goes out, so Paused() already gives the
// new state to whoever receives it.
void SdlInput::SetPaused(Engine& engine, bool paused) {
    if (paused == _paused)
        return;
    _paused = paused;
    engine.SendApplicationPause(paused);
}

void SdlInput::ReleaseAll(Engine& engine) {
    for (size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i].used) {
            // The release is placed at the last position Handle stored. Once the slot is free, a
            // late finger-up from SDL finds no match and is dropped.
            engine.input.QueuePointerUp(static_cast<int>(i), _fingers[i].position);
            _fingers[i].used = false;
        }
    }
    for (size_t k = 0; k < _keysDown.size(); ++k) {
        if (_keysDown[k]) {
            // The index is the key's enum value, the same one Handle uses to set the flag.
            engine.input.QueueKey(static_cast<Key>(k), false);
            _keysDown[k] = false;
        }
    }
}

bool SdlInput::Handle(const SDL_Event& event, Engine& engine, glm::vec2 screenSize) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // On a drawable of 1080 x 2340 a touch at (0.25, 0.9) becomes (270, 234).
            const SDL_TouchFingerEvent& f = event.tfinger;
            // SDL's touch positions run 0..1 from the top-left; ours are pixels from the
            // bottom-left.
            glm::vec2 position(f.x * screenSize.x, (1.0f - f.y) * screenSize.y);
            // Only a press may claim a slot. An event without one is still a touch event, so it
            // counts as handled although nothing is queued.
            int id = PointerFor(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0)
                return true;
            // Kept for ReleaseAll, which has no event to take a position from.
            _fingers[id].position = position;
            if (event.type == SDL_FINGERDOWN) {
                // SDL's own touch device for the mouse is how mouse presses arrive.
                PointerKind kind =
                    f.touchId == SDL_MOUSE_TOUCHID ? PointerKind::Mouse : PointerKind::Touch;
                engine.input.QueuePointerDown(id, position, kind);
            } else if (event.type == SDL_FINGERMOTION) {
                engine.input.QueuePointerMove(id, position);
            } else {
                engine.input.QueuePointerUp(id, position);
                // Freed only after the release is queued; from here the number can go to the next
                // finger.
                _fingers[id].used = false;
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Auto-repeats are dropped, so a held key queues a single press. They return false, as
            // unmapped keys do.
            if (event.key.repeat != 0 || !MapKey(event.key.keysym.scancode, &key))
                return false;
            bool down = event.type == SDL_KEYDOWN;
            engine.input.QueueKey(key, down);
            _keysDown[static_cast<size_t>(key)] = down;
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!_focused) {
                        _focused = true;
                        engine.SendApplicationFocus(true);
                    }
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Releases are queued before the engine hears that focus is lost. This runs
                    // even if _focused is already false, and does nothing when nothing is held.
                    ReleaseAll(engine);
                    if (_focused) {
                        _focused = false;
                        engine.SendApplicationFocus(false);
                    }
                    return true;
                // Either event pauses, and any one of restored, maximised or shown resumes.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPaused(engine, true);
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    SetPaused(engine, false);
                    return true;
                default:
                    return false;
            }
        // The application events share _paused with the window events, so a pause reported by both
        // is sent once.
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(engine, true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(engine, false);
            return true;
        case SDL_QUIT:
            engine.Quit();
            return true;
        default:
            return false;
    }
}

}  // namespace engine
