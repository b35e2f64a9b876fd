// Start-up checks of the command line's folders and output files.
#include "app/start_checks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/assets_location.h"
#include "engine/core/format.h"

namespace app {

namespace fs = std::filesystem;

std::string OutputFileProblem(const std::string& flag, const std::string& path) {
    std::error_code failure;
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "run.log" has an empty parent path, which is_directory would reject, so
    // the current folder is checked instead.
    if (folder.empty())
        folder = ".";
    auto refuse = [&](const std::string& why) {
        return engine::Format(
            "{0} '{1}' cannot be written: {2}; give a writable path with {0} PATH", flag, path,
            why);
    };
    // The error_code overloads return false instead of throwing, so a path that does not exist yet
    // falls through to the folder checks.
    if (fs::is_directory(path, failure))
        return refuse("it is a folder");
    if (!fs::is_directory(folder, failure))
        return refuse(engine::Format("there is no folder '{0}'", folder.string()));
    // An existing file needs only its own write permission; a new one needs write and search
    // permission on the folder that will hold it.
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
        if (std::string problem = AssetsFolderProblem(options.assetsDir, AssetsOrigin::Given);
            !problem.empty())
            return problem;
    }
    // Table order decides which problem is reported when several paths are bad.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--log", &options.logPath},
        {"--dump", &options.dumpPath},
        {"--screenshot", &options.screenshotPath},
        {"--record", &options.recordPath},
    };
    for (const auto& [flag, path] : outputs) {
        // Without this skip, an empty path would be checked against the current folder, and an
        // unwritable one would stop a run that writes no such file.
        if (path->empty())
            continue;
        if (std::string problem = OutputFileProblem(flag, *path); !problem.empty())
            return problem;
    }
    return {};
}

}  // namespace app
