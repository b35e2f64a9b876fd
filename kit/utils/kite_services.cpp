// The kit's one binding to the run, and the local wall clock.
#include "kit/utils/kite_services.h"

#include <ctime>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/sdk_services.h"
#include "engine/prefs/player_prefs.h"

namespace Kite {

namespace {
// Keeps the single process-wide binding through which the kit's static code reaches an engine.
// Prefs and Sdk both go through Engine, so a missing engine is logged there once, under the
// caller's name, and they just return null. Bind and Unbind replace the whole binding, clock
// included, and then run the reset hooks; a custom clock must therefore be set after binding.
struct Binding {
    engine::Engine* engine = nullptr;
    std::function<LocalDateTime()> clock;
};
Binding& Bound() {
    static Binding binding;
    return binding;
}

std::vector<Services::ResetHook>& ResetHooks() {
    // Built on first use, so a namespace-scope initialiser in another source file can add a hook
    // whatever the initialisation order.
    static std::vector<Services::ResetHook> hooks;
    return hooks;
}

void RunResetHooks() {
    // Hooks run in registration order, after the binding has changed. A hook must not add another
    // one, since growing the vector would invalidate this loop.
    for (Services::ResetHook hook : ResetHooks())
        hook();
}

LocalDateTime SystemLocalNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // Fills the caller's own tm. Its year counts from 1900 and its month from 0, so March 2024
    // arrives as 124 and 2, hence the additions below.
    localtime_r(&seconds, &local);
    // The wall clock's fields, re-read as a moment with no zone.
    auto days = std::chrono::local_days(std::chrono::year(local.tm_year + 1900) /
                                        std::chrono::month(local.tm_mon + 1) /
                                        std::chrono::day(local.tm_mday));
    // time_t carries whole seconds here, so the remainder of now is kept aside and added back at
    // the end.
    auto fraction = now - std::chrono::system_clock::from_time_t(seconds);
    return LocalDateTime(days.time_since_epoch()) + std::chrono::hours(local.tm_hour) +
           std::chrono::minutes(local.tm_min) + std::chrono::seconds(local.tm_sec) + fraction;
}
}  // namespace

namespace {
// Rides on the bound engine so that an engine's end also ends its binding: the kit never
// points at a dead run, even when nobody unbinds.
class BindingGuard final : public engine::EngineModule {
  public:
    // Harmless for an engine that is no longer the bound one, because Unbind compares addresses
    // first.
    ~BindingGuard() override { Services::Unbind(GetEngine()); }
};
}  // namespace

void Services::Bind(engine::Engine& engine) {
    engine.GetOrAddModule<BindingGuard>();
    Bound() = Binding{&engine, {}};
    RunResetHooks();
}

void Services::Unbind(const engine::Engine& engine) {
    // Bindings do not stack. With B bound after A, unbinding A changes nothing, and unbinding B
    // leaves no engine bound rather than returning to A.
    if (Bound().engine == &engine) {
        Bound() = Binding{};
        RunResetHooks();
    }
}

bool Services::AddResetHook(ResetHook hook) {
    ResetHooks().push_back(hook);
    // The constant result lets a namespace-scope variable be initialised by this call, which is
    // how a hook gets registered before main.
    return true;
}

engine::Engine* Services::BoundEngine() {
    return Bound().engine;
}

engine::Engine* Services::Engine(std::string_view caller) {
    engine::Engine* engine = Bound().engine;
    if (engine == nullptr)
        Debug::LogError(std::string(caller) +
                        ": the kit has no run to work on; bind the engine with "
                        "Kite::Services::Bind at start-up (tests: Kite::ServicesBinding)");
    return engine;
}

engine::PlayerPrefs* Services::Prefs(std::string_view caller) {
    engine::Engine* engine = Engine(caller);
    if (engine == nullptr)
        return nullptr;
    // A store that exists but is not open is treated like a missing one, so callers need only a
    // null check.
    if (engine->prefs == nullptr || !engine->prefs->IsOpen()) {
        Debug::LogError(std::string(caller) +
                        ": the run has no open preference store; open one and set engine.prefs "
                        "before the kit is used");
        return nullptr;
    }
    return engine->prefs;
}

engine::sdk::SdkServices* Services::Sdk(std::string_view caller) {
    engine::Engine* engine = Engine(caller);
    if (engine == nullptr)
        return nullptr;
    auto* sdk = engine->GetModule<engine::sdk::SdkServices>();
    if (sdk == nullptr)
        Debug::LogError(std::string(caller) +
                        ": the run has no outside SDKs; add the engine::sdk::SdkServices module "
                        "(desktop_sdk.h, or test_sdk.h in tests)");
    return sdk;
}

LocalDateTime Services::Now() {
    const Binding& binding = Bound();
    return binding.clock ? binding.clock() : SystemLocalNow();
}

void Services::SetClock(std::function<LocalDateTime()> clock) {
    Bound().clock = std::move(clock);
}

}  // namespace Kite
