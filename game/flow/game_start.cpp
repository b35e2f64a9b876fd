// Start-up: bind the run, then load and check the designer data.
#include "game/flow/game_start.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/data/resources.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"

namespace game {

bool StartGame(engine::Engine& engine, std::string* error) {
    // The static state has to belong to this run before GameData() is asked for below.
    GameRun::Bind(engine);
    engine::Resources& resources = engine.GetResources();
    std::vector<std::string> problems = resources.Check(GameData::kAssetName);
    // A load is only tried once the check has found nothing, so this general message never piles
    // onto a list of precise problems.
    if (problems.empty() && GameDataManager::GameData() == nullptr)
        problems.push_back("it could not be loaded (see the log above)");
    if (problems.empty())
        return true;
    // ERROR may be null: the caller then still gets false, only without the text.
    if (error != nullptr) {
        *error = "the designer data " + resources.PathOf(GameData::kAssetName) +
                 " is missing or malformed; fix it and start again:";
        for (const std::string& problem : problems)
            *error += "\n  " + problem;
    }
    return false;
}

// Names the asset through the same constant StartGame checks, so the two cannot drift apart.
std::vector<engine::RequiredAsset> StartupAssets() {
    return {{GameData::kAssetName, engine::TypeOf<GameData>().name,
             "the game does not start without it"}};
}

}  // namespace game
