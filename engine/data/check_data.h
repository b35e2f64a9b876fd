// Validates every shipped asset: the build order, each scene, each prefab and each data
// resource, without waking any component, and that every asset name they hold (sprites,
// fonts, texture files, sounds) resolves through NAMES.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AssetNameCheck;
class Engine;

struct DataCheckResult {
    int filesChecked = 0;
    std::vector<std::string> problems;
};

DataCheckResult CheckAllData(Engine& engine, const AssetNameCheck& names);

}  // namespace engine
