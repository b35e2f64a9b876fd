// Default preference-store path and creation of its folder.
#include "engine/prefs/prefs_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

}  // namespace

std::optional<std::string> DefaultPrefsPath(std::string* error) {
    return DefaultPrefsPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
}

std::optional<std::string> DefaultPrefsPath(const char* xdgDataHome, const char* home,
                                            std::string* error) {
    std::filesystem::path dataHome;
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
        dataHome = xdgDataHome;
    } else if (IsSet(home)) {
        dataHome = std::filesystem::path(home) / ".local" / "share";
    } else {
        if (error != nullptr) {
            *error =
                "cannot find a folder for the preference store: neither XDG_DATA_HOME nor HOME "
                "is set; set one of them or pass --prefs PATH";
        }
        return std::nullopt;
    }
    return (dataHome / "cranequay" / "prefs.db").string();
}

bool MakeFolderFor(const std::string& path, std::string* folder, std::string* reason) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty())
        return true;  // a bare file name lives in the working folder
    std::error_code failure;
    std::filesystem::create_directories(parent, failure);
    if (!failure && std::filesystem::is_directory(parent, failure))
        return true;
    *folder = parent.string();
    *reason = failure ? failure.message() : "a file of that name is in the way";
    return false;
}

bool EnsureFolderFor(const std::string& path, std::string* error) {
    std::string folder, reason;
    if (MakeFolderFor(path, &folder, &reason))
        return true;
    if (error != nullptr) {
        *error = "cannot create the folder '" + folder + "' for the preference store (" + reason +
                 "); make it writable or pass --prefs PATH with a writable place";
    }
    return false;
}

}  // namespace engine
