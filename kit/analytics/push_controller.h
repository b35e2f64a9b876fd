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

    static void Reflect(engine::Reflector<PushController>&) {}
};

}  // namespace Game::Scripts::Analytics
