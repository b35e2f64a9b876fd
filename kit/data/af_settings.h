// AFSettings: the attribution SDK's settings of this build, a data asset
// (assets/resources/AFSettings.json). The values are secrets of the build: nothing logs
// them, and problems with them name the field, never the value.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace Game::Scripts::Data {

class AFSettings {
  public:
    const std::string& DevKey() const { return _devKey; }
    const std::string& IphoneAppId() const { return _iphoneAppId; }
    bool IsDebug() const { return _isDebug; }

    // What is wrong with the values (empty when usable), without quoting them.
    std::vector<std::string> Problems() const;

    static void Reflect(engine::Reflector<AFSettings>& r) {
        r.Field("_devKey", &AFSettings::_devKey)
            .Field("_iphoneAppId", &AFSettings::_iphoneAppId)
            .Field("_isDebug", &AFSettings::_isDebug);
    }

  private:
    std::string _devKey;
    std::string _iphoneAppId;
    bool _isDebug = false;
};

}  // namespace Game::Scripts::Data
