// `cranequay --headless --scene NAME --autoplay`: the exit code and the one line that says
// how the mission went, for a mission it completes, one it cannot (a copy of the game's
// assets with mission_01's road walled off), a scene with no level, and a run cut short.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "support/run_process.h"
#include "support/temp_assets.h"

namespace {

// The game's own assets, with a wall across mission_01's road halfway from the truck to the
// finish, wider than the quay: no way round it.
void CopyWithTheRoadWalledOff(const cqtest::TempAssets& assets) {
    namespace fs = std::filesystem;
    fs::copy(CQ_ASSETS_DIR, assets.Dir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string path = assets.Dir() + "/scenes/mission_01.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(path));
    // Finds the first object whose prefab path starts with PREFABSTART. rfind from position 0 can
    // match only at the very start, so "trucks/a" fits "trucks/" but "props/trucks/a" does not; an
    // object without a prefab reads as "" and is passed over.
    auto positionOf = [&](const std::string& prefabStart) {
        for (const nlohmann::json& object : scene["objects"]) {
            if (object.value("prefab", "").rfind(prefabStart, 0) == 0)
                return glm::vec3(object["position"][0], object["position"][1],
                                 object["position"][2]);
        }
        // This marks the test failed but does not stop it, so a position still has to be returned.
        ADD_FAILURE() << "mission_01 holds no " << prefabStart << " instance";
        return glm::vec3(0);
    };
    const glm::vec3 truck = positionOf("trucks/"), finish = positionOf("props/finish_area");
    const glm::vec3 middle = (truck + finish) * 0.5f;
    const glm::vec3 along = glm::normalize(finish - truck);
    // The turn about y that takes +z onto the road's direction: a road along +z gives 0 degrees,
    // one along +x gives 90. The wall's long x side then lies across the road and its thin z side
    // along it.
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    // The centre height of 1.5 is half the wall's height of 3, so the box spans y 0 to 3. The
    // collider and the drawn box share one size, so what is seen is what blocks.
    scene["objects"].push_back(
        {{"name", "RoadWall"},
         {"position", {middle.x, 1.5, middle.z}},
         {"rotation", {0, yaw, 0}},
         {"components",
          {{{"type", "BoxCollider"}, {"size", {200, 3, 1}}},
           {{"type", "MeshRenderer"}, {"shape", "Box"}, {"size", {200, 3, 1}}}}}});
    // The temporary stream is closed at the end of this statement, so the whole scene is on disk
    // before the program is started.
    std::ofstream(path) << scene.dump(1);
}

// One run: args are added to the common ones, and line is text the output must contain, cut off
// before the parts that vary, such as the time taken or where the road is blocked.
struct Case {
    const char* name;
    std::vector<std::string> args;
    bool walledOff;
    int exitCode;
    const char* line;
};

// Each case gets its own fixture object and so its own work folder, which keeps one run's prefs
// and events from reaching the next.
class AutoplayCommand : public ::testing::TestWithParam<Case> {
  public:
    std::string work = cqtest::MakeTempDir("cq-autoplay");
    ~AutoplayCommand() override { std::filesystem::remove_all(work); }
};

TEST_P(AutoplayCommand, ExitsWithTheOutcomeAndOneLine) {
    const Case& c = GetParam();
    // Declared outside the branch so that the folder outlives the run that reads it; it stays
    // empty and unused unless the case is walled off.
    cqtest::TempAssets assets;
    std::vector<std::string> args = {"--headless",   "--autoplay", "--prefs",
                                     work + "/p.db", "--events",   work + "/events.jsonl"};
    if (c.walledOff) {
        CopyWithTheRoadWalledOff(assets);
        args.insert(args.end(), {"--assets", assets.Dir()});
    }
    args.insert(args.end(), c.args.begin(), c.args.end());
    const cqtest::ProcessResult result = cqtest::RunCranequay(args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_NE(result.output.find(c.line), std::string::npos) << result.output;
    size_t lines = 0;
    // Counts each place the prefix occurs, stepping one character past the last hit, so a second
    // result line fails the test even when the expected one is there.
    for (size_t at = result.output.find("autoplay: "); at != std::string::npos;
         at = result.output.find("autoplay: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << "one result line\n" << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayCommand,
    ::testing::Values(
        Case{"Completes",
             {"--scene", "mission_01"},
             false,
             0,
             "autoplay: mission_01 completed: 3 stars, damage 0, "},
        Case{"RoadWalledOff",
             {"--scene", "mission_01"},
             true,
             1,
             "autoplay: mission_01 failed in phase drive: the road is blocked at "},
        Case{"NoLevelInTheScene",
             {"--scene", "drive_test"},
             false,
             1,
             "autoplay: drive_test failed in phase start: scene 'drive_test' shows no classic "
             "level"},
        Case{"RunCutShort",
             {"--scene", "mission_01", "--frames", "120"},
             false,
             1,
             "autoplay: mission_01 failed in phase pick: the run ended before the mission did, "
             "while waiting for the Pick button to turn ready"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
