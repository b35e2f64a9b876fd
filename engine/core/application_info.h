// What the running build says about itself (the version shown on the loading screen).
#pragma once

#include <string_view>

namespace engine {

struct Application {
    // The build's version, "MAJOR.MINOR.PATCH", from the project's CMake version.
    static std::string_view Version();
};

}  // namespace engine
