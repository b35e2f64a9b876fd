// The settings panel laid out on portrait screens from 720x1280 to 1440x3200: every shown
// piece inside the screen, every text fitting its box, and the controls a finger aims at
// apart from each other and large enough to hit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_system.h"
#include "tests/game/presentation/settings_fixture.h"

namespace {

using settingstest::kWindow;

// Absorbs rounding in the layout. It lets a piece stick out or overlap a neighbour by up to half a
// pixel.
constexpr float kSlack = 0.5f;       // pixels
// The larger screens are held to the same number of pixels.
constexpr float kFingerPixels = 70;  // the smallest side of a control on the smallest screen

struct Screen {
    float width, height;
};

// GoogleTest finds this by its name and argument type, and then shows a failing screen as 720x1280
// instead of dumping its bytes.
void PrintTo(const Screen& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

class SettingsLayout : public settingstest::SettingsTest,
                       public ::testing::WithParamInterface<Screen> {
  public:
    // Set in the constructor, before the test body launches the menu, so the panel is laid out for
    // this size from the start. The parameter is already available when the fixture is built.
    SettingsLayout() { engine.input.screenSize = {GetParam().width, GetParam().height}; }

    // A missing object is recorded as a failure and yields an empty rectangle, so the test goes on
    // and reports the remaining pieces too. An object that exists must carry a RectTransform.
    engine::UiRect Rect(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? object->GetComponent<engine::RectTransform>()->ScreenRect()
                                 : engine::UiRect{};
    }
    // The outer rectangle is widened by the slack on all four sides. On a screen 720 wide, a right
    // edge at 720.4 passes and one at 720.6 fails.
    static bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
               inner.Max().x <= outer.Max().x + kSlack && inner.Max().y <= outer.Max().y + kSlack;
    }
    // A gap along one axis is enough, so one of the four comparisons has to hold. Touching edges
    // count as apart: if a ends at 300 and b starts at 299.6, the limit is 300.1 and they pass.
    static bool Apart(const engine::UiRect& a, const engine::UiRect& b) {
        return a.Max().x <= b.x + kSlack || b.Max().x <= a.x + kSlack ||
               a.Max().y <= b.y + kSlack || b.Max().y <= a.y + kSlack;
    }
    // Takes paths below the window and compares each pair once, so seven pieces make 21
    // comparisons. The rectangles are collected first, so a missing piece is reported once and not
    // once per pair.
    void ExpectApart(const std::vector<std::string>& paths) {
        std::vector<std::pair<std::string, engine::UiRect>> rects;
        for (const std::string& path : paths)
            rects.emplace_back(path, Rect(std::string(kWindow) + "/" + path));
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_TRUE(Apart(rects[i].second, rects[j].second))
                    << rects[i].first << " overlaps " << rects[j].first;
    }
};

TEST_P(SettingsLayout, EveryPieceFitsTheScreenAndTheControlsStandApart) {
    ASSERT_TRUE(OpenSettings());
    // The rectangles are read some frames after the tap, not in the middle of opening.
    engine.Step(10);
    const engine::UiRect screen{0, 0, GetParam().width, GetParam().height};
    engine::UiSystem& ui = engine::UiSystem::Of(engine);
    engine::GameObject* window = engine.Find(kWindow);
    ASSERT_NE(window, nullptr);
    for (engine::Graphic* graphic : window->GetComponentsInChildren<engine::Graphic>()) {
        if (!graphic->IsActiveAndEnabled())
            continue;
        auto* rect = graphic->gameObject->GetComponent<engine::RectTransform>();
        EXPECT_TRUE(Inside(rect->ScreenRect(), screen))
            << graphic->gameObject->Path() << " reaches outside the screen";
        // The cast gives null for pictures, which have no text to measure. Empty texts are passed
        // over as well.
        auto* text = dynamic_cast<engine::Text*>(graphic);
        if (text == nullptr || text->text.empty())
            continue;
        engine::TextLayoutRequest request{text->font, text->AppliedFontSize(), text->wrap,
                                          text->richText, text->lineSpacing};
        const glm::vec2 box = rect->Size();
        // The box width is handed in as the limit for wrapping. A text that wraps therefore fails
        // by growing too tall, and one that does not wrap fails by being too wide.
        const glm::vec2 needed = ui.Measurer().Measure(request, text->text, box.x);
        EXPECT_TRUE(needed.x <= box.x + kSlack && needed.y <= box.y + kSlack)
            << "\"" << text->text << "\" on " << text->gameObject->Path() << " needs " << needed.x
            << "x" << needed.y << " in " << box.x << "x" << box.y;
    }

    ExpectApart({"Title", "SoundRow", "HapticRow", "PrivacyPolicyButton", "TermsOfUseButton",
                 "MoreGamesButton", "CloseButton"});
    // The inner pieces of a row are compared in a group of their own, because they lie inside the
    // row and would count as overlapping it.
    ExpectApart({"SoundRow/Label", "SoundRow/SoundButton"});
    ExpectApart({"HapticRow/Label", "HapticRow/HapticButton"});
    for (const char* control :
         {"SoundRow/SoundButton", "HapticRow/HapticButton", "PrivacyPolicyButton",
          "TermsOfUseButton", "MoreGamesButton", "CloseButton"}) {
        const engine::UiRect rect = Rect(std::string(kWindow) + "/" + control);
        // The shorter side decides, so a button 200 wide and 60 high fails.
        EXPECT_GE(std::min(rect.width, rect.height), kFingerPixels) << control;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsLayout,
                         ::testing::Values(Screen{720, 1280}, Screen{1080, 1920},
                                           Screen{1080, 2340}, Screen{1242, 2688},
                                           Screen{1440, 3200}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Test names may hold letters and digits but no dots, so the sizes
                             // are turned into whole numbers, giving names such as 1080x1920.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
