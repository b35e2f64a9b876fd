// Playing a recording back around the run's backend.
#include "engine/platform/replay_backend.h"

#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Feeds recorded frames to the engine in place of live input, one per NewFrame call, while the
// inner backend still does the start-up, drawing and shutdown. _next counts the frames handed out
// and serves as the position in the recording, the first-frame test in Wait and the figure logged
// at the end. Both the inner backend and the recording are held by reference, so they must outlive
// this object.
ReplayBackend::ReplayBackend(AppBackend& inner, const Recording& recording, bool pace)
    : _inner(inner), _recording(recording), _pace(pace) {}

bool ReplayBackend::Init(Engine& engine, std::string* error) {
    if (!_inner.Init(engine, error))
        return false;
    _screenSize = engine.input.screenSize = _recording.header.screenSize;
    return true;
}

float ReplayBackend::NewFrame(Engine& engine) {
    // The inner backend keeps the window alive (and closable); its input is not the run's.
    _inner.NewFrame(engine);
    // Tested before a frame is taken, so a quit raised by the inner backend leaves _next at the
    // number of frames really replayed.
    if (engine.QuitRequested())
        return 0;
    // The quit comes on the call after the last frame: a recording of 3 frames ends on the fourth
    // call. An empty one quits on the first.
    if (_next == _recording.frames.size()) {
        engine.Quit();
        return 0;
    }
    const RecordedFrame& frame = _recording.frames[_next++];
    using Kind = RecordedEvent::Kind;
    for (const RecordedEvent& event : _recording.EventsOf(frame)) {
        switch (event.kind) {
            case Kind::PointerDown:
                engine.input.QueuePointerDown(event.id, event.value, event.pointerKind);
                break;
            case Kind::PointerMove:
                engine.input.QueuePointerMove(event.id, event.value);
                break;
            case Kind::PointerUp:
                engine.input.QueuePointerUp(event.id, event.value);
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
                engine.input.QueueKey(static_cast<Key>(event.id), event.kind == Kind::KeyDown);
                break;
            case Kind::ScreenSize:
                // Kept in the member because later frames without a size event must go on using
                // it.
                _screenSize = event.value;
                break;
            case Kind::Focus:
                engine.SendApplicationFocus(event.id != 0);
                break;
            case Kind::Pause:
                engine.SendApplicationPause(event.id != 0);
                break;
            case Kind::Quit:
                engine.Quit();
                break;
        }
    }
    // Set again on every replayed frame, since the inner NewFrame has run before and may have put
    // the live window's size there.
    engine.input.screenSize = _screenSize;
    if (_pace)
        Wait(frame.deltaTime);
    return frame.deltaTime;
}

void ReplayBackend::Wait(float seconds) {
    const auto now = std::chrono::steady_clock::now();
    // _next has already moved past the current frame, so 1 means the first one, where the wall
    // clock starts.
    if (_next == 1)
        _wallStart = now;
    _recordedSeconds += seconds;
    // Measured on running totals, so small sleep errors do not add up. With two frames of 0.02 s
    // and 0.03 s gone on the wall, ahead is 0.01 s and that is slept. A lag of up to 0.25 s gets
    // no sleep, and the next frames make it up.
    const std::chrono::duration<double> ahead =
        std::chrono::duration<double>(_recordedSeconds) - (now - _wallStart);
    if (ahead.count() > 0) {
        std::this_thread::sleep_for(ahead);
    } else if (ahead.count() < -0.25) {
        // Far behind (a slow frame, the window dragged): carry on from here rather than rush.
        _wallStart = now;
        _recordedSeconds = 0;
    }
}

void ReplayBackend::Render(Engine& engine) {
    _inner.Render(engine);
}

void ReplayBackend::Shutdown(Engine& engine) {
    _inner.Shutdown(engine);
    // A closed window or --frames can end a replay early: say how far it got.
    Debug::Log(
        Format("replayed {0} of the recording's {1} frames", _next, _recording.frames.size()));
}

}  // namespace engine
