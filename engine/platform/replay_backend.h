// A backend that plays a recording back: it stands around the run's own backend (headless,
// or a window that ignores live input but still closes) and replaces each frame's input with
// the recorded one: the screen size, the focus and pause notices, the pointers and keys and
// the frame's seconds. When the frames run out it asks the engine to quit. In a window
// (PACE) it waits so that the recording shows at the pace it was made.
#pragma once

#include <chrono>

#include "engine/platform/app_backend.h"
#include "engine/platform/input_recording.h"

namespace engine {

class ReplayBackend final : public AppBackend {
  public:
    ReplayBackend(AppBackend& inner, const Recording& recording, bool pace);

    bool Init(Engine& engine, std::string* error) override;
    float NewFrame(Engine& engine) override;
    void Render(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    int FramesReplayed() const { return static_cast<int>(_next); }

  private:
    void Wait(float seconds);

    AppBackend& _inner;
    const Recording& _recording;
    bool _pace;
    size_t _next = 0;
    glm::vec2 _screenSize{0};
    std::chrono::steady_clock::time_point _wallStart;
    double _recordedSeconds = 0;
};

}  // namespace engine
