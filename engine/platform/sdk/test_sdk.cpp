// The recording stand-ins for tests and the journal's queries.
#include "engine/platform/sdk/test_sdk.h"

#include "engine/core/engine.h"

namespace engine::sdk {

// Builds the recording back-ends around one journal, installs them in the engine as its
// SdkServices module and lets a test query what was recorded. Install must run before the back-end
// pointers are used. If the engine already has the module, it is returned as it is and the
// pointers are not set.
SdkServices& TestSdk::Install(Engine& engine) {
    if (SdkServices* existing = engine.GetModule<SdkServices>())
        return *existing;
    RecordWriter writer(journal, engine.time);
    SdkBackends backends;
    auto game = std::make_unique<RecordedGameAnalytics>(writer);
    auto attr = std::make_unique<RecordedAttribution>(writer);
    auto app = std::make_unique<RecordedAppAnalytics>(writer);
    auto pushSdk = std::make_unique<RecordedPushNotifications>(writer);
    auto crash = std::make_unique<RecordedCrashReporter>(writer);
    auto haptic = std::make_unique<TestHaptics>();
    auto rate = std::make_unique<RecordedRatePopup>(writer);
    auto ads = std::make_unique<TestAdverts>(writer);
    // The pointers have to be taken before the moves below empty the unique_ptrs. They own
    // nothing: the back-ends pass to the module, so the pointers are good only while it lives.
    adverts = ads.get();
    ratePopup = rate.get();
    gameAnalytics = game.get();
    attribution = attr.get();
    appAnalytics = app.get();
    push = pushSdk.get();
    crashReporter = crash.get();
    haptics = haptic.get();
    backends.gameAnalytics = std::move(game);
    backends.attribution = std::move(attr);
    backends.appAnalytics = std::move(app);
    backends.push = std::move(pushSdk);
    backends.crashReporter = std::move(crash);
    backends.haptics = std::move(haptic);
    backends.ratePopup = std::move(rate);
    backends.adverts = std::move(ads);
    return engine.AddModule<SdkServices>(std::move(backends));
}

// Names come in journal order with repeats kept. Advert events appear once delivered, not when
// fired.
std::vector<std::string> TestSdk::Events(std::string_view backend) const {
    std::vector<std::string> names;
    for (const SdkRecord& record : journal->records)
        if (record.kind == RecordKind::Event && record.backend == backend)
            names.push_back(record.name);
    return names;
}

std::vector<std::string> TestSdk::Calls(std::string_view backend) const {
    std::vector<std::string> names;
    for (const SdkRecord& record : journal->records)
        if (record.kind == RecordKind::Call && record.backend == backend)
            names.push_back(record.name);
    return names;
}

// Searches from the newest record back, so the latest of several equal names wins. The result
// points into the journal, not at a copy, and must not outlive the record; it is null when nothing
// matches.
const SdkRecord* TestSdk::FindEvent(std::string_view backend, std::string_view name) const {
    for (auto it = journal->records.rbegin(); it != journal->records.rend(); ++it)
        if (it->kind == RecordKind::Event && it->backend == backend && it->name == name)
            return &*it;
    return nullptr;
}

}  // namespace engine::sdk
