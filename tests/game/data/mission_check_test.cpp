// --check-data's mission checks, on a copy of the shipped assets with one fault each: a level
// that cannot be completed or played as its designer-data entry says is refused with a
// message naming the file, the object or entry field, the mission and what to do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/data/resources.h"
#include "game/data/game_data.h"
#include "game/data/mission_check.h"
#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

using nlohmann::json;

// Both paths are relative to the assets folder. They pick the file to spoil and also serve as the
// first fragment a message must hold.
constexpr const char* kScene = "scenes/mission_01.json";
constexpr const char* kGameData = "resources/GameData.json";

// Every test works on its own copy of the shipped assets, so spoiling a file leaves the real
// folder as it was.
class ShippedCopy : public ::testing::Test {
  public:
    cqtest::TempAssets assets;

    ShippedCopy() { assets.CopyShipped(); }

    // Reads a file of the copy, lets the change work on the parsed document and writes it back
    // whole. The stream is a temporary that closes once parsing ends, so the file is not still
    // open when it is overwritten.
    void Edit(const std::string& relative, const std::function<void(json&)>& change) const {
        const std::string path = assets.Dir() + "/" + relative;
        json document = json::parse(std::ifstream(path));
        change(document);
        assets.Write(relative, document.dump(2));
    }

    // What --check-data lists about the missions: the designer data's own checks (which
    // refuse an entry naming no scene), then the mission checks.
    std::vector<std::string> Problems() const {
        // A new engine is made for each call, so nothing loaded for an earlier fault can answer
        // for the files as they are now.
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        engine::Engine engine(settings);
        std::vector<std::string> problems = engine.GetResources().Check(game::GameData::kAssetName);
        // The mission checks run whatever the designer data's own checks found, and their messages
        // come after those.
        for (std::string& problem : game::CheckMissions(engine))
            problems.push_back(std::move(problem));
        return problems;
    }
};

// The scene's root entry with ID.
json& Entry(json& scene, const std::string& id) {
    // Only the scene's top level is searched, and an entry without an id counts as having an empty
    // one. The reference points into the scene's array, so it must not be kept across a push_back
    // on "objects".
    for (json& entry : scene["objects"]) {
        if (entry.value("id", "") == id)
            return entry;
    }
    // Throwing makes a renamed id show up at once; otherwise the test would go on with a scene
    // that was not spoilt as intended.
    throw std::runtime_error("mission_01 has no entry " + id);
}

// Steps through the envelope's "data" to the first entry. Messages call it "mission 1" but give
// its index as [0].
json& FirstMission(json& data) {
    return data["data"]["allClassicMissions"][0];
}

// An empty list gives an empty string, so comparing the result with "" prints every problem when a
// test fails.
std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

// Also used for the changes that must pass, where expected stays empty. The executable's test
// joins its two fragments into one text, so there they must follow each other directly.
struct Fault {
    const char* what;
    const char* file;  // the file spoilt
    std::function<void(json&)> spoil;
    // Fragments of one problem: its file is the first.
    std::vector<std::string> expected;
};

// Each fault is made on a fresh copy, and one of the problems listed must hold all of its
// fragments. Further problems are allowed, since one change can upset several rules.
TEST_F(ShippedCopy, EachFaultIsRefusedNamingTheFileTheFieldAndTheMission) {
    const Fault faults[] = {
        {"the cargo keeps one anchor on the left for the truck's two rope ends there",
         kScene,
         [](json& scene) {
             // A null override takes the object out. With the front and back hooks gone, one
             // anchor is left on the left side for two rope ends, so one end would have nowhere to
             // go.
             Entry(scene, "cargo")["overrides"] = {
                 {"Body/RopeHooksPlacerLeft/HookLeftFront", nullptr},
                 {"Body/RopeHooksPlacerLeft/HookLeftBack", nullptr}};
         },
         {kScene, "object 'Truck1', TruckScript.currentTruckDetail.ropeHooksLeft",
          "2 rope ends on the left side, but the cargo 'Crate' has only 1 anchor(s) there",
          "PickableObject.ropeHooksPlacerLeft", "mission 1, GameData.allClassicMissions[0]"}},
        {"anchors switched off do not count",
         kScene,
         [](json& scene) {
             // The same shortage on the right, made by switching two hooks off: they are still in
             // the scene, but only the one active anchor counts against the two rope ends.
             Entry(scene, "cargo")["overrides"] = {
                 {"Body/RopeHooksPlacerRight/HookRightFront", {{"active", false}}},
                 {"Body/RopeHooksPlacerRight/HookRightBack", {{"active", false}}}};
         },
         {kScene, "TruckScript.currentTruckDetail.ropeHooksRight",
          "2 rope ends on the right side, but the cargo 'Crate' has only 1 anchor(s) there"}},
        {"a rope end the truck counts is listed on no side",
         kScene,
         [](json& scene) {
             // The left list is cut down to one id while the truck still counts both ends, so
             // RopeEnd2 is expected to be tied yet stands on no list.
             Entry(
                 scene,
                 "truck")["overrides"][""]["TruckScript"]["currentTruckDetail"]["ropeHooksLeft"] = {
                 "rope_end_l1"};
         },
         {kScene, "the rope end 'Truck1/Bed/Securing/RopeHooks/Left/RopeEnd2' is counted",
          "never offered"}},
        {"a second level prefab brings a second controller",
         kScene,
         [](json& scene) {
             // The second prefab gets an id of its own, so the entry itself is in order and the
             // clash is between the two controllers.
             scene["objects"].push_back({{"prefab", "level/classic_level"}, {"id", "level_2"}});
         },
         {kScene, "the level has 2 GameControllers", "keep one",
          "mission 1, GameData.allClassicMissions[0]"}},
        {"the only controller is switched off",
         kScene,
         [](json& scene) {
             // Controllers that are switched off are not counted, so the only one present leaves
             // the level with none.
             Entry(scene, "level")["overrides"]["GameController"]["active"] = false;
         },
         {kScene, "the level has no GameController"}},
        {"a second truck",
         kScene,
         [](json& scene) {
             // The extra truck stands 12 m to the side; its mere presence is the fault, and the
             // message must name both trucks.
             scene["objects"].push_back(
                 {{"prefab", "trucks/truck_2"}, {"id", "parked"}, {"position", {12, 0, 30}}});
         },
         {kScene, "the level has 2 trucks ('Truck1', 'Truck2')"}},
        {"a second cargo the crane does not lift",
         kScene,
         [](json& scene) {
             // It counts although no crane is set to lift it, as the check goes by the cargos
             // present in the level.
             scene["objects"].push_back(
                 {{"prefab", "cargo/logs"}, {"id", "spare"}, {"position", {12, 0, 30}}});
         },
         {kScene, "the level has 2 cargos ('Crate', 'Logs')"}},
        {"the finish is the crane's parking spot",
         kScene,
         [](json& scene) {
             // The controller still points at the same object, but that object is now of a type
             // that cannot serve as the finish.
             Entry(scene, "finish")["overrides"][""]["TriggerPointScript"]["triggerType"] =
                 "CraneParking";
         },
         {kScene, "GameController.parkTriggerPoint", "'FinishArea' is a CraneParking point"}},
        {"the truck starts half way along the road",
         kScene,
         [](json& scene) {
             // The road's first metres lie behind the origin: z = 40 comes out as 46 m along, so z
             // = 0 is 6 m along. That is well past the 25 m in which a start is allowed.
             Entry(scene, "truck")["position"] = {0, 0, 40};
         },
         {kScene, "object 'Truck1', position: the truck stands 46 m along the road 'Road'",
          "it must start on the road's first 25 m"}},
        {"the truck starts beside the road",
         kScene,
         [](json& scene) {
             // The distance along the road is fine here; only the sideways offset is wrong. The
             // centre line runs through x = 0, so x = 9 is reported as 9 m.
             Entry(scene, "truck")["position"] = {9, 0, 0};
         },
         {kScene, "object 'Truck1', position:", "and 9 m from its centre line"}},
        {"the truck faces back along the road",
         kScene,
         [](json& scene) {
             // A half turn about the vertical axis. The passing cases below show that 40 degrees
             // is still accepted.
             Entry(scene, "truck")["rotation"] = {0, 180, 0};
         },
         {kScene, "object 'Truck1', rotation: the truck faces 180 degrees away"}},
        {"the finish stands half way along the road",
         kScene,
         [](json& scene) {
             // The same spot as the half-way truck, 46 m along, which is exactly half of the
             // road's 92 m.
             Entry(scene, "finish")["position"] = {0, 0, 40};
         },
         {kScene,
          "object 'FinishArea', position: the finish stands 46 m along the road 'Road' "
          "(92 m long)"}},
        {"a second road",
         kScene,
         [](json& scene) {
             // This road is built from a bare component, not a prefab. In nlohmann's brace syntax
             // a list of name and value pairs becomes an object, and the extra pair of braces
             // around it makes the one-element array that "components" and "pieces" need.
             scene["objects"].push_back(
                 {{"name", "SpurRoad"},
                  {"position", {20, 0, 0}},
                  {"components",
                   {{{"type", "RoadPath"},
                     {"pieces", {{{"kind", "Straight"}, {"length", 10}}}}}}}});
         },
         {kScene, "the level has 2 roads ('Road', 'SpurRoad')"}},
        {"no road",
         kScene,
         [](json& scene) { Entry(scene, "road")["active"] = false; },
         {kScene, "the level has no road (RoadPath)"}},
        {"the scene does not build",
         kScene,
         [](json& scene) {
             // An override for a part the truck does not have stops the scene from being built, so
             // the message must say that the level could not be checked and name the part.
             Entry(scene, "truck")["overrides"]["NoSuchPart"] = {{"active", false}};
         },
         {kScene, "the scene does not build, so its level cannot be checked", "NoSuchPart"}},
        {"the entry names a missing scene",
         kGameData,
         [](json& data) { FirstMission(data)["sceneName"] = "mission_77"; },
         {kGameData, "GameData.allClassicMissions[0].sceneName: there is no scene \"mission_77\""}},
        {"the entry names another truck type",
         kGameData,
         [](json& data) { FirstMission(data)["truckType"] = "Truck2"; },
         {kGameData, "GameData.allClassicMissions[0].truckType: is Truck2",
          "('Truck1', TruckScript.truckType) is Truck1", "(mission 1, scene mission_01)"}},
        {"the cargo is heavier than the truck's rated load",
         kGameData,
         [](json& data) { FirstMission(data)["objectWeight"] = 1501; },
         {kGameData, "GameData.allClassicMissions[0].objectWeight: is 1501 kg, above the 1500 kg"}},
        {"the entry names another cargo",
         kGameData,
         [](json& data) { FirstMission(data)["objectName"] = "Container"; },
         {kGameData, "GameData.allClassicMissions[0].objectName: is \"Container\"",
          "the cargo of the scene, 'Crate', is named \"Crate\""}},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Copying again puts the shipped files back, so faults do not pile up from one case to the
        // next.
        assets.CopyShipped();
        Edit(fault.file, fault.spoil);
        const std::vector<std::string> problems = Problems();
        bool found = false;
        for (const std::string& problem : problems) {
            // rfind with position 0 can match only at the very start, so the problem must begin
            // with the spoilt file's path.
            bool all = problem.rfind(assets.Dir() + "/" + fault.expected.front(), 0) == 0;
            for (const std::string& fragment : fault.expected)
                all = all && problem.find(fragment) != std::string::npos;
            // The fragments have to meet in one problem; spread over several messages they would
            // not count.
            found = found || all;
        }
        EXPECT_TRUE(found) << Joined(problems);
    }
}

// What the rules allow: the lines are drawn where the game would fail, not before.
TEST_F(ShippedCopy, WhatTheLevelCanPlayPasses) {
    // Most of these sit right beside a fault above: 1500 kg passes where 1501 is refused, and "c
    // rate" still matches "Crate" because case and spaces are ignored.
    const Fault passing[] = {
        {"as shipped", kScene, [](json&) {}, {}},
        {"a cargo exactly at the rated load",
         kGameData,
         [](json& data) { FirstMission(data)["objectWeight"] = 1500; },
         {}},
        {"the cargo's name in other case and with spaces",
         kGameData,
         [](json& data) { FirstMission(data)["objectName"] = "c rate"; },
         {}},
        {"as many anchors as rope ends on a side",
         kScene,
         [](json& scene) {
             // Only the middle hook goes, which leaves two anchors for two rope ends: equal
             // numbers are enough.
             Entry(scene,
                   "cargo")["overrides"] = {{"Body/RopeHooksPlacerLeft/HookLeftMiddle", nullptr}};
         },
         {}},
        {"the truck just inside the road's first metres, a little askew",
         kScene,
         [](json& scene) {
             // z = 18 is 24 m along the road, just under the limit of 25, with the truck 2 m off
             // the centre line and turned by 40 degrees.
             Entry(scene, "truck")["position"] = {2, 0, 18};
             Entry(scene, "truck")["rotation"] = {0, 40, 0};
         },
         {}},
        {"a second controller switched off",
         kScene,
         [](json& scene) {
             // The counterpart of the second level prefab above: with its controller switched off,
             // only one is counted.
             scene["objects"].push_back({{"prefab", "level/classic_level"},
                                         {"id", "level_2"},
                                         {"overrides", {{"GameController", {{"active", false}}}}}});
         },
         {}},
    };
    for (const Fault& fault : passing) {
        SCOPED_TRACE(fault.what);
        assets.CopyShipped();
        Edit(fault.file, fault.spoil);
        // Not a single problem may remain, so a rule drawn too tightly shows its own message here.
        EXPECT_EQ(Joined(Problems()), "");
    }
}

// Runs on the real assets folder, with no copy and no change, and asks only the mission checks.
TEST(ShippedMissions, EveryMissionPasses) {
    engine::Engine engine;
    EXPECT_EQ(Joined(game::CheckMissions(engine)), "");
}

// Takes the same kind of fault through the real program, to show that the checks reach its output
// and its exit code. One fault comes from the mission checks and one from the designer data's own.
TEST_F(ShippedCopy, TheExecutableRefusesTheFolderWithTheMessage) {
    const Fault faults[] = {
        {"two controllers",
         kScene,
         [](json& scene) {
             scene["objects"].push_back({{"prefab", "level/classic_level"}, {"id", "level_2"}});
         },
         {kScene, ": the level has 2 GameControllers"}},
        {"a missing scene",
         kGameData,
         [](json& data) { FirstMission(data)["sceneName"] = "mission_77"; },
         {kGameData, ": GameData.allClassicMissions[0].sceneName: there is no scene"}},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        assets.CopyShipped();
        Edit(fault.file, fault.spoil);
        cqtest::ProcessResult result =
            cqtest::RunCranequay({"--check-data", "--assets", assets.Dir()});
        EXPECT_EQ(result.exitCode, 1) << result.output;
        // Folder, file and message are joined into one text, so nothing may stand between the path
        // and the colon.
        EXPECT_NE(result.output.find(assets.Dir() + "/" + fault.expected[0] + fault.expected[1]),
                  std::string::npos)
            << result.output;
        // The total has to be one, so an entry naming a missing scene is listed once and not again
        // by the mission checks.
        EXPECT_NE(result.output.find("cranequay: 1 problem(s)"), std::string::npos)
            << result.output;
    }
}

}  // namespace
