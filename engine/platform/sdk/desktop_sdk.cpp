// Assembles the desktop stand-ins around one events file.
#include "engine/platform/sdk/desktop_sdk.h"

#include "engine/platform/sdk/desktop_haptics.h"
#include "engine/platform/sdk/events_file.h"
#include "engine/platform/sdk/recorded_backends.h"

namespace engine::sdk {

// Opens the events file, then builds the back-ends around it. When opening fails it returns
// nothing, with the reason in error and events left untouched. Each recorded back-end takes its
// own copy of the writer, and the copies share the file, so it closes only after the last holder
// lets go.
std::optional<SdkBackends> MakeDesktopSdk(const DesktopSdkOptions& options, const Time& time,
                                          std::string* error,
                                          std::shared_ptr<const EventsFile>* events) {
    std::shared_ptr<EventsFile> file = EventsFile::Open(options.eventsPath, error);
    if (!file)
        return std::nullopt;
    if (events != nullptr)
        *events = file;
    RecordWriter writer(file, time);
    SdkBackends backends;
    backends.gameAnalytics = std::make_unique<RecordedGameAnalytics>(writer);
    backends.attribution = std::make_unique<RecordedAttribution>(writer);
    backends.appAnalytics = std::make_unique<RecordedAppAnalytics>(writer);
    backends.push = std::make_unique<RecordedPushNotifications>(writer);
    backends.crashReporter = std::make_unique<RecordedCrashReporter>(writer);
    backends.ratePopup = std::make_unique<RecordedRatePopup>(writer);
    // Takes no writer: haptic requests appear in the engine log only, not as records in the events
    // file.
    backends.haptics = std::make_unique<DesktopHaptics>(options.controllerRumble);
    backends.adverts = std::make_unique<DesktopAdverts>(writer, options.adverts);
    return backends;
}

}  // namespace engine::sdk
