// A backend that records: it stands around the run's own backend (and around the autoplay
// player's hands, when both are on), and after each inner NewFrame writes down everything the
// frame will apply: the input queued in engine.input, the focus and pause notices sent during
// NewFrame, a quit asked for by the window, a new screen size and the frame's seconds. The
// header (given, with the screen size filled in after Init) goes first.
#pragma once

#include <string>

#include "engine/platform/app_backend.h"
#include "engine/platform/recording_writer.h"

namespace engine {

class RecordingBackend final : public AppBackend {
  public:
    RecordingBackend(AppBackend& inner, std::string path, RecordingHeader header);
    ~RecordingBackend() override;

    bool Init(Engine& engine, std::string* error) override;
    float NewFrame(Engine& engine) override;
    void Render(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    // Why the recording could not be written whole, or "" once it was.
    const std::string& Problem() const { return _problem; }
    int FramesRecorded() const { return _writer.FramesWritten(); }

  private:
    class NoticeTap;

    AppBackend& _inner;
    std::string _path;
    RecordingHeader _header;
    RecordingWriter _writer;
    NoticeTap* _tap = nullptr;  // a module of the engine; detached at Shutdown
    glm::vec2 _screenSize{0};
    std::string _problem;
};

}  // namespace engine
