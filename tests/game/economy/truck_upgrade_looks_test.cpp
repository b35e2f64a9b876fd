// How a truck dresses itself when it is created: the equipped skin and wheel style, the
// golden body and wheels (owned and selected, or granted for one level), and the dirty first
// truck of the welcome. The game's own truck prefabs and skin pictures, the choices stored as
// the shop and the customisation screen store them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/truck_upgrade.h"
#include "tests/game/truck/truck_fixture.h"

namespace {

using game::TruckUpgrade;

class DressedTruck : public trucktest::TruckTest {
  public:
    TruckUpgrade* upgrade = nullptr;

    DressedTruck() {
        prefs.SetInt("CurrentClassicMissionNo", 1);  // past the welcome's first mission
    }

    bool Dress(const char* prefab) {
        if (!Load({.truck = prefab}))
            return false;
        upgrade = truck->gameObject->GetComponent<TruckUpgrade>();
        EXPECT_NE(upgrade, nullptr) << prefab;
        return upgrade != nullptr;
    }

    const engine::Material& Body() { return *upgrade->myRenderer->SharedMaterial(); }
    bool BodyIs(const engine::MaterialRef& material) {
        return material.Get() != nullptr && Body().color == material.Get()->color &&
               Body().smoothness == material.Get()->smoothness;
    }
    // The name of the one shown child of each wheel holder ("" for none, "several" for
    // more than one).
    std::vector<std::string> ShownWheels() {
        std::vector<std::string> shown;
        for (const engine::Ref<engine::Transform>& holder : upgrade->tyres) {
            std::string name;
            for (int i = 0; i < holder->ChildCount(); ++i) {
                const engine::GameObject* style = holder->GetChild(i)->gameObject;
                if (style->ActiveSelf())
                    name = name.empty() ? style->Name() : "several";
            }
            shown.push_back(name);
        }
        return shown;
    }
    bool AllWheels(const std::string& name) {
        const std::vector<std::string> shown = ShownWheels();
        EXPECT_FALSE(shown.empty());
        for (const std::string& s : shown) {
            if (s != name)
                return false;
        }
        return true;
    }
};

struct GoldenCase {
    const char* name;
    bool truckOwned, truckSelected;  // "GoldenTruck", "GoldenTruckSelected"
    bool wheelOwned, wheelSelected;  // "GoldenWheel", "GoldenWheelSelected"
    bool forLevel;                   // the HUD's golden truck for this level
    bool goldBody, goldWheels;
};

class GoldenLook : public DressedTruck, public ::testing::WithParamInterface<GoldenCase> {};

// The golden look needs ownership and selection, each of body and wheels on its own; the
// level's reward gives both whatever is owned or selected.
TEST_P(GoldenLook, FollowsOwnershipSelectionAndTheLevelsReward) {
    const GoldenCase& c = GetParam();
    prefs.SetInt("GoldenTruck", c.truckOwned ? 1 : 0);
    prefs.SetInt("GoldenTruckSelected", c.truckSelected ? 1 : 0);
    prefs.SetInt("GoldenWheel", c.wheelOwned ? 1 : 0);
    prefs.SetInt("GoldenWheelSelected", c.wheelSelected ? 1 : 0);
    prefs.SetInt("UIItem_Equipped_SKINS", 2);
    prefs.SetInt("UIItem_Equipped_WHEELS", 1);
    ASSERT_TRUE(Dress("trucks/truck_2"));
    if (c.forLevel)
        upgrade->EnableGoldenForLevel();
    EXPECT_EQ(BodyIs(upgrade->goldMat), c.goldBody);
    if (!c.goldBody && !c.forLevel) {
        EXPECT_EQ(Body().texture.path, "textures/skins/checker.png") << "skin 2 shows instead";
    }
    EXPECT_TRUE(AllWheels(c.goldWheels ? "Wheel_Gold" : "Rim_Black"))
        << ::testing::PrintToString(ShownWheels());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenLook,
    ::testing::Values(GoldenCase{"NothingOwned", false, false, false, false, false, false, false},
                      GoldenCase{"OwnedNotSelected", true, false, true, false, false, false, false},
                      GoldenCase{"SelectedNotOwned", false, true, false, true, false, false, false},
                      GoldenCase{"UltimateBundle", true, true, true, true, false, true, true},
                      GoldenCase{"PremiumBundle", false, false, true, true, false, false, true},
                      GoldenCase{"RewardForTheLevel", false, false, false, false, true, true,
                                 true}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

struct DirtCase {
    const char* name;
    const char* prefab;
    int missionNo;  // the current classic mission
    bool golden;    // golden truck owned and selected
    bool dirty;
};

class DirtyLook : public DressedTruck, public ::testing::WithParamInterface<DirtCase> {};

// Only the welcome's first truck has a dirty look, and only before its first mission is
// done; then it wins over every other look.
TEST_P(DirtyLook, ShowsOnTheFirstTruckBeforeTheFirstMission) {
    const DirtCase& c = GetParam();
    prefs.SetInt("CurrentClassicMissionNo", c.missionNo);
    prefs.SetInt("GoldenTruck", c.golden ? 1 : 0);
    prefs.SetInt("GoldenTruckSelected", c.golden ? 1 : 0);
    prefs.SetInt("UIItem_Equipped_SKINS", 3);
    ASSERT_TRUE(Dress(c.prefab));
    EXPECT_EQ(!upgrade->dirtMat.IsEmpty() && BodyIs(upgrade->dirtMat), c.dirty);
    if (c.dirty) {
        EXPECT_EQ(Body().texture.path, "textures/skins/dirt.png");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyLook,
    ::testing::Values(DirtCase{"FirstTruckNewGame", "trucks/truck_1", 0, false, true},
                      DirtCase{"FirstTruckNewGameGolden", "trucks/truck_1", 0, true, true},
                      DirtCase{"FirstTruckAfterMission1", "trucks/truck_1", 1, false, false},
                      DirtCase{"OtherTruckNewGame", "trucks/truck_3", 0, false, false}),
    [](const ::testing::TestParamInfo<DirtCase>& info) { return std::string(info.param.name); });

// Every equipped skin lays its picture over the truck's own colour, and every wheel style
// shows on every wheel (a trailer's too) and nothing else does.
TEST_F(DressedTruck, EachSkinAndWheelStyleShowsOnTheWholeTruck) {
    ASSERT_TRUE(Dress("trucks/truck_5"));
    const glm::vec4 colour = Body().color;
    EXPECT_EQ(upgrade->tyres.size(), 10u) << "six truck wheels and four trailer wheels";
    const std::vector<std::string> styles = {"Rim_Steel",  "Rim_Black", "Rim_Red",
                                             "Rim_Chrome", "Rim_Blue",  "Wheel_Gold"};
    for (size_t i = 0; i < styles.size(); ++i) {
        upgrade->SetTyres(static_cast<int>(i));
        EXPECT_TRUE(AllWheels(styles[i])) << ::testing::PrintToString(ShownWheels());
    }
    for (size_t i = 0; i < upgrade->textures.size(); ++i) {
        upgrade->SetSkin(static_cast<int>(i));
        EXPECT_EQ(Body().color, colour) << "skin " << i << " keeps the truck's colour";
        EXPECT_EQ(Body().texture.path, upgrade->textures[i].path) << "skin " << i;
        if (!upgrade->textures[i].IsEmpty()) {
            EXPECT_NE(Body().texture.Get(), nullptr) << "skin " << i << "'s picture is read";
        }
    }
    EXPECT_EQ(upgrade->skinLevel, static_cast<int>(upgrade->textures.size()) - 1);
}

// An equipped item the truck has no look for (a catalogue that grew, a damaged store) is
// said once and the truck shows its plain body and first wheel style; a negative one too.
TEST_F(DressedTruck, AnItemWithoutALookIsSaidAndTheTruckStaysWhole) {
    prefs.SetInt("UIItem_Equipped_SKINS", 9);
    prefs.SetInt("UIItem_Equipped_WHEELS", -4);
    engine::LogCapture log;
    ASSERT_TRUE(Dress("trucks/truck_1"));
    EXPECT_TRUE(log.ContainsError("skin 9 is outside")) << "the skin is said";
    EXPECT_TRUE(log.ContainsError("\"UIItem_Equipped_WHEELS\" holds -4")) << "the wheel is said";
    EXPECT_TRUE(Body().texture.IsEmpty());
    EXPECT_TRUE(AllWheels("Rim_Steel"));

    log.Clear();
    upgrade->SetTyres(17);
    EXPECT_EQ(log.Count("has no style 17"), 1) << "one line, not one per wheel";
    EXPECT_TRUE(AllWheels("Rim_Steel"));
}

// A text where the equipped index is stored is said, and item 0 is worn.
TEST_F(DressedTruck, AnEquippedItemStoredAsTextIsSaid) {
    prefs.SetString("UIItem_Equipped_SKINS", "red");
    engine::LogCapture log;
    ASSERT_TRUE(Dress("trucks/truck_4"));
    EXPECT_TRUE(log.ContainsError("\"UIItem_Equipped_SKINS\" holds a value that is not"));
    EXPECT_EQ(upgrade->skinLevel, 0);
    EXPECT_TRUE(Body().texture.IsEmpty());
}

}  // namespace
