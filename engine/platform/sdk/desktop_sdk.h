// The desktop stand-ins for every outside SDK: analytics-side events appended to the events
// file, haptics logged (and rumbled on a game controller), adverts resolved as the run chose.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/time.h"
#include "engine/platform/sdk/desktop_adverts.h"
#include "engine/platform/sdk/sdk_services.h"

namespace engine::sdk {

class EventsFile;

struct DesktopSdkOptions {
    std::string eventsPath;        // where the events file is appended
    bool controllerRumble = true;  // false in headless runs
    DesktopAdvertsMode adverts = DesktopAdvertsMode::Watch;
};

// The back-ends for SdkServices, or nothing with a reason when the events file cannot be
// opened. TIME stamps every event with game time; it must outlive the back-ends. EVENTS,
// when given, receives the events file, to ask at the end whether every event was written.
std::optional<SdkBackends> MakeDesktopSdk(const DesktopSdkOptions& options, const Time& time,
                                          std::string* error,
                                          std::shared_ptr<const EventsFile>* events = nullptr);

}  // namespace engine::sdk
