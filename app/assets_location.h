// Which assets folder a run uses. An installed game finds the folder "assets" beside its
// executable, wherever it was installed and whatever the working folder; --assets DIR wins.
// The checkout's own folder (compiled in) serves only the executable in the build folder it
// was linked in, so a developer's build runs without installing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Where a candidate folder came from: it decides what the message tells the player to do.
enum class AssetsOrigin { Given, BesideExecutable, Checkout };

// An assets folder the run can list and read; "" when it can, else one line saying what to do.
std::string AssetsFolderProblem(const std::string& dir, AssetsOrigin origin);

struct AssetsSearch {
    std::string given;                    // --assets DIR (relative: to the working folder)
    std::filesystem::path executableDir;  // the folder of the running executable
    std::filesystem::path buildDir;       // the folder the executable was linked in
    std::string checkoutAssetsDir;        // the source checkout's assets, for buildDir only
};

// The assets folder of SEARCH, checked to be a readable folder; nothing, with ERROR saying
// what to do, when there is none.
std::optional<std::string> FindAssetsDir(const AssetsSearch& search, std::string* error);

// The search of this run: the running executable's folder and the compiled-in build folder.
std::optional<AssetsSearch> ThisRunsAssetsSearch(const std::string& given, std::string* error);

}  // namespace app
