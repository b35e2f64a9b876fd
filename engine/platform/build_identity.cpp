// The build identity: the code's hash from the build, the assets' hash read from the folder.
#include "engine/platform/build_identity.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/application_info.h"
#include "engine/core/fnv_hash.h"
#include "engine/core/format.h"

namespace engine {

namespace fs = std::filesystem;

// Boils an assets folder down to one hash and joins it with the version and code identity of the
// running program. HashAssetsFolder lists the files, sorts them and feeds name, length and
// contents of each into a single running hash, so a change to any of these is meant to show in the
// result. Both functions return nothing on failure and write the reason through ERROR, which must
// not be null.
std::optional<std::string> HashAssetsFolder(const std::string& dir, std::string* error) {
    std::error_code failure;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(dir, failure), end; !failure && it != end;
         it.increment(failure)) {
        // Relative paths with forward slashes keep the folder's own location and the platform's
        // separator out of the hash.
        if (it->is_regular_file(failure))
            files.push_back(fs::relative(it->path(), dir, failure).generic_string());
    }
    if (failure) {
        *error = Format("cannot read the assets folder '{0}' to take its identity ({1})", dir,
                        failure.message());
        return std::nullopt;
    }
    // Directory iteration has no fixed order; without the sort, equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    FnvHash hash;
    std::vector<char> contents;
    for (const std::string& file : files) {
        std::ifstream in(fs::path(dir) / file, std::ios::binary);
        contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that did not open has its fail bit set without the end-of-file bit, so it is
        // caught here and not hashed as empty.
        if (!in.good() && !in.eof()) {
            *error = Format("cannot read '{0}' in the assets folder '{1}' to take its identity",
                            file, dir);
            return std::nullopt;
        }
        // The name and the length first, so moving bytes between files changes the hash.
        hash.Add(file);
        // The explicit length keeps the zero byte, which a plain literal would lose. It ends the
        // name: without it, "a" with length 12 and "a1" with length 2 would both begin as "a12".
        hash.Add(std::string_view("\0", 1));
        hash.Add(std::to_string(contents.size()));
        hash.Add(std::string_view(contents.data(), contents.size()));
    }
    // Sixteen digits and the terminator; the format pads with zeros, so the text has the same
    // length for every hash.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return std::string(hex);
}

std::optional<BuildIdentity> CurrentBuildIdentity(const std::string& assetsDir,
                                                  std::string* error) {
    std::optional<std::string> assets = HashAssetsFolder(assetsDir, error);
    // HashAssetsFolder has already written the reason, so nothing is added here.
    if (!assets)
        return std::nullopt;
    return BuildIdentity{std::string(Application::Version()),
                         std::string(Application::CodeIdentity()), *assets};
}

}  // namespace engine
