// A headless engine for kit tests: an in-memory preference store, the recording SDK
// stand-ins and the kit's binding to this run.
#pragma once

#include "engine/platform/sdk/test_sdk.h"
#include "engine/prefs/player_prefs.h"
#include "kit/utils/kite_services.h"
#include "support/engine_fixture.h"

namespace kittest {

// Constructed before the engine and gone after it, so components may write the store
// while the engine tears down.
struct StoreHolder {
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
};

class KitTest : public StoreHolder, public cqtest::EngineTest {
  public:
    KitTest() {
        engine.prefs = &prefs;
        sdk.Install(engine);
    }

    engine::sdk::TestSdk sdk;
    Kite::ServicesBinding binding{engine};
};

}  // namespace kittest
