// Validates every shipped asset: the build order, each scene, each prefab and each data
// resource, without waking any component.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Engine;

struct DataCheckResult {
    int filesChecked = 0;
    std::vector<std::string> problems;
};

DataCheckResult CheckAllData(Engine& engine);

}  // namespace engine
