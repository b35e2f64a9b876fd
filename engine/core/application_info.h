// What the running build says about itself (the version shown on the loading screen).
#pragma once

#include <string_view>

namespace engine {

struct Application {
    // The build's version, "MAJOR.MINOR.PATCH", from the project's CMake version.
    static std::string_view Version();
    // A hash of the sources this executable was built from (cmake/code_identity.cmake): the
    // same sources give the same identity, any change to them another.
    static std::string_view CodeIdentity();
};

}  // namespace engine
