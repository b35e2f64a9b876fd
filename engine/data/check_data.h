// Validates every shipped asset: the build order, each scene, each prefab and each data
// resource, without waking any component, that every asset name they hold (sprites,
// fonts, texture files, sounds, data assets) resolves through NAMES, and that the data
// assets the program requires exist.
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

// A data asset the program needs whatever its scenes hold (start-up refuses to go on
// without it): resources/NAME.json holding a TYPE_NAME. WITHOUT_IT ends its message ("the
// game does not start without it").
struct RequiredAsset {
    std::string name;
    std::string typeName;
    std::string withoutIt;
};

// With REQUIRED, a missing required asset (or one of another type) is a problem too; the
// assets that exist are checked whether required or not.
DataCheckResult CheckAllData(Engine& engine, const AssetNameCheck& names,
                             const std::vector<RequiredAsset>& required = {});

}  // namespace engine
