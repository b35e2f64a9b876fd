// The upgrade screen lays out in portrait from 720 x 1280 to 1440 x 3200 on the garage's
// canvas (1080 x 2340, following the width): its key widgets inside the screen, clear of the
// menu's top bar, apart from one another, and each button reached first by a finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_rect.h"
#include "upgrade_screen_fixture.h"

namespace {

constexpr float kMenuTopBar = 230;  // canvas units the menu's cash bar keeps at the top

class UpgradeLayout : public upgradetest::UpgradeScreenTest,
                      public ::testing::WithParamInterface<glm::vec2> {
  public:
    engine::UiRect RectOf(const std::string& path) {
        engine::GameObject* object = At(std::string(upgradetest::kPanel) + "/" + path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? object->GetComponent<engine::RectTransform>()->ScreenRect()
                                 : engine::UiRect{};
    }

    // PATHS inside the screen, under the top bar, big enough to touch, and apart.
    void ExpectApart(const std::vector<std::string>& paths) {
        const glm::vec2 screen = GetParam();
        const float scale = screen.x / 1080.0f;  // the canvas follows the width
        std::vector<engine::UiRect> rects;
        for (const std::string& path : paths) {
            const engine::UiRect r = RectOf(path);
            EXPECT_GE(r.x, 0) << path;
            EXPECT_GE(r.y, 0) << path;
            EXPECT_LE(r.x + r.width, screen.x + 0.5f) << path;
            EXPECT_LE(r.y + r.height, screen.y - kMenuTopBar * scale + 0.5f)
                << path << " stays under the menu's top bar";
            EXPECT_GT(r.width, 40 * scale) << path;
            rects.push_back(r);
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const engine::UiRect& a = rects[i];
                const engine::UiRect& b = rects[j];
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width &&
                                     a.y < b.y + b.height && b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << paths[i] << " overlaps " << paths[j];
            }
    }
};

TEST_P(UpgradeLayout, KeyWidgetsFitTheScreenApart) {
    engine.input.screenSize = GetParam();
    Open();
    // The alert and the extra cash show together after an advert closed early.
    At(upgradetest::kExtraCash)->SetActive(true);
    At(std::string(upgradetest::kPanel) + "/NotEnoughCashAlert")->SetActive(true);
    engine.Step();

    std::vector<std::string> parts = {
        "Header/Title",          "Header/CloseButton",        "Header/LevelBar/CurrentLevel",
        "Header/LevelBar/Track", "Header/LevelBar/NextLevel", "ExtraCashButton",
        "NotEnoughCashAlert"};
    for (const char* row : {"SpeedRow", "SteeringRow", "DurabilityRow"}) {
        const std::string r = std::string("StatsPanel/") + row;
        for (const char* part : {"/IconBack", "/Name", "/Level", "/LevelMarks", "/UpgradeButton"})
            parts.push_back(r + part);
    }
    ExpectApart(parts);
    // The three rows and the header apart as wholes too.
    ExpectApart({"Header", "StatsPanel/SpeedRow", "StatsPanel/SteeringRow",
                 "StatsPanel/DurabilityRow", "ExtraCashButton"});

    glm::vec2 point;
    for (const upgradetest::Stat& stat :
         {upgradetest::kSpeed, upgradetest::kSteering, upgradetest::kDurability})
        EXPECT_TRUE(player.ScreenPointOf(upgradetest::ButtonPath(stat), &point)) << stat.row;
    EXPECT_TRUE(player.ScreenPointOf(upgradetest::kClose, &point));
    EXPECT_TRUE(player.ScreenPointOf(upgradetest::kExtraCash, &point));
}

TEST_P(UpgradeLayout, TheOpenButtonFitsTheGarage) {
    engine.input.screenSize = GetParam();
    engine.Step();
    engine::GameObject* open = At(upgradetest::kOpen);
    const engine::UiRect r = open->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.width, GetParam().x);
    glm::vec2 point;
    EXPECT_TRUE(player.ScreenPointOf(upgradetest::kOpen, &point));
}

INSTANTIATE_TEST_SUITE_P(Portrait, UpgradeLayout,
                         ::testing::Values(glm::vec2{720, 1280}, glm::vec2{1080, 1920},
                                           glm::vec2{1080, 2340}, glm::vec2{1440, 2560},
                                           glm::vec2{1440, 3200}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
