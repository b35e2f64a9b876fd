// Recording a run's input around its backend.
#include "engine/platform/recording_backend.h"

#include "engine/core/engine.h"
#include "engine/core/engine_module.h"
#include "engine/core/log.h"

namespace engine {

// The notices reach every module: this one writes down those sent while the inner backend
// makes its frame (the quit notice at the end of the run is the loop's, not the world's).
class RecordingBackend::NoticeTap final : public EngineModule {
  public:
    RecordingWriter* writer = nullptr;  // set while the inner NewFrame runs
    void OnApplicationPause(bool paused) override {
        if (writer != nullptr)
            writer->Add({RecordedEvent::Kind::Pause, paused ? 1 : 0});
    }
    void OnApplicationFocus(bool focused) override {
        if (writer != nullptr)
            writer->Add({RecordedEvent::Kind::Focus, focused ? 1 : 0});
    }
};

// The inner backend is held by reference and must outlive this one.
RecordingBackend::RecordingBackend(AppBackend& inner, std::string path, RecordingHeader header)
    : _inner(inner), _path(std::move(path)), _header(std::move(header)) {}

RecordingBackend::~RecordingBackend() = default;

bool RecordingBackend::Init(Engine& engine, std::string* error) {
    if (!_inner.Init(engine, error))
        return false;
    // The size is read only after the inner Init, which may set it. The copy in _screenSize is
    // what NewFrame compares against to notice a change.
    _screenSize = _header.screenSize = engine.input.screenSize;
    if (!_writer.Open(_path, _header, error)) {
        // The inner backend is already running here, so it is shut down before the failure is
        // reported.
        _inner.Shutdown(engine);
        return false;
    }
    // Added last, so a failed Init leaves no tap among the engine's modules.
    _tap = &engine.AddModule<NoticeTap>();
    return true;
}

float RecordingBackend::NewFrame(Engine& engine) {
    // Taken before the inner frame, so the quit is written once, in the frame where the request
    // first appears.
    const bool quitBefore = engine.QuitRequested();
    _tap->writer = &_writer;
    const float seconds = _inner.NewFrame(engine);
    _tap->writer = nullptr;
    // Notices were already written during the inner call, so a frame's line holds them first, then
    // the size, the queued input and the quit.
    if (engine.input.screenSize != _screenSize) {
        _screenSize = engine.input.screenSize;
        _writer.Add({RecordedEvent::Kind::ScreenSize, 0, PointerKind::Touch, _screenSize});
    }
    for (const Input::Event& queued : engine.input.QueuedEvents()) {
        // Begins as a press, which is why the Down case below changes nothing.
        RecordedEvent event{RecordedEvent::Kind::PointerDown, queued.id, queued.pointerKind,
                            queued.position};
        switch (queued.kind) {
            case Input::EventKind::Down:
                break;
            case Input::EventKind::Move:
                event.kind = RecordedEvent::Kind::PointerMove;
                break;
            case Input::EventKind::Up:
                event.kind = RecordedEvent::Kind::PointerUp;
                break;
            case Input::EventKind::KeyDown:
            case Input::EventKind::KeyUp:
                // Replaces the whole event: a key has its number as id and no position.
                event = {queued.kind == Input::EventKind::KeyDown ? RecordedEvent::Kind::KeyDown
                                                                  : RecordedEvent::Kind::KeyUp,
                         static_cast<int>(queued.key)};
                break;
        }
        _writer.Add(event);
    }
    if (!quitBefore && engine.QuitRequested())
        _writer.Add({RecordedEvent::Kind::Quit});
    // Closes the line, so every event of the frame must have been added by now.
    _writer.EndFrame(seconds);
    return seconds;
}

void RecordingBackend::Render(Engine& engine) {
    _inner.Render(engine);
}

void RecordingBackend::Shutdown(Engine& engine) {
    // The tap is null if Init did not get that far. Clearing its writer keeps notices sent during
    // shutdown out of the recording.
    if (_tap != nullptr)
        _tap->writer = nullptr;
    _inner.Shutdown(engine);
    if (!_writer.Finish(&_problem))
        Debug::LogError(_problem);
    else
        Debug::Log(Format("recorded {0} frames to {1}", _writer.FramesWritten(), _path));
}

}  // namespace engine
