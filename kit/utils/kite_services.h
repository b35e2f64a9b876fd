// Kite::Services: the run the kit's static code works on. The kit's static operations
// (AnalyticsManager, GAHelper, AdsPrefs, AnalyticsPrefs, Prefs, PrefsReactiveProperty,
// Singleton<T>::Instance) have no component at hand, so they reach the run's engine through
// this one binding: its preference store (`engine.prefs`), its outside SDKs (the
// engine::sdk::SdkServices module), its scenes and its game time.
//
// The app binds its engine at start-up (app/run.cpp); tests bind theirs with a
// Kite::ServicesBinding for the length of the test. An engine's end also ends its binding.
// Bind at start-up, never from inside the frame loop (it adds a module to the engine). There is no
// default store: unbound, a static operation logs an error saying so and does nothing (reads give
// their default).
//
// Components of the kit use their own GetEngine() where they can.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace engine {
class Engine;
class PlayerPrefs;
namespace sdk {
class SdkServices;
}
}  // namespace engine

namespace Kite {

// A wall-clock moment in local time, with no zone: what stored dates are written in.
using LocalDateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

class Services {
  public:
    static void Bind(engine::Engine& engine);
    // Unbinds ENGINE if it is the bound one.
    static void Unbind(const engine::Engine& engine);
    static engine::Engine* BoundEngine();

    // The bound engine, its store, its SDKs: nullptr, with an error naming CALLER, when
    // there is none.
    static engine::Engine* Engine(std::string_view caller);
    static engine::PlayerPrefs* Prefs(std::string_view caller);
    static engine::sdk::SdkServices* Sdk(std::string_view caller);

    // Run-only statics of the kit (a manager's process-wide flags): HOOK runs whenever a run
    // is bound or unbound, so every run starts from the launch values. Register once, from a
    // namespace-scope initialiser.
    using ResetHook = void (*)();
    static bool AddResetHook(ResetHook hook);

    // The current local wall-clock time. Tests may set a clock; binding resets it.
    static LocalDateTime Now();
    static void SetClock(std::function<LocalDateTime()> clock);
};

// Binds an engine for its lifetime (tests, tools).
class ServicesBinding {
  public:
    explicit ServicesBinding(engine::Engine& engine) : _engine(engine) { Services::Bind(engine); }
    ~ServicesBinding() { Services::Unbind(_engine); }
    ServicesBinding(const ServicesBinding&) = delete;
    ServicesBinding& operator=(const ServicesBinding&) = delete;

  private:
    engine::Engine& _engine;
};

}  // namespace Kite
