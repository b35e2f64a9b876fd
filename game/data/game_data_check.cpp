// Extra checks of the designer data for --check-data and start-up: scenes that exist,
// icons that resolve, values and list sizes that the game indexes by.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/json_file.h"
#include "engine/data/resources.h"
#include "engine/ui/icons/icon_set.h"
#include "engine/ui/sprite_name_check.h"
#include "game/data/game_data.h"

namespace game {

namespace {

// Walks one loaded GameData from top to bottom and hands its names and numbers to small checks.
// Each check appends a message to the caller's list through Problem and carries on, so one run
// reports everything it finds instead of stopping at the first problem. The data is only read. The
// engine and the list are borrowed references, so an instance must not outlive the validator call
// that creates it.
class GameDataCheck {
  public:
    GameDataCheck(engine::Engine& engine, std::vector<std::string>& problems)
        : _engine(engine),
          _problems(problems),
          _file(engine.GetResources().PathOf(GameData::kAssetName)) {}

    void Run(const GameData& data) {
        Scene("GarageSceneName", data.GarageSceneName, /*required=*/true);
        // The bonus and race modes ship with their scenes; until then they are left empty.
        Scene("BonusSceneName", data.BonusSceneName, false);
        Scene("PvpSceneName", data.PvpSceneName, false);
        for (size_t i = 0; i < data.allClassicMissions.size(); ++i)
            CheckMission(Indexed("allClassicMissions", i), data.allClassicMissions[i]);
        for (size_t i = 0; i < data.allModeDetails.size(); ++i)
            CheckMode(Indexed("allModeDetails", i), data.allModeDetails[i]);
        // A wrong count does not stop the check: with four icons listed for five trucks, the count
        // is reported once and the four names are still tested below.
        if (data.TruckIcons.size() != kTruckTypeCount)
            Problem("TruckIcons", engine::Format("lists {0} icons; one per truck ({1}) is needed",
                                                 data.TruckIcons.size(), kTruckTypeCount));
        for (size_t i = 0; i < data.TruckIcons.size(); ++i)
            Sprite(Indexed("TruckIcons", i), data.TruckIcons[i]);
        CheckInventories(data.inventoryData);
    }

  private:
    // Builds the path shown in a message, and can be nested: a path that ends in an indexed
    // catalogue, with a list name added, can be indexed again for an item, as CheckInventories
    // does.
    static std::string Indexed(const std::string& field, size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

    // A message reads as file, field path and finding, so a designer can go straight to the entry
    // in the asset.
    void Problem(const std::string& field, const std::string& what) {
        _problems.push_back(_file + ": GameData." + field + ": " + what);
    }

    // An empty name is a problem only where the scene is required, but an optional name that is
    // filled in must exist as well.
    void Scene(const std::string& field, const std::string& name, bool required) {
        if (name.empty()) {
            if (required)
                Problem(field, "names no scene");
            return;
        }
        if (!_engine.scenes.SceneExists(name))
            Problem(field, "there is no scene \"" + name + "\" (expected the file " +
                               _engine.AssetsDir() + "/scenes/" + name + ".json)");
    }

    // A sprite name must resolve as the screen resolves it (an icon, else a picture file).
    void Sprite(const std::string& field, const std::string& name) {
        // An empty name gets its own message and returns, so the lookup below only sees real
        // names.
        if (name.empty()) {
            Problem(field, "names no icon");
            return;
        }
        // An empty answer means that the name resolves.
        std::string problem = engine::SpriteNameProblem(_icons, _engine.AssetsDir(), name);
        if (!problem.empty())
            Problem(field, problem);
    }

    void NotNegative(const std::string& field, int value) {
        if (value < 0)
            Problem(field, engine::Format("is {0}; it must be 0 or more", value));
    }

    void CheckMission(const std::string& at, const Mission& mission) {
        Scene(at + ".sceneName", mission.sceneName, true);
        if (mission.objectName.empty())
            Problem(at + ".objectName", "names no cargo");
        NotNegative(at + ".cash", mission.cash);
        NotNegative(at + ".objectWeight", mission.objectWeight);
        if (mission.stars < 0 || mission.stars > 3)
            Problem(at + ".stars", engine::Format("is {0}; stars are 0 to 3", mission.stars));
        Sprite(at + ".objectToLoadSprite", mission.objectToLoadSprite);
        Sprite(at + ".classicButtonSprite", mission.classicButtonSprite);
        Sprite(at + ".classicLockLayerSprite", mission.classicLockLayerSprite);
        // Compared as a plain number, so that a value outside the enum can be caught and printed:
        // 4 passes, 5 and -1 are reported.
        int truck = static_cast<int>(mission.truckType);
        if (truck < 0 || truck >= kTruckTypeCount)
            Problem(at + ".truckType",
                    engine::Format("is {0}; trucks are Truck1 to Truck5 (0 to 4)", truck));
    }

    void CheckMode(const std::string& at, const ModeDetail& mode) {
        if (mode.modeName.empty())
            Problem(at + ".modeName", "is empty");
        NotNegative(at + ".totalLevels", mode.totalLevels);
        NotNegative(at + ".unlockTargetLevel", mode.unlockTargetLevel);
        Sprite(at + ".modeIcon", mode.modeIcon);
        Sprite(at + ".lockIcon", mode.lockIcon);
        Sprite(at + ".comingSoonIcon", mode.comingSoonIcon);
    }

    void CheckInventories(const std::vector<InventoryData>& inventories) {
        // The customisation screen reads element 0 as the skins and 1 as the wheels, by name.
        static const char* const kExpectedNames[] = {"SKINS", "WHEELS"};
        // There is no return here: with a single catalogue the shortage is reported and that
        // catalogue is still checked by the loop.
        if (inventories.size() < 2)
            Problem("inventoryData", engine::Format("lists {0} catalogues; the skins (0) and "
                                                    "the wheels (1) are needed",
                                                    inventories.size()));
        for (size_t i = 0; i < inventories.size(); ++i) {
            const InventoryData& inventory = inventories[i];
            std::string at = Indexed("inventoryData", i);
            // The test of i comes first because the table of expected names has only two entries;
            // later catalogues may have any name that is not empty. An empty name at 0 or 1 is
            // reported twice, here and by the next check.
            if (i < 2 && inventory.Name != kExpectedNames[i])
                Problem(at + ".Name", "is \"" + inventory.Name + "\"; catalogue " +
                                          std::to_string(i) + " must be named \"" +
                                          kExpectedNames[i] + "\"");
            if (inventory.Name.empty())
                Problem(at + ".Name", "is empty (stored keys are built from it)");
            // The prefab may be left unnamed; a name that is given must have its file in the
            // prefabs folder.
            if (!inventory.InventoryItemPrefab.empty() &&
                !engine::FileExists(_engine.AssetsDir() + "/prefabs/" +
                                    inventory.InventoryItemPrefab + ".json"))
                Problem(at + ".InventoryItemPrefab",
                        "there is no prefab \"" + inventory.InventoryItemPrefab + "\"");
            // A catalogue marked as coming soon may be empty. If it does list items, they are
            // checked like the others.
            if (!inventory.comingSoon && inventory.CustomisationInventories.empty())
                Problem(at + ".CustomisationInventories",
                        "is empty; a catalogue that is not coming soon needs items");
            const auto& items = inventory.CustomisationInventories;
            for (size_t k = 0; k < items.size(); ++k) {
                std::string item = Indexed(at + ".CustomisationInventories", k);
                NotNegative(item + ".UnlockPrice", items[k].UnlockPrice);
                Sprite(item + ".Icon", items[k].Icon);
                // The special icon is tested for special items only, so an ordinary item can leave
                // it empty.
                if (items[k].SpecialItem) {
                    Sprite(item + ".SpecialIcon", items[k].SpecialIcon);
                    // Of three items, index 2 passes (2 + 1 equals 3) and index 1 is reported.
                    // Adding to k, rather than subtracting from the size, keeps the unsigned
                    // arithmetic from wrapping.
                    if (k + 1 != items.size())
                        Problem(item + ".SpecialItem", "only the last item may be special");
                }
            }
        }
    }

    engine::Engine& _engine;
    std::vector<std::string>& _problems;
    // Resolved once in the constructor, since every message begins with it.
    std::string _file;
    engine::IconSet _icons;  // names only: nothing is drawn for a check
};

// The constant exists for its initialiser, which registers the validator while the program's
// static objects are set up, without any call from elsewhere.
const bool kRegistered = [] {
    engine::Resources::RegisterValidator(
        engine::TypeOf<GameData>().name,
        [](const void* asset, engine::Engine& engine, std::vector<std::string>& problems) {
            // The asset arrives without a type. The cast relies on the registration under
            // GameData's type name, so the two must be changed together.
            GameDataCheck(engine, problems).Run(*static_cast<const GameData*>(asset));
        });
    return true;
}();

}  // namespace

}  // namespace game
