// Finding the assets folder: --assets, beside the executable, or the build folder's checkout.
#include "app/assets_location.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/format.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The three ways a folder can fail, in the order AssetsFolderProblem tests them. TextsOf fills
// them by position, so the fields and its brace lists must keep the same order.
struct OriginTexts {
    const char* missing;     // {0}: the folder
    const char* notFolder;   // {0}: the folder
    const char* unreadable;  // {0}: the folder, {1}: why
};

OriginTexts TextsOf(AssetsOrigin origin) {
    switch (origin) {
        case AssetsOrigin::Given:
            return {
                "the assets folder '{0}' given with --assets does not exist; give the folder "
                "that holds build.json, scenes/, prefabs/ and resources/",
                "--assets '{0}' is a file, not a folder; give an assets folder",
                "the assets folder '{0}' cannot be read ({1}); make it readable or give another "
                "folder with --assets"};
        case AssetsOrigin::BesideExecutable:
            return {
                "the assets folder '{0}' was not found beside the executable; reinstall or "
                "pass --assets DIR",
                "the assets folder '{0}' beside the executable is a file, not a folder; "
                "reinstall or pass --assets DIR",
                "the assets folder '{0}' beside the executable cannot be read ({1}); make it "
                "readable, reinstall or pass --assets DIR"};
        // Leaves the switch for the return below, which also gives the function a value on the
        // path the compiler sees after the switch.
        case AssetsOrigin::Checkout:
            break;
    }
    return {
        "the assets folder '{0}' of the checkout this build was made from is gone; "
        "rebuild from a checkout, install the game (./play --install DIR) or pass --assets "
        "DIR",
        "the assets folder '{0}' of the checkout this build was made from is a file, not a "
        "folder; restore the checkout or pass --assets DIR",
        "the assets folder '{0}' of the checkout this build was made from cannot be read "
        "({1}); make it readable or pass --assets DIR"};
}

// Compares what the paths lead to on disk, not their spelling, so a symbolic link or a '..' in one
// of them does not matter. An empty path or a failed lookup counts as different, which keeps
// FindAssetsDir away from the checkout.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code failure;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, failure) && !failure;
}

// Overwrites ERROR either way: it ends up empty exactly when DIR is returned. ERROR must not be
// null.
std::optional<std::string> Checked(const std::string& dir, AssetsOrigin origin,
                                   std::string* error) {
    *error = AssetsFolderProblem(dir, origin);
    if (!error->empty())
        return std::nullopt;
    return dir;
}

}  // namespace

std::string AssetsFolderProblem(const std::string& dir, AssetsOrigin origin) {
    const OriginTexts texts = TextsOf(origin);
    std::error_code failure;
    if (!fs::exists(dir, failure))
        return engine::Format(texts.missing, dir);
    if (!fs::is_directory(dir, failure))
        return engine::Format(texts.notFolder, dir);
    // Opening the listing tests read permission; access adds the search permission needed to open
    // files inside. For an ordinary user, a folder of mode 0444 can be listed but fails on X_OK.
    // errno is read only when the listing opened, so it belongs to access.
    fs::directory_iterator listing(dir, failure);
    if (failure || access(dir.c_str(), R_OK | X_OK) != 0)
        return engine::Format(texts.unreadable, dir,
                              failure ? failure.message() : std::strerror(errno));
    return {};
}

std::optional<std::string> FindAssetsDir(const AssetsSearch& search, std::string* error) {
    // A folder named by hand is final: when it fails its check the run is refused, with no
    // fallback to the other two places.
    if (!search.given.empty())
        return Checked(search.given, AssetsOrigin::Given, error);
    const std::string beside = (search.executableDir / "assets").string();
    // Mere existence decides: a plain file called assets here also rules out the checkout and gets
    // the not-a-folder message below.
    std::error_code failure;
    // Only a build that has not been installed falls back on the checkout: an installed copy
    // must never quietly run on a source folder that happens to still be there.
    if (!fs::exists(beside, failure) && SameFolder(search.executableDir, search.buildDir))
        return Checked(search.checkoutAssetsDir, AssetsOrigin::Checkout, error);
    return Checked(beside, AssetsOrigin::BesideExecutable, error);
}

std::optional<AssetsSearch> ThisRunsAssetsSearch(const std::string& given, std::string* error) {
    AssetsSearch search;
    search.given = given;
    search.buildDir = CQ_BUILD_DIR;
    search.checkoutAssetsDir = CQ_ASSETS_DIR;
    if (!given.empty())
        return search;  // the executable's folder does not matter
    std::error_code failure;
    // The kernel's link to the running program, so the answer depends neither on argv[0] nor on
    // the working folder.
    fs::path executable = fs::read_symlink("/proc/self/exe", failure);
    if (failure) {
        *error = engine::Format(
            "cannot tell which folder the executable is in, to find its assets beside it ({0}); "
            "pass --assets DIR",
            failure.message());
        return std::nullopt;
    }
    search.executableDir = executable.parent_path();
    return search;
}

}  // namespace app
