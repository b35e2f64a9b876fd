// Renames an unreadable store file (and its WAL companions) to a free timestamped name.
#include "engine/prefs/move_aside.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Sets a store file aside under a name that nothing else uses, then brings its companions after
// it. MoveAside tries numbered names in turn: NameIsFree rules out the taken ones, and
// RenameNoReplace catches a name taken since that check. MoveCompanions runs only once the main
// file has moved, and its outcome does not change the result.
const char* const kCompanionSuffixes[] = {"-wal", "-shm"};

// Links are not followed, so a dangling link counts as existing. So does a path whose status
// cannot be read, since only a definite "not found" means free.
bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() !=
           std::filesystem::file_type::not_found;
}

// The companion names must be free too, or the moved database would end up beside another store's
// WAL.
bool NameIsFree(const std::string& target) {
    if (Exists(target))
        return false;
    for (const char* suffix : kCompanionSuffixes) {
        if (Exists(target + suffix))
            return false;
    }
    return true;
}

void MoveCompanions(const std::string& path, const std::string& target) {
    for (const char* suffix : kCompanionSuffixes) {
        std::string companion = path + suffix;
        std::error_code failure;
        auto size = std::filesystem::file_size(companion, failure);
        if (failure)
            continue;  // not there
        // An empty companion holds nothing to recover.
        if (size == 0) {
            std::filesystem::remove(companion, failure);
        } else {
            // A stale WAL must not follow into the fresh store; keep it with its database.
            RenameNoReplace(companion, target + suffix);
        }
    }
}

}  // namespace

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // The file system or the kernel does not know the flag. A plain rename would replace the
    // target, hence the separate check before it.
    if (errno == EINVAL || errno == ENOSYS) {
        if (Exists(to))
            return EEXIST;
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    return errno;
}

// The stamp has one-second resolution, so two moves within a second share it and rely on
// MoveAside's numbering.
std::string MoveAsideStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

bool MoveAside(const std::string& path, const std::string& stamp, std::string* movedTo,
               std::string* error) {
    const std::string base = path + ".corrupt-" + stamp;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        // The first try is the bare name, the second ends in "-2", the last in "-1000".
        std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        if (!NameIsFree(target))
            continue;
        int failure = RenameNoReplace(path, target);
        if (failure == EEXIST)
            continue;  // taken between the check and the rename
        // Any other failure, such as a missing source or no permission, would not be cured by
        // another name.
        if (failure != 0) {
            if (error != nullptr) {
                *error = "cannot move '" + path + "' to '" + target + "' (" +
                         std::strerror(failure) + ")";
            }
            return false;
        }
        MoveCompanions(path, target);
        if (movedTo != nullptr)
            *movedTo = target;
        return true;
    }
    if (error != nullptr)
        *error = "no free name left for moving '" + path + "' aside";
    return false;
}

}  // namespace engine
