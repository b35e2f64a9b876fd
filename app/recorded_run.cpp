// Recording and replaying a run: the checks, the store, the clock and the backend around it.
#include "app/recorded_run.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/recording_backend.h"
#include "engine/platform/recording_reader.h"
#include "engine/platform/replay_backend.h"
#include "engine/prefs/player_prefs.h"
#include "kit/utils/kite_services.h"

namespace app {

namespace {

// A replay given a flag that would make another game than the recorded one.
std::string Conflict(const std::string& flag, const std::string& given, const std::string& path,
                     const std::string& recorded) {
    return engine::Format(
        "{0} {1} conflicts with the recording '{2}', which was made with {0} {3}; leave {0} "
        "out (a replay plays the recorded game)",
        flag, given, path, recorded);
}

std::string BuildMismatch(const std::string& path, const engine::BuildIdentity& recorded,
                          const engine::BuildIdentity& current, const std::string& assetsDir) {
    // When both code and assets differ, only the code is reported. Prepare calls this only after
    // one of the two differed, so reaching the second message means the assets did.
    if (recorded.code != current.code) {
        return engine::Format(
            "the recording '{0}' was made by another build of the game (version {1}, code {2}; "
            "this is version {3}, code {4}): its input would play a different game, so it is "
            "not replayed; replay it with the build that made it",
            path, recorded.version, recorded.code, current.version, current.code);
    }
    return engine::Format(
        "the recording '{0}' was made with other assets (assets {1}; the folder '{2}' is {3}): "
        "its input would play a different game, so it is not replayed; replay it on the assets "
        "it was made with (--assets DIR)",
        path, recorded.assets, assetsDir, current.assets);
}

}  // namespace

RecordedRun::RecordedRun() = default;
RecordedRun::~RecordedRun() = default;

// Without --replay the given options are kept as they are. With it, the recording is read and
// checked in full before any option is replaced, and _recording is set last, so Replaying() stays
// false after a refusal.
bool RecordedRun::Prepare(const app::Options& given, std::string* error) {
    _options = given;
    if (given.replayPath.empty())
        return true;
    const std::string& path = given.replayPath;
    std::optional<engine::Recording> recording = engine::ReadRecording(path, error);
    if (!recording)
        return false;
    const engine::RecordingHeader& header = recording->header;
    const std::string assetsDir =
        given.assetsDir.empty() ? engine::EngineSettings{}.assetsDir : given.assetsDir;
    std::optional<engine::BuildIdentity> current = engine::CurrentBuildIdentity(assetsDir, error);
    if (!current)
        return false;
    if (header.build.code != current->code || header.build.assets != current->assets) {
        *error = BuildMismatch(path, header.build, *current, assetsDir);
        return false;
    }
    std::optional<engine::sdk::DesktopAdvertsMode> ads =
        engine::sdk::ParseDesktopAdvertsMode(header.ads);
    if (!ads) {
        *error = engine::Format(
            "the recording '{0}' names the advert mode '{1}', which this build does not know; "
            "record the run again",
            path, header.ads);
        return false;
    }
    // A flag that repeats the recorded value is accepted: --scene, --seed and --ads are refused
    // only when they differ. The seed needs seedGiven, because its default of 1 would otherwise
    // clash with a recording made with seed 7.
    if (!given.scene.empty() && given.scene != header.scene) {
        *error = Conflict("--scene", given.scene, path, header.scene);
        return false;
    }
    if (given.seedGiven && given.seed != header.seed) {
        *error = Conflict("--seed", std::to_string(given.seed), path, std::to_string(header.seed));
        return false;
    }
    if (given.ads && *given.ads != *ads) {
        *error = Conflict("--ads", engine::sdk::NameOf(*given.ads), path, header.ads);
        return false;
    }
    _options.scene = header.scene;
    _options.seed = header.seed;
    _options.ads = ads;
    // The replay's events are not the player's: written only where --events says.
    if (_options.eventsPath.empty())
        _options.eventsPath = "/dev/null";
    // header refers into the local recording, so this move must stay after its last use.
    _recording = std::move(recording);
    return true;
}

// Needs a Prepare that accepted a replay, because it reads _recording without asking. On success
// the store is left open, which is how RunChecked knows not to open another.
bool RecordedRun::OpenReplayStore(engine::PlayerPrefs& prefs, std::string* error) {
    std::string path = _options.prefsPath;
    std::error_code failure;
    if (path.empty()) {
        path = engine::PlayerPrefs::kInMemory;
    } else if (path != engine::PlayerPrefs::kInMemory && std::filesystem::exists(path, failure)) {
        *error = engine::Format(
            "--prefs '{0}' already exists: a replay starts its store from the recording's "
            "entries and never overwrites a player's progress; give a new file or leave --prefs "
            "out",
            path);
        return false;
    }
    if (!prefs.Open(path, error))
        return false;
    for (const engine::PrefEntry& entry : _recording->header.prefs) {
        // Stays false when the store refuses the entry or the switch does not list its type; a
        // store lacking one entry would not be the recorded one.
        bool written = false;
        switch (entry.Type()) {
            case engine::PrefType::Int:
                written = prefs.SetInt(entry.key, std::get<std::int32_t>(entry.value));
                break;
            case engine::PrefType::Float:
                written = prefs.SetFloat(entry.key, std::get<float>(entry.value));
                break;
            case engine::PrefType::String:
                written = prefs.SetString(entry.key, std::get<std::string>(entry.value));
                break;
        }
        if (!written) {
            *error = engine::Format(
                "cannot seed the replay's store '{0}' with the recording's entry '{1}'; see the "
                "log above",
                path, entry.key);
            return false;
        }
    }
    return true;
}

// Needs the kit bound, since it reads and replaces the kit's clock, and must run before the game
// changes the store, because the recording's header copies the entries as they stand now. A plain
// run leaves the clock alone.
bool RecordedRun::Start(engine::Engine& engine, const engine::PlayerPrefs& prefs,
                        std::string* error) {
    if (!Replaying() && !Recording())
        return true;
    using Clock = std::chrono::system_clock;
    const int64_t start = Replaying() ? _recording->header.clockStart
                                      : Kite::Services::Now().time_since_epoch().count();
    // The wall clock moves with the engine's real seconds: the same in the replay.
    Kite::Services::SetClock([&engine, start] {
        // start is read as a count of system_clock ticks; at an unscaledTime of 2.5 the clock
        // shows start plus 2.5 seconds. The lambda copies start but refers to the engine, so the
        // clock must not be read after the engine is gone.
        return Kite::LocalDateTime(Clock::duration(start)) +
               std::chrono::duration_cast<Clock::duration>(
                   std::chrono::duration<double>(engine.time.unscaledTime));
    });
    if (!Recording())
        return true;
    std::optional<engine::BuildIdentity> build =
        engine::CurrentBuildIdentity(engine.AssetsDir(), error);
    if (!build)
        return false;
    _header.build = *build;
    _header.seed = _options.seed;
    // The resolved mode, not the flag: a headless run without --ads records Watch, and a replay in
    // a window then keeps it instead of defaulting to Screen.
    _header.ads = engine::sdk::NameOf(AdvertsModeFor(_options));
    _header.headless = _options.headless;
    _header.clockStart = start;
    _header.prefs = prefs.Entries();
    return true;
}

void RecordedRun::Adjust(engine::AppOptions& app) const {
    if (!Replaying())
        return;
    app.liveInput = false;
    const int frames = static_cast<int>(_recording->frames.size());
    // The shorter limit wins: with 600 recorded frames, --frames 200 stops at 200, while --frames
    // 1000 or no flag stops at 600. A recording without frames leaves the limit alone.
    if (frames > 0)
        app.frames = std::min(app.frames.value_or(frames), frames);
    app.window.title += " (replay of " + _options.replayPath + ")";
    if (!_options.windowSize) {
        // The recorded screen, halved until it fits a desktop's height.
        glm::vec2 size = _recording->header.screenSize;
        // A 1440x3200 screen becomes 720x1600 and then 360x800; 1080x2340 stops at 540x1170. Both
        // sides halve together, which keeps the shape, and the test for 128 keeps halving from
        // taking the width under 64.
        while (size.y > 1200 && size.x >= 128)
            size *= 0.5f;
        app.window.width = std::max(64, static_cast<int>(size.x));
        app.window.height = std::max(64, static_cast<int>(size.y));
    }
}

// This object owns the wrapper it returns, so the reference holds only while the RecordedRun lives
// and no second Wrap replaces it. INNER stays owned by the caller.
engine::AppBackend& RecordedRun::Wrap(engine::AppBackend& inner, const std::string& scene) {
    if (Replaying()) {
        _wrapper = std::make_unique<engine::ReplayBackend>(inner, *_recording, !_options.headless);
    } else if (Recording()) {
        _header.scene = scene;
        auto recorder =
            std::make_unique<engine::RecordingBackend>(inner, _options.recordPath, _header);
        // Keeps the recorder's own type for Problem, taken before ownership moves into _wrapper,
        // which knows only the base.
        _recorder = recorder.get();
        _wrapper = std::move(recorder);
    } else {
        return inner;
    }
    return *_wrapper;
}

std::string RecordedRun::Problem() const {
    return _recorder != nullptr ? _recorder->Problem() : std::string();
}

}  // namespace app
