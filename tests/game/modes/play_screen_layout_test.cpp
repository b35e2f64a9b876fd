// The play screen laid out on portrait screens from 720x1280 to 1440x3200, with canvases
// that follow the width, the height or both: every piece inside the screen and below the
// menu's top bar, the pieces of each panel and card apart, every text fitting its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_system.h"
#include "tests/game/modes/mode_selection_fixture.h"

namespace {

// Lays the shipped play screen out once per screen case and compares rectangles and text sizes;
// nothing is drawn. SetUp() fixes the screen size, each test stores its progress, and only then
// does OpenOnThisScreen() open the screen and apply the canvas's match value, so the rectangles
// are read after the layout has settled. ExpectContained() walks the graphics below a path, while
// ExpectApart() compares named siblings in pairs; both leave out hidden objects, which lets one
// list of names serve cards in different states.
constexpr float kTopBarUnits = 230;  // kept free for the menu's top bar
constexpr float kSlack = 0.5f;       // pixels

struct ScreenCase {
    glm::vec2 size;
    float match;  // the canvas's matchWidthOrHeight
};

// GoogleTest finds this overload through the namespace of ScreenCase, so the two must stay
// together. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.size.x << "x" << c.size.y << " match " << c.match;
}

class PlayScreenLayout : public modestest::ModeSelectionTest,
                         public ::testing::WithParamInterface<ScreenCase> {
  public:
    // The base fixture goes first, then the size is set, still before Open() builds the screen.
    void SetUp() override {
        ModeSelectionTest::SetUp();
        engine.input.screenSize = GetParam().size;
    }
    void OpenOnThisScreen() {
        Open();
        auto* canvas = engine.Find("Canvas")->GetComponent<engine::Canvas>();
        canvas->matchWidthOrHeight = GetParam().match;
        // The match value changed after the screen was opened, so rectangles read before these
        // frames could still belong to the old scale.
        engine.Step(30);  // the fade-in and any reveal are over
    }
    // In screen pixels. A missing object is recorded as a failure and gives an empty rectangle, so
    // the test goes on and later checks on that path may fail as a consequence.
    engine::UiRect Rect(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? object->GetComponent<engine::RectTransform>()->ScreenRect()
                                 : engine::UiRect{};
    }
    // The y of the bar's lower edge, counted up from the bottom of the screen. At 1080x1920 the
    // scale is 1, so the edge is at 1920 - 230 = 1690.
    float TopBarBottom() {
        const glm::vec2 screenSize = GetParam().size;
        const float scale =
            engine::Canvas::ComputeScaleFactor(screenSize, {1080, 1920}, GetParam().match);
        return screenSize.y - kTopBarUnits * scale;
    }

    // Touching edges count as inside, and each edge may pass by the slack: with an outer right
    // edge at 100, an inner one at 100.4 passes and one at 100.6 fails.
    static bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
               inner.Max().x <= outer.Max().x + kSlack && inner.Max().y <= outer.Max().y + kSlack;
    }
    // A gap along one axis is enough, in either order. Touching neighbours, or ones that overlap
    // by at most half a pixel, still count as apart.
    static bool Apart(const engine::UiRect& a, const engine::UiRect& b) {
        return a.Max().x <= b.x + kSlack || b.Max().x <= a.x + kSlack ||
               a.Max().y <= b.y + kSlack || b.Max().y <= a.y + kSlack;
    }

    // Every shown graphic under PATH lies inside BOUNDS, and every shown text fits its box.
    void ExpectContained(const std::string& path, const engine::UiRect& bounds) {
        engine::GameObject* root = engine.Find(path);
        ASSERT_NE(root, nullptr) << path;
        engine::UiSystem& ui = engine::UiSystem::Of(engine);
        for (engine::Graphic* graphic : root->GetComponentsInChildren<engine::Graphic>()) {
            if (!graphic->IsActiveAndEnabled())
                continue;
            auto* rect = graphic->gameObject->GetComponent<engine::RectTransform>();
            EXPECT_TRUE(Inside(rect->ScreenRect(), bounds))
                << graphic->gameObject->Path() << " reaches outside " << path;
            auto* text = dynamic_cast<engine::Text*>(graphic);
            if (text == nullptr || text->text.empty())
                continue;
            engine::TextLayoutRequest request{text->font, text->AppliedFontSize(), text->wrap,
                                              text->richText, text->lineSpacing};
            const glm::vec2 box = rect->Size();
            // Measured at the width of the box, so a wrapping text that is too long shows up as
            // too much height, and one that does not wrap as too much width.
            const glm::vec2 needed = ui.Measurer().Measure(request, text->text, box.x);
            EXPECT_TRUE(needed.x <= box.x + kSlack && needed.y <= box.y + kSlack)
                << "\"" << text->text << "\" on " << text->gameObject->Path() << " needs "
                << needed.x << "x" << needed.y << " in " << box.x << "x" << box.y;
        }
    }
    // PATH below the canvas, shown or hidden.
    engine::GameObject* FindAny(const std::string& path) {
        // PATH must start with "Canvas/": that many characters are cut off unchecked, and the rest
        // is looked up from the canvas's transform, which also reaches hidden children.
        const std::string canvas = "Canvas/";
        engine::Transform* found =
            engine.Find("Canvas")->transform->Find(path.substr(canvas.size()));
        return found != nullptr ? found->gameObject : nullptr;
    }
    // The named children of PARENT, each shown one, lie apart from each other.
    void ExpectApart(const std::string& parent, const std::vector<std::string>& names) {
        std::vector<std::pair<std::string, engine::UiRect>> shown;
        for (const std::string& name : names) {
            // Looked up through FindAny() so that a misspelt or removed name fails here, instead
            // of passing as a piece that is merely hidden.
            engine::GameObject* object = FindAny(parent + "/" + name);
            ASSERT_NE(object, nullptr) << parent << "/" << name;
            if (object->ActiveInHierarchy())
                shown.emplace_back(name, Rect(parent + "/" + name));
        }
        // Compares each pair once: four shown pieces make six checks, and one or none makes no
        // check at all.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_TRUE(Apart(shown[i].second, shown[j].second))
                    << shown[i].first << " overlaps " << shown[j].first << " in " << parent;
    }
};

TEST_P(PlayScreenLayout, ModeCardsFitBelowTheTopBar) {
    StoreProgress(4);  // race and bonus locked, with their unlock texts
    OpenOnThisScreen();
    const engine::UiRect screenRect{0, 0, GetParam().size.x, GetParam().size.y};
    // The area starts at y = 0, so giving it TopBarBottom() as its height puts its upper edge
    // exactly at the bar's lower edge.
    engine::UiRect below = screenRect;
    below.height = TopBarBottom();
    ExpectContained(modestest::kModePanel, below);
    const std::string cards = std::string(modestest::kCards);
    ExpectApart(std::string(modestest::kModePanel), {"TitleBar", "Cards"});
    // kCards ends with a slash, ready for a card's name. It is cut off here because ExpectApart()
    // puts in its own.
    ExpectApart(cards.substr(0, cards.size() - 1),
                {"ClassicCard", "RaceCard", "BonusCard", "SoonCard"});
    for (const char* card : {"ClassicCard", "RaceCard", "BonusCard", "SoonCard"}) {
        SCOPED_TRACE(card);
        const std::string path = cards + card;
        ExpectContained(path, Rect(path));
        ExpectApart(path, {"Icon", "Title", "Progress/LevelInfo", "Progress/Bar"});
        // On a card whose lock layer is hidden these pieces exist but are not shown, so nothing is
        // compared.
        ExpectApart(path + "/Locked", {"LockIcon", "Title", "UnlockInfo"});
        ExpectApart(path, {"Locked/LockIcon", "Locked/Title", "Locked/UnlockInfo"});
        ExpectApart(path + "/ComingSoon", {"Badge", "Label"});
    }
}

TEST_P(PlayScreenLayout, TheClassicListItsCardsAndDetailsFit) {
    StoreProgress(4);
    prefs.SetInt("MissionStars2", 2);
    OpenOnThisScreen();
    ASSERT_TRUE(player.Tap(std::string(modestest::kCards) + "ClassicCard"));
    engine.Step(30);
    const std::string list = modestest::kClassicList;
    const engine::UiRect screenRect{0, 0, GetParam().size.x, GetParam().size.y};
    engine::UiRect below = screenRect;
    below.height = TopBarBottom();
    for (const char* part : {"Header", "MissionDetails"})
        ExpectContained(list + "/" + part, below);
    // The list itself runs past its view, which clips it.
    EXPECT_TRUE(Inside(Rect(list + "/MissionScroll"), below));
    ExpectApart(list, {"Header", "MissionScroll", "MissionDetails"});
    ExpectApart(list + "/Header", {"BackButton", "Title"});

    const engine::UiRect view = Rect(list + "/MissionScroll");
    for (int no : {2, 4, 5}) {  // played with stars, the next one, a locked one
        SCOPED_TRACE("mission " + std::to_string(no));
        const std::string card = MissionCardPath(no);
        const engine::UiRect cardRect = Rect(card);
        // Only the left and right edges are held to the view; a card further down the list may
        // rightly lie below it.
        EXPECT_TRUE(cardRect.x >= view.x - kSlack && cardRect.Max().x <= view.Max().x + kSlack)
            << "the card is wider than the list";
        ExpectContained(card, cardRect);
        // Pieces of the unlocked and the locked state stand in one list; those of the state a card
        // is not in are hidden and drop out.
        ExpectApart(card, {"MissionLabel", "MissionNo", "ButtonIcon", "UnlockedItems/Stars",
                           "UnlockedItems/Reward", "UnlockedItems/PlayMark",
                           "LockedItems/LockedLabel", "LockedItems/LockIcon"});
    }
    const std::string details = modestest::kDetails;
    ExpectContained(details, Rect(details));
    ExpectApart(details, {"TitleBar", "CargoPicture", "Cargo", "Weight", "Truck", "Reward"});
    for (const char* row : {"Cargo", "Weight", "Truck"})
        ExpectApart(details + "/" + row, {"Label", "Value"});
    ExpectApart(details + "/Reward", {"Label", "Icon", "Value"});
}

// The 9:16 sizes scale alike for any match value. On 1440x3200 the width ratio is 1440 / 1080 =
// 1.33 and the height ratio 3200 / 1920 = 1.67, so following the height leaves just 1440 / 1.67 =
// 864 units of width, the tightest case for cards and texts side by side.
INSTANTIATE_TEST_SUITE_P(
    PortraitScreens, PlayScreenLayout,
    ::testing::Values(ScreenCase{{720, 1280}, 0.5f}, ScreenCase{{1080, 1920}, 0.5f},
                      ScreenCase{{1080, 2340}, 0.5f}, ScreenCase{{1440, 3200}, 0.5f},
                      ScreenCase{{720, 1280}, 0}, ScreenCase{{1440, 3200}, 0},
                      ScreenCase{{1440, 3200}, 1}, ScreenCase{{1080, 2340}, 1}));

}  // namespace
