// Layout groups, the content fitter, and text fitting and markup.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// Builds small UI trees, steps the engine so that layout runs, and compares the resulting screen
// rectangles with sums worked out by hand. Lists, rows and grids are covered first, then the
// splitting of colour markup into runs, and then labels that choose their font size or wrap. The
// sprite tests replace the catalogue's source with one that counts its calls, to show that a name
// is made once, refused once and prepared in a batch. Screen y grows upward, so a rectangle's top
// edge is its Max().y.
class LayoutTest : public uitest::UiTest {};

TEST_F(LayoutTest, VerticalListWithFitterStacksItemsAndGrows) {
    GameObject* list = MakeRect("Cards", {0, 0}, {600, 0});
    auto* listRect = list->GetComponent<RectTransform>();
    // Anchor and pivot are both at the top centre, so when the fitter changes the height the top
    // edge stays put and only the bottom moves.
    listRect->anchorMin = listRect->anchorMax = {0.5f, 1};
    listRect->pivot = {0.5f, 1};
    listRect->SetAnchoredPosition({0, -100});
    auto* group = list->AddComponent<engine::VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 30};  // left, right, top, bottom
    group->spacing = 15;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    list->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
    std::vector<RectTransform*> cards;
    for (int i = 0; i < 4; ++i)
        cards.push_back(MakeRect("Card", {0, 0}, {100, 120}, list)->GetComponent<RectTransform>());
    // Asks for 200 instead of the 120 the card was made with; the group applies it because it
    // controls child heights.
    cards[2]->gameObject->AddComponent<engine::LayoutElement>()->preferredHeight = 200;
    group->childControlHeight = true;
    engine.Step(1);

    // Top padding, four cards with three gaps, then bottom padding: 655 in total.
    EXPECT_FLOAT_EQ(listRect->Size().y, 20 + 120 + 15 + 120 + 15 + 200 + 15 + 120 + 30);
    float top = 1920 - 100;  // the list's top edge on screen
    float expectedTop = top - 20;
    for (int i = 0; i < 4; ++i) {
        engine::UiRect r = cards[i]->ScreenRect();
        EXPECT_NEAR(r.Max().y, expectedTop, 1e-3f) << i;
        EXPECT_NEAR(r.width, 580.0f, 1e-3f) << "stretched across, less the padding";
        EXPECT_NEAR(r.x, 240.0f + 10.0f, 1e-3f);
        // Steps down by the measured height, so the taller third card is reflected in where the
        // fourth is expected.
        expectedTop -= r.height + 15;
    }
    // A card switched off leaves no gap, and the list shrinks.
    cards[1]->gameObject->SetActive(false);
    engine.Step(1);
    // 520, which is 135 less than before: one card of 120 and one gap of 15.
    EXPECT_FLOAT_EQ(listRect->Size().y, 20 + 120 + 15 + 200 + 15 + 120 + 30);
    EXPECT_NEAR(cards[2]->ScreenRect().Max().y, top - 20 - 120 - 15, 1e-3f);
}

TEST_F(LayoutTest, HorizontalRowSharesSpareWidthAndAlignsOnTheMiddle) {
    GameObject* row = MakeRect("Tabs", {0, 0}, {800, 200});
    auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
    group->padding = {20, 40, 10, 10};
    group->spacing = 20;
    group->childAlignment = engine::TextAlignment::MiddleCenter;
    std::vector<RectTransform*> tabs;
    for (float width : {100.0f, 200.0f, 100.0f})
        tabs.push_back(MakeRect("Tab", {0, 0}, {width, 80}, row)->GetComponent<RectTransform>());
    engine.Step(1);
    // Children keep their sizes; the run of 440 sits in the middle of the 740 left by padding.
    engine::UiRect area = row->GetComponent<RectTransform>()->ScreenRect();
    // The run is 100 + 200 + 100 plus two gaps of 20; half of the spare 300 goes in front of it,
    // after the left padding of 20.
    float x = area.x + 20 + (740 - 440) / 2.0f;
    for (RectTransform* tab : tabs) {
        engine::UiRect r = tab->ScreenRect();
        EXPECT_NEAR(r.x, x, 1e-3f);
        // Top and bottom padding are both 10, so the middle of the padded area is also the middle
        // of the row.
        EXPECT_NEAR(r.y + r.height / 2, area.y + area.height / 2, 1e-3f) << "middle row";
        x += r.width + 20;
    }

    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    engine.Step(1);
    // Controlled and expanded: the spare 300 is shared, 100 each, in child order.
    EXPECT_NEAR(tabs[0]->ScreenRect().width, 200, 1e-3f);
    EXPECT_NEAR(tabs[1]->ScreenRect().width, 300, 1e-3f);
    // The left padding, two widened tabs and two gaps put the third tab 560 from the row's left
    // edge.
    EXPECT_NEAR(tabs[2]->ScreenRect().x, area.x + 20 + 200 + 20 + 300 + 20, 1e-3f);
    // The third tab is 200 wide and so ends at 760, which is the row's 800 less the right padding
    // of 40.
    EXPECT_NEAR(tabs[2]->ScreenRect().Max().x, area.Max().x - 40, 1e-3f) << "right padding kept";
}

TEST_F(LayoutTest, GridFillsRowsFromTheUpperLeft) {
    GameObject* grid = MakeRect("Shop", {0, 0}, {700, 700});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    // Replaces the children's own size of 10 x 10, as the last check shows.
    layout->cellSize = {200, 150};
    layout->spacing = {20, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(MakeRect("Item", {0, 0}, {10, 10}, grid)->GetComponent<RectTransform>());
    engine.Step(1);
    // A fourth column would need 4 x 200 + 3 x 20 = 860, so five items take two rows.
    EXPECT_EQ(layout->GridShape(5, 700), glm::ivec2(3, 2));  // 3 x 200 + 2 x 20 fit in 700
    engine::UiRect area = grid->GetComponent<RectTransform>()->ScreenRect();
    engine::UiRect fourth = cells[3]->ScreenRect();
    EXPECT_NEAR(fourth.x, area.x, 1e-3f);
    // Index 3 starts the second row, one cell height and one gap lower: 150 + 10.
    EXPECT_NEAR(fourth.Max().y, area.Max().y - 160, 1e-3f);
    // The third column starts after two cells and two gaps, 2 x (200 + 20).
    EXPECT_NEAR(cells[2]->ScreenRect().x, area.x + 440, 1e-3f);
    EXPECT_EQ(cells[4]->Size(), glm::vec2(200, 150));
}

TEST(RichText, ColourTagsSplitTheTextIntoRuns) {
    std::vector<std::pair<std::string, glm::vec4>> runs;
    // The white passed in is the colour of text outside a colour tag. Each run is copied to a
    // string, so the results do not depend on how long the view stays valid.
    engine::RichTextRuns::ForEach(
        "<color=#FFD900>Kite</color>: ready <b>now</b> <nope>", glm::vec4(1),
        [&](std::string_view run, glm::vec4 color) { runs.emplace_back(std::string(run), color); });
    // Must hold before the runs are indexed. The bold tags are dropped from the text, yet they
    // still end one run and start another.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].first, "Kite");
    EXPECT_NEAR(runs[0].second.r, 1.0f, 1e-3f);
    EXPECT_NEAR(runs[0].second.g, 0xD9 / 255.0f, 1e-3f);
    EXPECT_NEAR(runs[0].second.b, 0.0f, 1e-3f);
    EXPECT_EQ(runs[1].first, ": ready ");
    EXPECT_EQ(runs[1].second, glm::vec4(1));
    EXPECT_EQ(runs[2].first, "now");
    EXPECT_EQ(runs[3].first, " <nope>") << "an unknown tag shows as it stands";
    std::string plain;
    // A colour name and the three digit form are both taken as tags and removed along with their
    // closing tags.
    engine::StripRichText("<color=red>3</color>/<color=#0F0>5</color>", plain);
    EXPECT_EQ(plain, "3/5");
    glm::vec4 c;
    // Five digits match no accepted length, and the next case has a proper length but letters that
    // are not hexadecimal.
    EXPECT_FALSE(engine::ParseRichColor("#12345", &c));
    EXPECT_FALSE(engine::ParseRichColor("#GGGGGG", &c));
}

class TextTest : public uitest::UiTest {};

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    auto* label = MakeRect("Title", {0, 0}, {400, 100})->AddComponent<engine::Text>();
    label->bestFit = true;
    label->minSize = 10;
    label->maxSize = 80;
    // With wrapping off the text stays on one line, so the width of 400 is what limits the size.
    label->wrap = false;
    label->text = "LEVEL COMPLETE";  // 14 glyphs
    engine.Step(1);
    float size = label->AppliedFontSize();
    engine::TextLayoutRequest request{"", size, false, true, 1};
    // Measures the same string at the size the label settled on; the check below leaves half a
    // unit for rounding.
    glm::vec2 measured = ui.Measurer().Measure(request, label->text, 400);
    EXPECT_LE(measured.x, 400.5f);
    // Fitting at the chosen size is not enough, as a much smaller one would fit too. One unit more
    // must overflow to show it was the largest.
    request.fontSize = size + 1;
    EXPECT_GT(ui.Measurer().Measure(request, label->text, 400).x, 400.0f)
        << "one size up overflows";
    // Markup does not count towards the width.
    label->text = "<color=#FFD900>LEVEL</color> COMPLETE";
    engine.Step(1);
    EXPECT_FLOAT_EQ(label->AppliedFontSize(), size);
    // Far too long: never below the minimum.
    label->text = std::string(500, 'W');
    engine.Step(1);
    EXPECT_FLOAT_EQ(label->AppliedFontSize(), 10.0f);
}

TEST_F(TextTest, WrappedTextGrowsDownward) {
    auto* label = MakeRect("Hint", {0, 0}, {300, 50})->AddComponent<engine::Text>();
    label->fontSize = 40;
    label->text = "Drag the rope onto the hook";
    // So wide a limit keeps the text on one line, which gives the height of a single line to
    // compare with.
    glm::vec2 one = label->PreferredSize(ui, 10000);
    glm::vec2 wrapped = label->PreferredSize(ui, 300);
    EXPECT_LE(wrapped.x, 300.0f);
    EXPECT_NEAR(wrapped.y, one.y * 2, 1e-3f) << "\"Drag the rope\" / \"onto the hook\"";
}

}  // namespace

namespace {

// Makes square sprites for names that start with "icon_", counting what it is asked.
class CountingSource : public engine::SpriteSource {
  public:
    // Calls to Provide, refused names included.
    int asked = 0;
    // One entry per call to Prepare, holding the names in the order they were passed.
    std::vector<std::vector<std::string>> prepared;
    // Only records the batch and makes nothing, so each sprite still has to come from Provide.
    void Prepare(const std::vector<std::string>& names) override { prepared.push_back(names); }
    const engine::UiSprite* Provide(engine::SpriteCatalog& catalog,
                                    std::string_view name) override {
        ++asked;
        // A null result is how the source refuses a name.
        if (name.substr(0, 5) != "icon_")
            return nullptr;
        engine::UiSprite sprite;
        sprite.name = std::string(name);
        sprite.size = {64, 48};
        sprite.border = {8, 8, 8, 8};
        // Returns the address of the catalogue's entry, not of the local sprite, which is gone
        // after the return.
        return &catalog.Add(sprite);
    }
};

class SpriteTest : public uitest::UiTest {};

TEST_F(SpriteTest, NamesTheCatalogueLacksComeFromItsSource) {
    CountingSource source;
    // The source is a local of this test, so it is detached again at the end, before it goes out
    // of scope.
    ui.sprites.SetSource(&source);
    engine::Image* star = MakeImage("Star", {0, 0}, {10, 10});
    star->SetSprite("icon_star");
    // Takes over the sprite's 64 x 48 in place of the 10 x 10 the image was made with.
    star->SetNativeSize();
    EXPECT_EQ(star->gameObject->GetComponent<RectTransform>()->sizeDelta, glm::vec2(64, 48));
    engine.Step(3);
    EXPECT_EQ(source.asked, 1) << "made once, then found in the catalogue";
    ASSERT_FALSE(ui.DrawList().Commands().empty());

    // Starts capturing before the bad name is set, so the first report of it cannot be missed.
    engine::LogCapture log;
    engine::Image* bad = MakeImage("Bad", {0, 200}, {10, 10});
    bad->SetSprite("no_such_picture");
    engine.Step(5);
    EXPECT_EQ(bad->GetSprite(), nullptr);
    // One call for the star and one for the refused name, although five more frames have passed.
    EXPECT_EQ(source.asked, 2) << "a refused name is not asked again every frame";
    int errors = 0;
    for (const auto& line : log.lines)
        errors += line.text.find("no_such_picture") != std::string::npos ? 1 : 0;
    // Five frames with the missing sprite must give a single line in the log, not one per frame.
    EXPECT_EQ(errors, 1);
    ui.sprites.SetSource(nullptr);
}

TEST_F(SpriteTest, ImagesNamedInOneFrameArePreparedInOneBatch) {
    CountingSource source;
    ui.sprites.SetSource(&source);
    MakeImage("Known", {0, 0}, {10, 10})->SetSprite("icon_known");
    engine.Step(1);
    // Drops the batch recorded for "icon_known", which is in the catalogue by now, so that only
    // the next frame's names are looked at.
    source.prepared.clear();

    // Mixes new names, a repeat, one the catalogue already holds and one the source will refuse.
    const char* names[] = {"icon_a", "icon_b", "icon_a", "icon_known", "no_such_picture"};
    for (size_t i = 0; i < std::size(names); ++i)
        MakeImage(names[i], {0, 20.0f * i}, {10, 10})->SetSprite(names[i]);
    // The second frame would show up as another batch if the names were prepared again.
    engine.Step(2);
    ASSERT_EQ(source.prepared.size(), 1u) << "one batch for the frame's new names";
    // Names appear in the order they were first used, and the refused one is included because
    // Prepare runs without knowing which names can be made.
    EXPECT_EQ(source.prepared[0], (std::vector<std::string>{"icon_a", "icon_b", "no_such_picture"}))
        << "each once, and none the catalogue already has";
    ui.sprites.SetSource(nullptr);
}

}  // namespace
