// Start-up checks of the command line's folders and output files.
#include "app/start_checks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/format.h"

namespace app {

namespace fs = std::filesystem;

std::string AssetsFolderProblem(const std::string& dir) {
    std::error_code failure;
    if (!fs::exists(dir, failure)) {
        return engine::Format(
            "the assets folder '{0}' given with --assets does not exist; give the folder that "
            "holds build.json, scenes/, prefabs/ and resources/",
            dir);
    }
    if (!fs::is_directory(dir, failure))
        return engine::Format("--assets '{0}' is a file, not a folder; give an assets folder", dir);
    fs::directory_iterator listing(dir, failure);
    if (failure || access(dir.c_str(), R_OK | X_OK) != 0) {
        return engine::Format(
            "the assets folder '{0}' cannot be read ({1}); make it readable or give another "
            "folder with --assets",
            dir, failure ? failure.message() : std::strerror(errno));
    }
    return {};
}

std::string OutputFileProblem(const std::string& flag, const std::string& path) {
    std::error_code failure;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    auto refuse = [&](const std::string& why) {
        return engine::Format(
            "{0} '{1}' cannot be written: {2}; give a writable path with {0} PATH", flag, path,
            why);
    };
    if (fs::is_directory(path, failure))
        return refuse("it is a folder");
    if (!fs::is_directory(folder, failure))
        return refuse(engine::Format("there is no folder '{0}'", folder.string()));
    if (fs::exists(path, failure)) {
        if (access(path.c_str(), W_OK) != 0)
            return refuse(std::strerror(errno));
    } else if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return refuse(engine::Format("the folder '{0}' is not writable ({1})", folder.string(),
                                     std::strerror(errno)));
    }
    return {};
}

std::string StartProblem(const Options& options) {
    if (!options.assetsDir.empty()) {
        if (std::string problem = AssetsFolderProblem(options.assetsDir); !problem.empty())
            return problem;
    }
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--log", &options.logPath},
        {"--dump", &options.dumpPath},
        {"--screenshot", &options.screenshotPath},
        {"--record", &options.recordPath},
    };
    for (const auto& [flag, path] : outputs) {
        if (path->empty())
            continue;
        if (std::string problem = OutputFileProblem(flag, *path); !problem.empty())
            return problem;
    }
    return {};
}

}  // namespace app
