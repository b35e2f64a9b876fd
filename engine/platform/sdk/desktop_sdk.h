// The desktop stand-ins for every outside SDK: analytics-side events appended to the events
// file, haptics logged (and rumbled on a game controller).
#pragma once

#include <optional>
#include <string>

#include "engine/core/time.h"
#include "engine/platform/sdk/sdk_services.h"

namespace engine::sdk {

struct DesktopSdkOptions {
    std::string eventsPath;        // where the events file is appended
    bool controllerRumble = true;  // false in headless runs
};

// The back-ends for SdkServices, or nothing with a reason when the events file cannot be
// opened. TIME stamps every event with game time; it must outlive the back-ends.
std::optional<SdkBackends> MakeDesktopSdk(const DesktopSdkOptions& options, const Time& time,
                                          std::string* error);

}  // namespace engine::sdk
