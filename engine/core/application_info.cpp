// The version comes from the build (CQ_APP_VERSION, set for this file only by CMake).
#include "engine/core/application_info.h"

#ifndef CQ_APP_VERSION
#error "CQ_APP_VERSION must be set by the build"
#endif

namespace engine {

std::string_view Application::Version() {
    return CQ_APP_VERSION;
}

}  // namespace engine
