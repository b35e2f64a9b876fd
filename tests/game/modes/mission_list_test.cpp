// The classic mission list, opened through the classic card: its cards built from the
// designer data, mission 0 open on a fresh store, stars only for played missions, the list
// snapped to the next mission, the unlock run that reveals a newly unlocked one, and the
// details panel of the next mission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/data/game_run.h"
#include "tests/game/modes/mode_selection_fixture.h"

namespace {

using modestest::ModeSelectionTest;

class MissionListTest : public ModeSelectionTest {
  public:
    void OpenList() {
        Open();
        ASSERT_TRUE(player.Tap(std::string(modestest::kCards) + "ClassicCard"));
        ASSERT_TRUE(Shown(modestest::kClassicList));
    }
    int SelectedCount() {
        int selected = 0;
        for (int i = 0; i < game::GameDataManager::TotalClassicMissions(); ++i)
            selected += MissionCard(i)->Selected() ? 1 : 0;
        return selected;
    }
    bool StarShown(int no, int star) {
        return Shown(MissionCardPath(no) + "/UnlockedItems/Stars/Star" + std::to_string(star) +
                     "/fill" + std::to_string(star));
    }
    engine::UiRect ScreenRectOf(const std::string& path) {
        return engine.Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    float ViewportTop() {
        return ScreenRectOf("Canvas/ModeSelection/Screen/ClassicLevels/MissionScroll").Max().y;
    }
};

TEST_F(MissionListTest, AFreshStoreShowsTwelveCardsWithTheFirstOpen) {
    OpenList();
    const auto& missions = game::GameDataManager::AllClassicMissions();
    ASSERT_EQ(missions.size(), 12u);
    EXPECT_EQ(prefs.GetInt("MissionUnlock0", 0), 1) << "mission 0 is unlocked by its card";
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("mission " + std::to_string(i));
        game::UIMissionCard* card = MissionCard(i);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->cardID, i);
        EXPECT_EQ(card->missionNoText->text, game::TwoDigits(i + 1));
        EXPECT_EQ(card->rewardCashText->text, engine::FormatGrouped(missions[i].cash));
        EXPECT_EQ(card->buttonIcon->SpriteName(), missions[i].classicButtonSprite);
        EXPECT_EQ(card->Unlocked(), i == 0);
        EXPECT_EQ(Shown(MissionCardPath(i) + "/LockedItems/LockIcon"), i != 0);
        EXPECT_EQ(Shown(MissionCardPath(i) + "/UnlockedItems"), i == 0);
        EXPECT_FALSE(Shown(MissionCardPath(i) + "/UnlockedItems/Stars")) << "never played";
    }
    EXPECT_EQ(MissionCard(0)->missionNoText->text, "01");
    EXPECT_EQ(MissionCard(9)->missionNoText->text, "10");
    EXPECT_TRUE(MissionCard(0)->Selected()) << "the next mission is highlighted";
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_FALSE(prefs.HasKey("MissionUnlock1")) << "only the first mission opens by itself";
}

TEST_F(MissionListTest, StarsShowOnlyForPlayedMissions) {
    StoreProgress(3);
    prefs.SetInt("MissionStars1", 2);
    prefs.SetInt("MissionStars2", 1);
    prefs.SetInt("MissionStars5", 3);  // stored, but mission 5 was never played
    prefs.SetInt("MissionUnlock5", 1);
    OpenList();
    const struct {
        int no;
        bool starsShown;
        int filled;
    } cases[] = {{0, true, 3}, {1, true, 2}, {2, true, 1}, {3, false, 0}, {5, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.no));
        EXPECT_EQ(Shown(MissionCardPath(c.no) + "/UnlockedItems/Stars"), c.starsShown);
        for (int star = 1; star <= 3; ++star)
            EXPECT_EQ(StarShown(c.no, star), star <= c.filled) << "star " << star;
    }
}

// The list opens with the next mission's card at the top of the scroll view, at once.
TEST_F(MissionListTest, TheListIsSnappedToTheNextMission) {
    StoreProgress(7);
    OpenList();
    engine.Step(30);  // the reveal's punch is over
    EXPECT_NEAR(ScreenRectOf(MissionCardPath(7)).Max().y, ViewportTop(), 1.0f);
    EXPECT_TRUE(MissionCard(7)->Selected());
    EXPECT_TRUE(MissionCard(7)->Unlocked()) << "reaching a mission unlocks it";
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_FALSE(game::UIModeSelection::BlockClick);
}

struct RevealCase {
    int next;
    std::vector<int> highlighted;  // in order, each for `seconds`
    float seconds;
};

void PrintTo(const RevealCase& c, std::ostream* out) {
    *out << "N=" << c.next;
}

class UnlockReveal : public MissionListTest, public ::testing::WithParamInterface<RevealCase> {};

// A newly unlocked mission N: the cards before it light up one after another, then N is
// revealed; taps are blocked meanwhile. Timed frame by frame on the game clock.
TEST_P(UnlockReveal, HighlightsTheRunThenRevealsTheNewMission) {
    const RevealCase& c = GetParam();
    AddSounds();
    StoreProgress(c.next);
    game::UIModeSelection::NewClassicMissionAnimation = true;
    const int clicksAtTap = Clicks() + 1;  // the classic card's own
    OpenList();
    EXPECT_FALSE(game::UIModeSelection::NewClassicMissionAnimation) << "the opening consumes it";

    // Which card is lit, frame by frame, from the frame of the tap on.
    const float start = engine.time.time - engine.time.deltaTime;
    struct Lit {
        int card;
        float from;
        float until;
    };
    std::vector<Lit> runs;
    bool blockedThroughout = true;
    while (screen->UnlockRunPlaying() && engine.time.time - start < 5) {
        blockedThroughout = blockedThroughout && game::UIModeSelection::BlockClick;
        EXPECT_FALSE(MissionCard(c.next)->Unlocked()) << "revealed before the run ended";
        int lit = -1;
        for (int i = 0; i < c.next; ++i) {
            if (MissionCard(i)->Selected()) {
                EXPECT_EQ(lit, -1) << "two cards lit at once";
                lit = i;
            }
        }
        const float now = engine.time.time - start;
        if (lit >= 0 && (runs.empty() || runs.back().card != lit))
            runs.push_back({lit, now, now});
        if (lit >= 0)
            runs.back().until = now;
        engine.Step();
    }
    ASSERT_FALSE(screen->UnlockRunPlaying()) << "the run did not end";
    engine.Step();
    EXPECT_EQ(Clicks() - clicksAtTap, static_cast<int>(c.highlighted.size()))
        << "a click for each highlight";
    EXPECT_TRUE(blockedThroughout) << "taps were let through during the run";
    EXPECT_FALSE(game::UIModeSelection::BlockClick);
    EXPECT_TRUE(MissionCard(c.next)->Unlocked());
    EXPECT_TRUE(MissionCard(c.next)->Selected());
    EXPECT_EQ(prefs.GetInt("MissionUnlock" + std::to_string(c.next), 0), 1);
    EXPECT_EQ(SelectedCount(), 1);

    // A wait ends in the first frame at or past its time, so a highlight lasts its share
    // rounded up to whole frames, and the next one starts in the frame the last one ends.
    ASSERT_EQ(runs.size(), c.highlighted.size());
    const float frame = engine::Engine::kHeadlessFrameTime;
    const float slack = 0.001f;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("highlight " + std::to_string(i));
        EXPECT_EQ(runs[i].card, c.highlighted[i]);
        const float lit = runs[i].until - runs[i].from + frame;
        EXPECT_GE(lit, c.seconds - slack);
        EXPECT_LE(lit, c.seconds + frame + slack);
        if (i == 0)
            EXPECT_LE(runs[i].from, 1.5f * frame) << "the run starts with the opening";
        else
            EXPECT_NEAR(runs[i].from, runs[i - 1].until + frame, slack) << "back to back";
    }
}

INSTANTIATE_TEST_SUITE_P(NextMission, UnlockReveal,
                         ::testing::Values(RevealCase{1, {}, 0}, RevealCase{3, {1, 2}, 0.2f},
                                           RevealCase{10, {5, 6, 7, 8, 9}, 0.04f}));

// The menu switching the screen off in the middle of the run ends it at once: taps are
// allowed again and the mission is revealed.
TEST_F(MissionListTest, AnUnlockRunCutShortStillRevealsAndUnblocks) {
    StoreProgress(6);
    game::UIModeSelection::NewClassicMissionAnimation = true;
    OpenList();
    ASSERT_TRUE(game::UIModeSelection::BlockClick);
    game::UIMissionCard* revealed = MissionCard(6);
    ASSERT_NE(revealed, nullptr);
    screen->gameObject->SetActive(false);
    EXPECT_FALSE(game::UIModeSelection::BlockClick);
    EXPECT_FALSE(screen->UnlockRunPlaying());
    EXPECT_TRUE(revealed->Unlocked());
    screen->gameObject->SetActive(true);
    screen->EnableModeSelection(true);
    ASSERT_TRUE(player.Tap(std::string(modestest::kCards) + "ClassicCard"));
    EXPECT_FALSE(game::UIModeSelection::BlockClick) << "the run plays once per unlock";
    EXPECT_EQ(SelectedCount(), 1);
}

// A store that has every mission behind it (its list was longer): the last card is lit
// and the list glides to it over a second.
TEST_F(MissionListTest, EveryMissionDoneScrollsToTheLastOverASecond) {
    StoreProgress(12);
    OpenList();
    EXPECT_TRUE(MissionCard(11)->Selected());
    EXPECT_EQ(SelectedCount(), 1);
    auto* scroll = engine.Find("Canvas/ModeSelection/Screen/ClassicLevels/MissionScroll")
                       ->GetComponent<engine::ScrollRect>();
    const float started = scroll->VerticalNormalizedPosition();
    EXPECT_GT(started, 0.9f) << "the glide starts from the top of the list";
    engine.Step(27);  // about half the second
    const float halfway = scroll->VerticalNormalizedPosition();
    EXPECT_LT(halfway, started);
    EXPECT_GT(halfway, 0.05f) << "it glides, not jumps";
    engine.Step(40);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 0.01f) << "at the bottom of the list";
    const engine::UiRect view =
        ScreenRectOf("Canvas/ModeSelection/Screen/ClassicLevels/MissionScroll");
    EXPECT_GE(ScreenRectOf(MissionCardPath(11)).y, view.y - 1) << "the last card is in view";
}

TEST_F(MissionListTest, TheDetailsPanelShowsTheNextMission) {
    StoreProgress(3);
    OpenList();
    const game::Mission& next = game::GameDataManager::AllClassicMissions()[3];
    auto text = [&](const char* path) {
        return engine.Find(std::string(modestest::kDetails) + path)
            ->GetComponent<engine::Text>()
            ->text;
    };
    EXPECT_EQ(text("/TitleBar/MissionNo"), "MISSION 04");
    EXPECT_EQ(text("/Truck/Value"), std::string("Cap. ") + engine::EnumName(next.truckType));
    EXPECT_EQ(text("/Weight/Value"), std::to_string(next.objectWeight));
    EXPECT_EQ(text("/Cargo/Value"), next.objectName);
    EXPECT_EQ(text("/Reward/Value"), engine::FormatGrouped(next.cash));
    EXPECT_EQ(engine.Find(std::string(modestest::kDetails) + "/CargoPicture/CargoIcon")
                  ->GetComponent<engine::Image>()
                  ->SpriteName(),
              next.objectToLoadSprite);
}

// Completing the furthest mission raises the flag the next opening of the list consumes.
TEST_F(MissionListTest, CompletingTheNextMissionRevealsTheOneAfter) {
    StoreProgress(2);
    game::GameDataManager::StartClassicMission(2);
    game::GameDataManager::CompleteClassicMission(3);
    ASSERT_TRUE(game::UIModeSelection::NewClassicMissionAnimation);
    OpenList();
    EXPECT_TRUE(game::UIModeSelection::BlockClick) << "the run for mission 3 plays";
    ASSERT_TRUE(player.RunUntil([&] { return !screen->UnlockRunPlaying(); }, 2, "the run ends"));
    EXPECT_TRUE(MissionCard(3)->Unlocked());
    EXPECT_TRUE(StarShown(2, 3));
}

TEST_F(MissionListTest, BindingANewRunClearsTheStatics) {
    game::UIModeSelection::NewClassicMissionAnimation = true;
    game::UIModeSelection::BlockClick = true;
    engine::Engine next;
    game::GameRun::Bind(next);
    EXPECT_FALSE(game::UIModeSelection::NewClassicMissionAnimation);
    EXPECT_FALSE(game::UIModeSelection::BlockClick);
}

}  // namespace
