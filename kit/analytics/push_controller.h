// PushController: starts the push-notification SDK with the build's push application id
// (the PushSettings asset) on its first frame; when it wakes it registers the quit handler
// that switches off the crash reporter's exception capture (again on every wake).
//
// The id is a secret of the build: it is not a reflected field (scene data, dumps and logs
// never see it).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace Game::Scripts::Analytics {

class PushController : public engine::Behaviour {
  public:
    // Empty until it wakes, then the build's id (kept empty, with an error, when the
    // settings asset is missing or bad).
    std::string appID;

    void Awake() override;
    void Start() override;

    // The data asset it reads the id from.
    static constexpr const char* kSettingsAsset = "PushSettings";

    static void Reflect(engine::Reflector<PushController>& r) {
        r.CheckNames(&PushController::CheckSettings);
    }
    // --check-data: the settings asset exists and is a PushSettings (its values are checked
    // with the other data assets); without it push is not started.
    static void CheckSettings(const PushController& push, const engine::AssetNameCheck& names,
                              engine::FieldProblems& problems);
};

}  // namespace Game::Scripts::Analytics
