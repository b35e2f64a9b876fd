// The garage lays out in portrait from 720 x 1280 to 1440 x 3200: its buttons, slots,
// pop-ups and welcome panels inside the screen and apart, each taking a finger's tap at its
// centre, and the shown truck on screen as the turntable turns it all the way round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"
#include "garage_fixture.h"

namespace {

using garagetest::GarageTest;

// Runs the garage once per portrait size and measures where its widgets and trucks land on the
// screen. SetUp installs the size first, then a test opens the garage for one kind of player and
// passes widget names or a truck to the helpers. Those helpers look objects up among the active
// ones under the garage canvas, so a panel has to be on show before it is measured. A failed
// ASSERT inside a helper leaves only that helper, and the test carries on with its next line.
class GarageLayout : public GarageTest, public ::testing::WithParamInterface<glm::vec2> {
  public:
    // The size is written after the base set-up and before any OpenGarage, so the game launches on
    // the size under test.
    void SetUp() override {
        GarageTest::SetUp();
        engine.input.screenSize = GetParam();
    }
    // The rectangles of the shown widgets NAMES inside the screen and apart.
    void ExpectApart(const std::vector<const char*>& names) {
        const glm::vec2 screen = GetParam();
        std::vector<engine::UiRect> rects;
        for (const char* name : names) {
            engine::GameObject* object = Shown(name);
            ASSERT_NE(object, nullptr) << name;
            const engine::UiRect r = object->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            // The far edges get half a pixel of slack for rounding, while the near edges must not
            // go below zero.
            EXPECT_LE(r.x + r.width, screen.x + 0.5f) << name;
            EXPECT_LE(r.y + r.height, screen.y + 0.5f) << name;
            EXPECT_GT(r.width, 40) << name << " is big enough to see and touch";
            rects.push_back(r);
        }
        // Starting j after i compares each pair once and never a widget with itself: five names
        // make ten comparisons.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const engine::UiRect& a = rects[i];
                const engine::UiRect& b = rects[j];
                // The strict comparisons let widgets touch. If a spans x 0 to 100 and b starts at
                // 100, then b.x < a.x + a.width is false and no overlap is reported.
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width &&
                                     a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << names[i] << " overlaps " << names[j];
            }
    }
    // GarageWidget turns each name into the full path the player needs, and adds its own failure
    // if the widget is not shown.
    void ExpectTappable(const std::vector<const char*>& buttons) {
        glm::vec2 point;
        for (const char* button : buttons)
            EXPECT_TRUE(player.ScreenPointOf(GarageWidget(button), &point)) << button;
    }
    // Every corner of the shown truck's meshes, on the garage camera's screen.
    void ExpectTruckOnScreen(const engine::GameObject& truck, const char* when) {
        const engine::Camera* camera =
            engine.Find("Garage/Garage Camera")->GetComponent<engine::Camera>();
        const glm::vec2 screen = GetParam();
        for (const engine::MeshRenderer* mesh :
             truck.GetComponentsInChildren<engine::MeshRenderer>()) {
            // The corners of the bounding box stand in for the mesh: with all eight in front of
            // the camera and on screen, whatever the box encloses is too.
            const engine::Bounds b = mesh->LocalBounds();
            // The three bits of corner choose max or min for x, y and z. Corner 5 is binary 101,
            // so it takes max.x, min.y and max.z.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 local((corner & 1) ? b.max.x : b.min.x,
                                      (corner & 2) ? b.max.y : b.min.y,
                                      (corner & 4) ? b.max.z : b.min.z);
                const glm::vec3 at =
                    camera->WorldToScreenPoint(mesh->transform->TransformPoint(local));
                // Depth is checked first because a point behind the camera can still project to x
                // and y values that look on screen.
                ASSERT_GT(at.z, 0) << truck.Name() << " " << when;
                EXPECT_GE(at.x, 0) << mesh->gameObject->Path() << " " << when;
                EXPECT_LE(at.x, screen.x) << mesh->gameObject->Path() << " " << when;
                EXPECT_GE(at.y, 0) << mesh->gameObject->Path() << " " << when;
                EXPECT_LE(at.y, screen.y) << mesh->gameObject->Path() << " " << when;
            }
        }
    }
};

TEST_P(GarageLayout, TheShowroomsWidgetsFitTheScreenApart) {
    ASSERT_TRUE(OpenGarage(2, 4));
    // The pop-ups are active even while fully transparent, so they can be measured without being
    // raised. Each is checked against the buttons in its own call, and the two are not compared
    // with each other.
    ExpectApart({"ExitButton", "ProgressSlot", "PrevButton", "NextButton", "NotEnoughCash"});
    ExpectApart({"ExitButton", "ProgressSlot", "PrevButton", "NextButton", "AdNotAvailable"});
    // With unlock 4 the garage opens on the last unlocked truck, where the next arrow takes no
    // taps. One step back to truck 3 enables both arrows.
    ASSERT_TRUE(TapGarage("PrevButton"));
    ExpectTappable({"ExitButton", "PrevButton", "NextButton"});
}

TEST_P(GarageLayout, TheWelcomePanelsFitTheScreenApart) {
    ASSERT_TRUE(OpenGarage(0));
    ExpectApart({"BuyPanel/Title", "BuyPanel/Subtitle", "BuyButton"});
    ExpectTappable({"BuyButton"});
    ASSERT_TRUE(TapGarage("BuyButton"));
    ASSERT_TRUE(player.RunUntil([&] { return IsShown("PlayButton"); }, 3, "the play panel"));
    ExpectApart({"FirstPlayPanel/Title", "FirstPlayPanel/Subtitle", "PlayButton"});
    ExpectTappable({"PlayButton"});
    ExpectTruckOnScreen(*garage->tempTruck, "in the welcome");
}

TEST_P(GarageLayout, TheCleaningPanelsFitTheScreenApart) {
    ASSERT_TRUE(OpenGarage(1));
    ExpectApart({"RepairingPanel/Title", "RepairingPanel/Subtitle", "CleanButton"});
    ExpectTappable({"CleanButton"});
    ASSERT_TRUE(TapGarage("CleanButton"));
    ExpectApart({"CleaningLoadingPanel/Title", "CleaningLoadingPanel/BarTrack"});
}

// The longest rigs (the trucks with trailers) and the biggest truck without one, over a
// whole turn of the turntable.
TEST_P(GarageLayout, TheTurningTruckStaysOnScreen) {
    // Unlock 4 opens on truck 4, so the list runs downwards and is reached with the previous arrow
    // alone: no tap for 4, then one each for 3 and 2.
    ASSERT_TRUE(OpenGarage(2, 4));
    for (int truck : {4, 3, 2}) {
        SCOPED_TRACE(truck);
        while (game::GarageController::CurrentSelectedTruck() > truck)
            ASSERT_TRUE(TapGarage("PrevButton"));
        const engine::GameObject& shown = *garage->_trucks[static_cast<size_t>(truck)];
        // Samples are taken at 0, 2, 4 and so on up to 22 seconds, counted afresh for each truck.
        for (int step = 0; step < 12; ++step) {
            ExpectTruckOnScreen(shown, ("after " + std::to_string(step * 2) + " s").c_str());
            engine.RunSeconds(2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Portrait, GarageLayout,
                         ::testing::Values(glm::vec2{720, 1280}, glm::vec2{1080, 1920},
                                           glm::vec2{1080, 2340}, glm::vec2{1440, 3200}),
                         [](const auto& info) {
                             // The cast to int gives names such as 720x1280; a float would print a
                             // decimal point, which a test name may not contain.
                             return std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });

}  // namespace
