// PushSettings: the push-notification SDK's application id of this build, a data asset
// (assets/resources/PushSettings.json): a GUID in lower-case 8-4-4-4-12 form. Never logged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace Game::Scripts::Data {

class PushSettings {
  public:
    const std::string& AppId() const { return _appId; }
    std::vector<std::string> Problems() const;

    static void Reflect(engine::Reflector<PushSettings>& r) {
        r.Field("_appId", &PushSettings::_appId);
    }

  private:
    std::string _appId;
};

// True for 36 characters of lower-case hexadecimal in 8-4-4-4-12 groups.
bool IsLowerCaseGuid(const std::string& text);

}  // namespace Game::Scripts::Data
