// Crane set-ups that load but cannot work are refused by the loader naming the file, the
// object and the field: a crane without its hook or arm controller, arms without their rope,
// cursor or sections, a negative rope length, a lower limit above its upper limit, a hook
// whose ray hits nothing or that has no marker, buttons without their materials, a cockpit
// without its buttons. The rig as shipped loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/assets_fixture.h"

namespace {

// Writes a scene holding only the crane rig, with chosen fields overridden, and checks whether the
// loader takes it or refuses it with the expected message. SetUp copies the shipped prefabs into
// the test's asset folder, WriteRig writes the scene file, and Loads loads it and tells whether it
// is there, so the calls must come in that order. The table of bad rigs spoils one field per row,
// which ties each refusal to a single rule.
class CraneChecks : public cqtest::AssetsEngineTest {
  public:
    CraneChecks() : AssetsEngineTest("bad") {}

    void SetUp() override {
        AssetsEngineTest::SetUp();
        std::filesystem::copy(std::string(CQ_ASSETS_DIR) + "/prefabs", assets.Dir() + "/prefabs",
                              std::filesystem::copy_options::recursive);
    }
    // The overrides are pasted in as JSON text, so they must be a whole JSON object; "{}" leaves
    // the rig as it is.
    void WriteRig(const std::string& overrides) const {
        assets.Write(
            "scenes/bad.json",
            R"({"objects": [{"prefab": "crane/crane_rig", "name": "CraneRig", "overrides": )" +
                overrides + "}]}");
    }
    bool Loads() {
        // LoadScene is expected to return true even for a bad rig. The refusal only shows after
        // the step, when no scene of that name exists.
        EXPECT_TRUE(engine->scenes.LoadScene("bad"));
        engine->Step();
        return engine->scenes.GetSceneByName("bad") != nullptr;
    }
};

struct BadRig {
    const char* overrides;
    const char* expected;
};

// Keys are object paths below the rig, and "" is the rig itself. Where limits clash, the message
// names the lower one even if the row changes the upper: maxPosZ -1 is reported at minPosZ, whose
// value is 0. The mask 1793 is 1792 + 1, that is layers 8, 9 and 10 plus layer 0.
const BadRig kBadRigs[] = {
    {R"({"Crane": {"CraneScript": {"craneHook": null}}})",
     "bad.json: object 'CraneRig/Crane', CraneScript.craneHook: names no CraneHook"},
    {R"({"Crane": {"CraneScript": {"cranePartsController": null}}})",
     "bad.json: object 'CraneRig/Crane', CraneScript.cranePartsController: names no "
     "CranePartsController"},
    {R"({"Crane/Arms": {"CranePartsController": {"rope": null}}})",
     "bad.json: object 'CraneRig/Crane/Arms', CranePartsController.rope: names no object"},
    {R"({"Crane/Arms": {"CranePartsController": {"cursor": null}}})",
     "bad.json: object 'CraneRig/Crane/Arms', CranePartsController.cursor: names no object"},
    {R"({"Crane/Arms": {"CranePartsController": {"movingArm": null}}})",
     "bad.json: object 'CraneRig/Crane/Arms', CranePartsController.movingArm: names no object"},
    {R"({"Crane/Arms": {"CranePartsController": {"targetRopeLength": -1}}})",
     "bad.json: object 'CraneRig/Crane/Arms', CranePartsController.targetRopeLength: rope length "
     "-1 paid out for the pick must not be negative"},
    {R"({"Crane/Arms": {"CranePartsController": {"minPosZ1": 5}}})",
     "bad.json: object 'CraneRig/Crane/Arms', CranePartsController.minPosZ1: middle arm's lower "
     "limit 5 is above its upper limit maxPosZ1 4"},
    {R"({"Crane/Arms": {"CranePartsController": {"maxPosZ": -1}}})",
     "bad.json: object 'CraneRig/Crane/Arms', CranePartsController.minPosZ: moving arm's lower "
     "limit 0 is above its upper limit maxPosZ -1"},
    {R"({"Hook": {"CraneHook": {"layerMask": 0}}})",
     "bad.json: object 'CraneRig/Hook', CraneHook.layerMask: is 0, so the hook's ray hits nothing"},
    {R"({"Hook": {"CraneHook": {"layerMask": 1793}}})",
     "bad.json: object 'CraneRig/Hook', CraneHook.layerMask: includes layer 0"},
    {R"({"Hook": {"CraneHook": {"projection": null}}})",
     "bad.json: object 'CraneRig/Hook', CraneHook.projection: names no object"},
    {R"({"Hook": {"CraneHook": {"projection": "hook"}}})",
     "bad.json: object 'CraneRig/Hook', CraneHook.projection: 'Hook' needs a first child with a "
     "SpriteRenderer"},
    {R"({"Crane/Turret/MainArm/Cockpit/ButtonControls/PickButton": {"PickDropButton": {"greenMat": null}}})",
     "PickDropButton.greenMat: missing"},
    {R"({"": {"CraneComponentsController": {"dropButton": null}}})",
     "bad.json: object 'CraneRig', CraneComponentsController.dropButton: names no PickDropButton"},
};

TEST_F(CraneChecks, TheLoaderRefusesACraneThatCannotWork) {
    for (const BadRig& c : kBadRigs) {
        SCOPED_TRACE(c.overrides);
        WriteRig(c.overrides);
        // A new capture for each row keeps the count of 1 from including messages of earlier rows.
        engine::LogCapture log;
        EXPECT_FALSE(Loads()) << "the scene is refused";
        EXPECT_EQ(log.Count(c.expected), 1)
            << "wanted: " << c.expected
            << "\n got: " << (log.lines.empty() ? "" : log.lines.front().text);
    }
}

TEST_F(CraneChecks, TheShippedRigLoads) {
    engine::LogCapture log;
    WriteRig("{}");
    EXPECT_TRUE(Loads());
    // Complaints about the scene begin with its file name, so a count of 0 means that none was
    // logged for it.
    EXPECT_EQ(log.Count("bad.json"), 0);
}

}  // namespace
