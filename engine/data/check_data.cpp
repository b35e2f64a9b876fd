/*
 * Walks the assets folder kind by kind and gathers what is wrong into one result instead of
 * stopping at the first problem. The build order comes first, then scenes, prefabs and resources,
 * and last the required assets. The same name checker is handed to each of these steps except the
 * build order, and messages pass through one filter that drops repeated text.
 */
#include "engine/data/check_data.h"

#include <filesystem>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/data/asset_name_check.h"
#include "engine/data/json_file.h"
#include "engine/data/resources.h"
#include "engine/data/scene_builder.h"

namespace engine {

namespace {
// Names of the .json files below DIR, as "sub/name" without the extension, sorted.
std::vector<std::string> AssetNames(const std::filesystem::path& dir) {
    std::vector<std::string> names = FilesBelow(dir.string(), ".json");
    // Cuts the five characters of ".json", so "ui/menu.json" becomes "ui/menu".
    for (std::string& name : names)
        name.resize(name.size() - 5);
    return names;
}
}  // namespace

DataCheckResult CheckAllData(Engine& engine, const AssetNameCheck& names,
                             const std::vector<RequiredAsset>& required) {
    DataCheckResult result;
    std::filesystem::path root = engine.AssetsDir();
    // A prefab used by several scenes reports its own problems from each: say each once.
    std::unordered_set<std::string> said;
    auto addOne = [&](std::string problem) {
        // The set takes a copy, because the text is moved into the result right after; second is
        // false for text already seen.
        if (said.insert(problem).second)
            result.problems.push_back(std::move(problem));
    };
    auto add = [&](const std::vector<std::string>& problems) {
        for (const std::string& problem : problems)
            addOne(problem);
    };

    std::string error;
    ++result.filesChecked;
    if (!engine.scenes.LoadBuildOrder(&error))
        addOne(error);

    for (const std::string& name : AssetNames(root / "scenes")) {
        ++result.filesChecked;
        SceneBuilder builder(engine, name);
        builder.CheckNamesWith(&names);
        if (builder.Parse()) {
            builder.BuildSome(SIZE_MAX);
            builder.Finish();
        }
        // Read on both paths, so a scene that fails to parse still reports why and the loop goes
        // on.
        add(builder.Errors());
    }
    for (const std::string& name : AssetNames(root / "prefabs")) {
        ++result.filesChecked;
        add(SceneBuilder::CheckPrefab(engine, name, &names));
    }
    for (const std::string& name : AssetNames(root / "resources")) {
        ++result.filesChecked;
        add(engine.GetResources().Check(name, &names));
    }
    // These add nothing to filesChecked: one that exists was already counted among the resources.
    for (const RequiredAsset& asset : required) {
        std::string problem = names.DataAsset(asset.name, asset.typeName);
        if (!problem.empty())
            addOne(problem + "; " + asset.withoutIt);
    }
    return result;
}

}  // namespace engine
