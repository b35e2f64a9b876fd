#include "app/run.h"

#include <cstdio>
#include <fstream>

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
#include "game/flow/game_start.h"
#include "kit/utils/kite_services.h"

namespace app {

namespace {

int CheckData(engine::Engine& engine) {
    engine::AssetNameResolver names(engine.AssetsDir());
    engine::DataCheckResult result = engine::CheckAllData(engine, names);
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
    std::ofstream file(path);
    if (!file) {
        std::fprintf(stderr, "cranequay: cannot write the dump file '%s'\n", path.c_str());
        return false;
    }
    file << engine::DumpState(engine).dump(2) << "\n";
    return static_cast<bool>(file);
}

// The outside-SDK stand-ins, writing their events to --events PATH (default: beside the
// preference store in the user's data folder).
bool InstallSdk(engine::Engine& engine, const Options& options) {
    std::string error;
    engine::sdk::DesktopSdkOptions sdkOptions;
    sdkOptions.eventsPath = options.eventsPath;
    sdkOptions.controllerRumble = !options.headless;
    if (sdkOptions.eventsPath.empty()) {
        std::optional<std::string> path = engine::sdk::DefaultEventsPath(&error);
        if (!path) {
            std::fprintf(stderr, "cranequay: %s\n", error.c_str());
            return false;
        }
        sdkOptions.eventsPath = *path;
    }
    std::optional<engine::sdk::SdkBackends> backends =
        engine::sdk::MakeDesktopSdk(sdkOptions, engine.time, &error);
    if (!backends) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return false;
    }
    engine.AddModule<engine::sdk::SdkServices>(std::move(*backends));
    return true;
}

}  // namespace

int Run(const Options& options) {
    if (!options.logPath.empty()) {
        std::string error;
        if (!engine::Log::OpenFile(options.logPath, &error)) {
            std::fprintf(stderr, "cranequay: %s\n", error.c_str());
            return 2;
        }
    }
    engine::EngineSettings settings;
    settings.seed = options.seed;
    engine::PlayerPrefs prefs;  // declared first: outlives every component that writes it
    engine::Engine engine(settings);

    if (options.checkData)
        return CheckData(engine);

    std::string error;
    std::string prefsPath = options.prefsPath;
    if (prefsPath.empty()) {
        std::optional<std::string> path = engine::DefaultPrefsPath(&error);
        if (!path) {
            std::fprintf(stderr, "cranequay: %s\n", error.c_str());
            return 1;
        }
        prefsPath = *path;
    }
    if (!prefs.Open(prefsPath, &error)) {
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
    if (!InstallSdk(engine, options))
        return 1;
    Kite::ServicesBinding kite(engine);  // the kit's static code works on this run

    if (!engine.scenes.LoadBuildOrder(&error)) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return 1;
    }
    if (!game::StartGame(engine, &error)) {
        std::fprintf(stderr, "cranequay: %s\n", error.c_str());
        return 1;
    }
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
    engine.scenes.LoadScene(first);

    // A window, or headless frames of exactly 1/60 s, until a quit or the limit.
    engine::AppOptions app;
    app.headless = options.headless;
    app.frames = options.frames;
    app.seconds = options.seconds;
    app.screenshotPath = options.screenshotPath;
    int code = engine::RunApp(engine, app);
    if (!options.dumpPath.empty() && !WriteDump(engine, options.dumpPath))
        return 1;
    return code;
}

}  // namespace app
