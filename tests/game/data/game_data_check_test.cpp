// The designer data at start-up and under --check-data: missing, malformed and unsound
// data is refused with messages that name the file and the field.
#include <gtest/gtest.h>

#include <functional>

#include "engine/data/check_data.h"
#include "engine/data/resources.h"
#include "engine/platform/asset_name_resolver.h"
#include "game/data/game_data_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using nlohmann::json;

// Gives its tests the two things a refusal is judged by: the message a failed start leaves, and
// the full path of the data file that the message must hold. UnsoundData builds on it as well.
class DesignerData : public gametest::GameTest {
  public:
    // The start has to fail here, and its message goes back to the caller. gtest's ASSERT macros
    // cannot be used in a function that returns a value, so if the game does start, the failure is
    // recorded and the caller still searches whatever text it got.
    std::string StartError() {
        std::string error;
        EXPECT_FALSE(game::StartGame(*run, &error));
        return error;
    }
    // The whole path is searched for, not just the file name, so a message that leaves out the
    // folder does not pass.
    std::string Path() const { return assets.Dir() + "/resources/GameData.json"; }
};

// Two missions are written, so index 1 is the last of them and plays level_1. Asking for the data
// again must give the same pointer, since a reload would put the record at another address.
TEST_F(DesignerData, GoodDataStartsAndLoadsOnce) {
    StartWith(2);
    game::GameData* data = game::GameDataManager::GameData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->allClassicMissions[1].sceneName, "level_1");
    EXPECT_EQ(data->allClassicMissions[1].truckType, game::TruckType::Truck1);
    EXPECT_EQ(data->inventoryData[1].Name, "WHEELS");
    EXPECT_EQ(data->inventoryData[0].CustomisationInventories[1].UnlockPrice, 900);
    EXPECT_EQ(game::GameDataManager::GameData(), data) << "the asset is kept for the run";
}

// Nothing is written before the start, so the loader finds no GameData.json at the path the
// message has to name.
TEST_F(DesignerData, MissingFileStopsStartUpNamingIt) {
    std::string error = StartError();
    EXPECT_NE(error.find(Path()), std::string::npos) << error;
    EXPECT_NE(error.find("missing or malformed"), std::string::npos) << error;
}

// Each text breaks at a different stage: parsing the JSON, finding the envelope, matching its type
// name, reading a value of the wrong type, meeting a key the type lacks, and turning an enum name
// into a value.
TEST_F(DesignerData, MalformedFilesStopStartUp) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;  // a fragment of the message
    };
    // The text that is not JSON has no field to name, so its fragment is just the file name; the
    // later ones ask for the offending key, type or value.
    const Case cases[] = {
        {"not JSON", "{\"type\": \"GameData\", \"data\": {", "GameData.json"},
        {"no envelope", "{\"allClassicMissions\": []}", "{\"type\": \"TypeName\""},
        {"another type", "{\"type\": \"ModeDetail\", \"data\": {}}", "ModeDetail"},
        {"wrong field type", "{\"type\": \"GameData\", \"data\": {\"GarageSceneName\": 3}}",
         "GarageSceneName"},
        {"unknown field", "{\"type\": \"GameData\", \"data\": {\"garageScene\": \"garage\"}}",
         "garageScene"},
        {"unknown truck",
         R"({"type": "GameData", "data": {"allClassicMissions": [{"truckType": "Truck9"}]}})",
         "Truck9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        assets.Write("resources/GameData.json", c.text);
        // All the cases share one run. Dropping the asset under its name makes the next start read
        // the file just written, not something kept from the case before.
        run->GetResources().Unload("GameData");
        std::string error = StartError();
        EXPECT_NE(error.find(Path()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// One way to spoil good data. The field is written without the leading "GameData.", which the test
// adds, and what doubles as the test's name, so it may hold only letters, digits and underscores.
struct Flaw {
    const char* what;
    std::function<void(json&)> spoil;
    const char* field;             // the field the message must name
    const char* detail = nullptr;  // and a fragment it must hold, if any
    // gtest finds this by argument-dependent lookup when it prints the parameter; without it the
    // struct would show up as raw bytes.
    friend void PrintTo(const Flaw& f, std::ostream* out) { *out << f.what; }
};

class UnsoundData : public DesignerData, public ::testing::WithParamInterface<Flaw> {};

// The same spoilt file goes through both doors, the game's start and the resource check, so the
// two cannot drift apart in what they refuse.
TEST_P(UnsoundData, IsRefusedNamingTheField) {
    // Two missions are needed because some cases spoil allClassicMissions[1].
    json data = gametest::GoodGameData(2);
    GetParam().spoil(data);
    WriteGameData(data);
    std::string error = StartError();
    EXPECT_NE(error.find(std::string("GameData.") + GetParam().field), std::string::npos) << error;
    // --check-data reports the same problem, once, naming the file and the field.
    std::vector<std::string> problems = run->GetResources().Check("GameData");
    // An ASSERT, because problems[0] is read next. Asking for exactly one also means a flaw must
    // not set off follow-up messages about other fields.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    // The colon after the field pins its end. For WheelsMissing the text sought ends in
    // "GameData.inventoryData: ", which a message about inventoryData[0].Name does not contain,
    // while the looser search on the start-up error would accept it.
    EXPECT_NE(problems[0].find(Path() + ": GameData." + GetParam().field + ": "), std::string::npos)
        << problems[0];
    // Flaws without a detail leave it null, and std::string::find must not be given a null
    // pointer.
    if (GetParam().detail != nullptr) {
        EXPECT_NE(problems[0].find(GetParam().detail), std::string::npos) << problems[0];
    }
}

// Every entry breaks a single rule, since the test accepts only one problem. Where a list has the
// wrong length, as after erase(4) on TruckIcons, the field named is the list itself without an
// index.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsoundData,
    ::testing::Values(
        Flaw{"MissionSceneMissing",
             [](json& d) { d["allClassicMissions"][1]["sceneName"] = "level_9"; },
             "allClassicMissions[1].sceneName", "no scene \"level_9\""},
        Flaw{"GarageUnnamed", [](json& d) { d["GarageSceneName"] = ""; }, "GarageSceneName"},
        Flaw{"BonusSceneMissing", [](json& d) { d["BonusSceneName"] = "bonus"; }, "BonusSceneName"},
        Flaw{"TruckOutOfRange", [](json& d) { d["allClassicMissions"][0]["truckType"] = 7; },
             "allClassicMissions[0].truckType", "is 7"},
        Flaw{"StarsOutOfRange", [](json& d) { d["allClassicMissions"][0]["stars"] = 4; },
             "allClassicMissions[0].stars"},
        Flaw{"IconUnnamed", [](json& d) { d["allClassicMissions"][0]["classicButtonSprite"] = ""; },
             "allClassicMissions[0].classicButtonSprite"},
        Flaw{"MissionIconUnknown",
             [](json& d) { d["allClassicMissions"][1]["objectToLoadSprite"] = "cargo_piano"; },
             "allClassicMissions[1].objectToLoadSprite",
             "\"cargo_piano\" is neither an icon of the icon set"},
        Flaw{"ModeIconMisspelt",
             [](json& d) { d["allModeDetails"][0]["modeIcon"] = "mode_clasic"; },
             "allModeDetails[0].modeIcon", "(closest: mode_classic"},
        Flaw{"TruckIconUnknown", [](json& d) { d["TruckIcons"][2] = "truck_33"; }, "TruckIcons[2]",
             "nor a picture file"},
        Flaw{
            "CatalogueIconUnknown",
            [](json& d) { d["inventoryData"][1]["CustomisationInventories"][0]["Icon"] = "rim_1"; },
            "inventoryData[1].CustomisationInventories[0].Icon", "rim_1.png"},
        Flaw{"SpecialIconUnknown",
             [](json& d) {
                 // The detail expected is not the name written here but star_filled, so the
                 // message has to mention another icon name beside the unknown one.
                 d["inventoryData"][0]["CustomisationInventories"][1]["SpecialIcon"] = "star";
             },
             "inventoryData[0].CustomisationInventories[1].SpecialIcon", "star_filled"},
        Flaw{"FourTruckIcons", [](json& d) { d["TruckIcons"].erase(4); }, "TruckIcons"},
        Flaw{"WheelsMissing", [](json& d) { d["inventoryData"].erase(1); }, "inventoryData"},
        Flaw{"CataloguesSwapped", [](json& d) { d["inventoryData"][0]["Name"] = "WHEELS"; },
             "inventoryData[0].Name"},
        Flaw{"NegativePrice",
             [](json& d) {
                 d["inventoryData"][1]["CustomisationInventories"][0]["UnlockPrice"] = -5;
             },
             "inventoryData[1].CustomisationInventories[0].UnlockPrice"},
        Flaw{"SpecialItemNotLast",
             [](json& d) {
                 // The flag and the icon are set together, so the entry is a complete special item
                 // and its place in the list is the one thing left wrong.
                 d["inventoryData"][0]["CustomisationInventories"][0]["SpecialItem"] = true;
                 d["inventoryData"][0]["CustomisationInventories"][0]["SpecialIcon"] =
                     "special_badge";
             },
             "inventoryData[0].CustomisationInventories[0].SpecialItem"},
        Flaw{"TilePrefabMissing",
             [](json& d) { d["inventoryData"][0]["InventoryItemPrefab"] = "ui/no_tile"; },
             "inventoryData[0].InventoryItemPrefab"}),
    [](const auto& info) { return std::string(info.param.what); });

// A sprite that is no icon may name a picture, with or without its extension: "pictures/quay" and
// "pictures/quay.png" both lead to the same file.
TEST_F(DesignerData, SpritesResolveAsIconsOrPictureFiles) {
    json data = gametest::GoodGameData(2);
    data["allClassicMissions"][0]["objectToLoadSprite"] = "pictures/quay";
    data["allClassicMissions"][1]["classicButtonSprite"] = "pictures/quay.png";
    WriteGameData(data);
    // One problem for each of the two fields, even though a single file would cure both.
    EXPECT_EQ(run->GetResources().Check("GameData").size(), 2u) << "no picture file yet";
    // The content is no real image, so passing afterwards shows that the check asks for the file
    // and does not decode it. The second check on the same run must also notice the new file.
    assets.Write("pictures/quay.png", "a picture");
    std::vector<std::string> problems = run->GetResources().Check("GameData");
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(DesignerData, TheWholeDataCheckListsABadSprite) {
    // What --check-data runs: every asset, the designer data's own checks among them.
    assets.Write("build.json", R"({"scenes": ["main", "garage"]})");
    // Everything but one icon is left good, because the check over all assets must come back with
    // exactly one problem.
    json data = gametest::GoodGameData(2);
    data["allModeDetails"][0]["lockIcon"] = "padlock";
    WriteGameData(data);
    engine::DataCheckResult result =
        engine::CheckAllData(*run, engine::AssetNameResolver(run->AssetsDir()));
    ASSERT_EQ(result.problems.size(), 1u) << ::testing::PrintToString(result.problems);
    // The fragment runs from the field across the colon to the quoted value, so both must stand in
    // the same message.
    EXPECT_NE(result.problems[0].find("GameData.allModeDetails[0].lockIcon: \"padlock\""),
              std::string::npos)
        << result.problems[0];
}

TEST_F(DesignerData, ShippedDataPassesItsChecks) {
    // This engine is separate from the fixture's run, so the temporary folder plays no part in the
    // result.
    engine::Engine shipped;  // the real assets folder
    std::vector<std::string> problems = shipped.GetResources().Check("GameData");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
