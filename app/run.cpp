/*
 * Plays the game once, from parsed options to an exit code. Run refuses unusable options, settles
 * the assets folder and opens the log; RunChecked then builds the parts in the order they depend
 * on each other: replay checks, engine, store, modules, kit, game start, first scene, and last the
 * backend with the autoplay player and the recorder wrapped around it. A failure on the way prints
 * its reason and returns at once. After the loop nothing returns early, so a late problem still
 * turns a success into a failure while the remaining outputs are written.
 */
#include "app/run.h"

#include "app/assets_location.h"
#include "app/recorded_run.h"
#include "app/start_checks.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/check_data.h"
#include "engine/data/dump.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/asset_name_resolver.h"
#include "engine/platform/sdk/desktop_sdk.h"
#include "engine/platform/sdk/events_file.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_checkpoint.h"
#include "engine/prefs/prefs_location.h"
#include "game/data/mission_check.h"
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"
#include "tools/autoplay/autoplay_backend.h"

namespace app {

namespace {

// Joins the mission problems to the engine's own, so that one count and one exit code cover both:
// 1 when anything was listed, 0 when nothing was.
int CheckData(engine::Engine& engine) {
    engine::AssetNameResolver names(engine.AssetsDir());
    engine::DataCheckResult result = engine::CheckAllData(engine, names, game::StartupAssets());
    for (std::string& problem : game::CheckMissions(engine))
        result.problems.push_back(std::move(problem));
    for (const std::string& problem : result.problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    if (!result.problems.empty()) {
        std::fprintf(stderr, "cranequay: %zu problem(s) in %d asset file(s)\n",
                     result.problems.size(), result.filesChecked);
        return 1;
    }
    std::printf("cranequay: all %d asset files are valid\n", result.filesChecked);
    return 0;
}

bool WriteDump(const engine::Engine& engine, const std::string& path) {
    const std::string text = engine::DumpState(engine).dump(2) + "\n";
    int failure = 0;  // the first errno
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        failure = errno;
    } else {
        // A full disk may show only when buffered text is flushed or the file closed, so all three
        // steps are checked. fclose runs even after a failed write, and failure == 0 keeps it from
        // replacing the earlier errno.
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0)
            failure = errno;
        if (std::fclose(file) != 0 && failure == 0)
            failure = errno;
    }
    if (failure != 0) {
        std::fprintf(stderr, "cranequay: cannot write the dump file '%s' (%s)\n", path.c_str(),
                     std::strerror(failure));
    }
    return failure == 0;
}

// The outside-SDK stand-ins, writing their events to --events PATH (default: beside the
// preference store in the user's data folder).
bool InstallSdk(engine::Engine& engine, const Options& options,
                std::shared_ptr<const engine::sdk::EventsFile>* events) {
    std::string error;
    engine::sdk::DesktopSdkOptions sdkOptions;
    sdkOptions.eventsPath = options.eventsPath;
    sdkOptions.controllerRumble = !options.headless;
    sdkOptions.adverts = AdvertsModeFor(options);
    // Never empty on a replay, where RecordedRun::Prepare puts /dev/null for an unset --events;
    // only other runs reach the default path.
    if (sdkOptions.eventsPath.empty()) {
        std::optional<std::string> path = engine::sdk::DefaultEventsPath(&error);
        if (!path) {
            std::fprintf(stderr, "cranequay: %s\n", error.c_str());
            return false;
        }
        sdkOptions.eventsPath = *path;
    }
    std::optional<engine::sdk::SdkBackends> backends =
        engine::sdk::MakeDesktopSdk(sdkOptions, engine.time, &error, events);
    if (!backends) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return false;
    }
    engine.AddModule<engine::sdk::SdkServices>(std::move(*backends));
    return true;
}

// Everything after the command line's paths were found usable and the log opened.
int RunChecked(const Options& given) {
    std::string error;
    RecordedRun recorded;  // a replay's recording decides the scene, seed, adverts and store
    if (!recorded.Prepare(given, &error)) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return 2;
    }
    // From here on read options, not given: on a replay the two can differ in scene, seed, adverts
    // and events path.
    const Options& options = recorded.Options();
    engine::EngineSettings settings;
    settings.seed = options.seed;
    if (!options.assetsDir.empty())
        settings.assetsDir = options.assetsDir;
    engine::PlayerPrefs prefs;  // declared first: outlives every component that writes it
    engine::Engine engine(settings);

    if (options.checkData)
        return CheckData(engine);

    std::string prefsPath = options.prefsPath;
    if (recorded.Replaying()) {
        if (!recorded.OpenReplayStore(prefs, &error)) {
            std::fprintf(stderr, "cranequay: %s\n", error.c_str());
            return 2;
        }
    } else if (prefsPath.empty()) {
        std::optional<std::string> path = engine::DefaultPrefsPath(&error);
        if (!path) {
            std::fprintf(stderr, "cranequay: %s\n", error.c_str());
            return 1;
        }
        prefsPath = *path;
    }
    // A replay's store is already open here, while prefsPath may still be empty; the IsOpen test
    // keeps it from being opened a second time.
    if (!prefs.IsOpen() && !prefs.Open(prefsPath, &error)) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return 1;
    }
    engine.prefs = &prefs;
    engine.AddModule<engine::PrefsCheckpoint>();
    // Sound plays on the system's device in a window; headless runs play into the null one.
    engine::AudioSettings audio;
    audio.device =
        options.headless ? engine::AudioDeviceKind::Null : engine::AudioDeviceKind::System;
    engine.AddModule<engine::AudioModule>(audio);
    std::shared_ptr<const engine::sdk::EventsFile> events;
    if (!InstallSdk(engine, options, &events))
        return 1;
    Kite::ServicesBinding kite(engine);  // the kit's static code works on this run
    // Has to sit between the binding, whose clock it uses, and StartGame: what the game writes to
    // the store at its start must not slip into the recorded entries.
    if (!recorded.Start(engine, prefs, &error)) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return 1;
    }

    if (!engine.scenes.LoadBuildOrder(&error)) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return 1;
    }
    if (!game::StartGame(engine, &error)) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return 1;
    }
    // Without --scene the scene at index 0 of the build order is taken, which is why
    // LoadBuildOrder comes first.
    std::string first =
        options.scene.empty() ? engine.scenes.SceneNameByBuildIndex(0) : options.scene;
    if (first.empty()) {
        std::fprintf(stderr, "cranequay: the build order lists no scene\n");
        return 1;
    }
    if (!engine.scenes.SceneExists(first)) {
        std::fprintf(stderr, "cranequay: unknown scene '%s'\n", first.c_str());
        return 1;
    }
    // A scene refused for its data (the first or one the game loads later) ends the run: it
    // would go on without it as if nothing were wrong.
    std::string refused;
    // Set before the first LoadScene so that its refusal is caught too. Only the first reason is
    // kept, and it is printed after the loop.
    engine.scenes.onLoadRefused = [&](const std::string& scene, const std::string& reason) {
        if (refused.empty()) {
            refused = "scene '" + scene + "' was refused: " + reason +
                      " (cranequay --check-data lists every problem)";
        }
        engine.Quit();
    };
    engine.scenes.LoadScene(first);

    // A window, or headless frames of exactly 1/60 s, until a quit or the limit.
    engine::AppOptions app;
    app.headless = options.headless;
    if (options.windowSize) {
        app.window.width = options.windowSize->first;
        app.window.height = options.windowSize->second;
    }
    app.frames = options.frames;
    app.seconds = options.seconds;
    app.screenshotPath = options.screenshotPath;
    // Must follow the limits and window size set above, which it lowers or respects, and precede
    // MakeBackend, which is given the result.
    recorded.Adjust(app);
    std::unique_ptr<engine::AppBackend> backend = engine::MakeBackend(app);
    std::function<int()> playerCode;  // the autoplay player's exit code, once the run ends
    if (options.autoplay) {
        // The player ends the run itself (done or stalled); only --frames or --seconds cut it.
        app.headlessFrameCap = std::numeric_limits<int>::max();
        autoplay::AutoplaySettings play;
        play.mission = first;
        play.lingerSeconds = options.headless ? 0 : 2;  // a watcher sees the end
        if (options.scene.empty()) {
            // From the splash through the menu, mission after mission.
            autoplay::MenuRunSettings run;
            run.missions = options.missions.value_or(1);
            run.rewarded = options.autoplayRewarded;
            run.lingerSeconds = play.lingerSeconds;
            run.level = play;
            auto wrapped =
                std::make_unique<autoplay::MenuAutoplayBackend>(std::move(backend), engine, run);
            // The raw pointer is taken before the move and stays good after it, because moving a
            // unique_ptr does not move the object. backend owns the player until this function
            // returns, which is later than the call to playerCode.
            playerCode = [player = wrapped.get()] {
                return player->Player().RunEnded().ExitCode();
            };
            backend = std::move(wrapped);
        } else {
            auto wrapped =
                std::make_unique<autoplay::AutoplayBackend>(std::move(backend), engine, play);
            playerCode = [player = wrapped.get()] {
                return player->Player().RunEnded().ExitCode();
            };
            backend = std::move(wrapped);
        }
    }
    // The recorder goes outside the autoplay player, so the player's taps are in the recording and
    // can be replayed without it.
    int code = engine::RunApp(engine, recorded.Wrap(*backend, first), app);
    if (!recorded.Problem().empty())
        code = code != 0 ? code : 1;
    // The larger code wins: a loop that ended with 0 still gives 1 when the player failed or
    // stalled.
    if (playerCode)
        code = std::max(code, playerCode());
    if (!refused.empty()) {
        std::fprintf(stderr, "cranequay: %s\n", refused.c_str());
        code = 1;
    }
    // Written while the engine is still alive, and even after a failed run, so the dump shows the
    // state the run ended in.
    if (!options.dumpPath.empty() && !WriteDump(engine, options.dumpPath))
        code = 1;
    if (!events->Problem().empty()) {
        std::fprintf(stderr, "cranequay: %s\n", events->Problem().c_str());
        code = code != 0 ? code : 1;
    }
    return code;
}

}  // namespace

int Run(const Options& options) {
    if (std::string problem = StartProblem(options); !problem.empty()) {
        std::fprintf(stderr, "cranequay: %s\n", problem.c_str());
        return 2;
    }
    std::string error;
    std::optional<AssetsSearch> search = ThisRunsAssetsSearch(options.assetsDir, &error);
    // Without a search the conditional leaves assetsDir empty too, so the one test below prints
    // whichever step's message is in error.
    std::optional<std::string> assetsDir = search ? FindAssetsDir(*search, &error) : std::nullopt;
    if (!assetsDir) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return 2;
    }
    // A copy carrying the folder that was found, so that a replay's build check and the engine use
    // the same one.
    Options located = options;
    located.assetsDir = *assetsDir;
    if (!options.logPath.empty()) {
        if (!engine::Log::OpenFile(options.logPath, &error)) {
            std::fprintf(stderr, "cranequay: %s\n", error.c_str());
            return 2;
        }
    }
    // By the time this returns the engine, store and backend are destroyed, so what they log on
    // the way out comes before the file is closed.
    int code = RunChecked(located);
    if (!options.logPath.empty()) {
        engine::Log::CloseFile();
        if (!engine::Log::FileProblem().empty()) {
            std::fprintf(stderr, "cranequay: %s\n", engine::Log::FileProblem().c_str());
            code = code != 0 ? code : 1;
        }
    }
    return code;
}

}  // namespace app
