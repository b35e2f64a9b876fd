// The driving controls' look from the stored choices: the gearbox panel by "Gear" and the
// steering-wheel picture by "Wheel", each modulo the choices there are, and a canvas
// without panels or pictures said once and left as authored.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "game/truck/drive_canvas.h"
#include "tests/game/truck/driving_controls_fixture.h"

namespace {

using game::DriveCanvas;

class DriveCanvasTest : public trucktest::DrivingControlsTest {
  public:
    engine::GameObject* gearBoxes = nullptr;
    engine::Image* wheel = nullptr;
    DriveCanvas* driveCanvas = nullptr;

    DriveCanvasTest() {
        // Two pictures of their own sizes, as the picture files give them.
        ui.sprites.Add({"wheel_classic", {300, 300}});
        ui.sprites.Add({"wheel_sport", {256, 200}});
    }

    // The canvas with PANELS gearbox panels (all shown as authored), switched on at the end.
    void Build(int panels, std::vector<std::string> pictures) {
        engine::GameObject* holder = MakeRect("Controls", {0, 0}, {1080, 600});
        holder->SetActive(false);
        gearBoxes = MakeRect("GearBoxes", {300, 0}, {200, 400}, holder);
        for (int i = 0; i < panels; ++i)
            MakeRect("Panel", {0, 0}, {200, 400}, gearBoxes);
        wheel = MakeImage("Wheel", {-300, 0}, {380, 380}, holder);
        driveCanvas = holder->AddComponent<DriveCanvas>();
        driveCanvas->allGearBoxes = gearBoxes->transform;
        driveCanvas->steeringImage = wheel;
        driveCanvas->allSteeringSprites = std::move(pictures);
        holder->SetActive(true);
    }
    std::vector<bool> PanelsShown() const {
        std::vector<bool> shown;
        for (int i = 0; i < gearBoxes->transform->ChildCount(); ++i)
            shown.push_back(gearBoxes->transform->GetChild(i)->gameObject->ActiveSelf());
        return shown;
    }
};

TEST_F(DriveCanvasTest, TheStoredChoicesPickModuloWhatThereIs) {
    struct Case {
        std::optional<int> gear, wheel;  // stored; nullopt: never stored
        std::vector<bool> panels;
        const char* picture;
        glm::vec2 size;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, {true, false, false}, "wheel_classic", {300, 300}},
        {5, 3, {false, false, true}, "wheel_sport", {256, 200}},
        {1, 2, {false, true, false}, "wheel_classic", {300, 300}},
        {-1, -3, {false, false, true}, "wheel_sport", {256, 200}},  // counts back from the end
    };
    for (const Case& c : cases) {
        prefs.DeleteAll();
        if (c.gear)
            prefs.SetInt("Gear", *c.gear);
        if (c.wheel)
            prefs.SetInt("Wheel", *c.wheel);
        Build(3, {"wheel_classic", "wheel_sport"});
        engine.Step();
        EXPECT_EQ(PanelsShown(), c.panels) << "Gear " << c.gear.value_or(0);
        EXPECT_EQ(wheel->SpriteName(), c.picture) << "Wheel " << c.wheel.value_or(0);
        EXPECT_EQ(wheel->GetComponent<engine::RectTransform>()->sizeDelta, c.size)
            << "the picture's own size";
    }
}

TEST_F(DriveCanvasTest, NoPanelsOrNoPicturesIsSaidOnceAndTheRestStillApplies) {
    engine::LogCapture log;
    prefs.SetInt("Gear", 4);
    prefs.SetInt("Wheel", 1);
    Build(0, {"wheel_classic", "wheel_sport"});
    engine.Step(3);
    EXPECT_EQ(log.Count("DriveCanvas on 'Canvas/Controls' has no gearbox panels"), 1);
    EXPECT_EQ(wheel->SpriteName(), "wheel_sport") << "the wheel still follows its key";

    log.Clear();
    Build(2, {});
    engine.Step(3);
    EXPECT_EQ(log.Count("DriveCanvas on 'Canvas/Controls' has no steering-wheel pictures"), 1);
    EXPECT_EQ(PanelsShown(), (std::vector<bool>{true, false})) << "4 modulo 2";
    EXPECT_EQ(wheel->GetComponent<engine::RectTransform>()->sizeDelta, glm::vec2(380, 380))
        << "the wheel stays as authored";
}

}  // namespace
