// The --record and --replay side of a run. A replay is read and checked before anything
// starts, and its recording decides what makes the game: the scene, the seed, the advert
// mode, the screen, the wall clock and the store's entries at the start. A recording writes
// the same things down. In both, the kit's wall clock runs from the start's moment with the
// engine's real seconds, so the recorded run and its replay read the same clock.
//
//   RecordedRun recorded;
//   if (!recorded.Prepare(given, &error)) ...             // refuse: exit 2
//   const Options& options = recorded.Options();           // the recording's, on a replay
//   recorded.OpenStore(prefs, prefsPath, &error)           // a replay's own store
//   recorded.Start(engine, prefs, &error)                  // right after the kit is bound
//   recorded.Adjust(app);                                  // the loop's options
//   engine::AppBackend& outer = recorded.Wrap(*backend, scene);  // the recording outermost
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "engine/platform/app_backend.h"
#include "engine/platform/input_recording.h"

namespace engine {
class Engine;
class PlayerPrefs;
class RecordingBackend;
struct AppOptions;
}  // namespace engine

namespace app {

class RecordedRun {
  public:
    RecordedRun();
    ~RecordedRun();

    // Reads --replay's file and checks it against this build, its assets and the command
    // line. False with a one-line reason.
    bool Prepare(const app::Options& given, std::string* error);
    bool Replaying() const { return _recording.has_value(); }
    bool Recording() const { return !_options.recordPath.empty(); }
    // The options the run plays with: on a replay, the recording's scene, seed and adverts.
    const app::Options& Options() const { return _options; }

    // A replay plays on a store of its own, seeded with the recording's entries: kept in
    // memory, or --prefs PATH when that file is new (a player's progress is never
    // overwritten). False with a reason that says what to do.
    bool OpenReplayStore(engine::PlayerPrefs& prefs, std::string* error);

    // Once the store is open and the kit bound, before the game starts: the wall clock and,
    // when recording, the header's build and the store's entries as they are now.
    bool Start(engine::Engine& engine, const engine::PlayerPrefs& prefs, std::string* error);
    // A replay stops after its last frame and shows in the window at its own screen size.
    void Adjust(engine::AppOptions& app) const;
    // The backend the loop runs: INNER, or a recording (of a run starting in SCENE) or a
    // replay around it.
    engine::AppBackend& Wrap(engine::AppBackend& inner, const std::string& scene);
    // Why the recording is not whole, or "".
    std::string Problem() const;

  private:
    app::Options _options;
    std::optional<engine::Recording> _recording;
    engine::RecordingHeader _header;
    std::unique_ptr<engine::AppBackend> _wrapper;
    engine::RecordingBackend* _recorder = nullptr;
};

}  // namespace app
