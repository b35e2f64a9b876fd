// The identity of the game a run plays: the code it was built from and the assets it reads.
// A recording carries it, and a replay on another build or other assets is refused, because
// the same input would play a different game.
//
//   code    Application::CodeIdentity(): a hash of the sources, made by the build
//   assets  a hash of every file of the assets folder (relative path and contents), taken
//           when a recording is written or read
#pragma once

#include <optional>
#include <string>

namespace engine {

struct BuildIdentity {
    std::string version;  // for people reading a recording; the hashes decide
    std::string code;
    std::string assets;
};

// Sixteen hex digits over every regular file under DIR, in path order. Nothing, with a
// reason, when the folder or a file in it cannot be read.
std::optional<std::string> HashAssetsFolder(const std::string& dir, std::string* error);

// This executable on the assets folder DIR.
std::optional<BuildIdentity> CurrentBuildIdentity(const std::string& assetsDir, std::string* error);

}  // namespace engine
