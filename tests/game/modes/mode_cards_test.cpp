// The play screen's mode cards, played through taps: which cards unlock at which classic
// progress, what a locked or coming-soon card shows, and where a tap on each leads.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/game/modes/mode_selection_fixture.h"

namespace {

using modestest::ModeSelectionTest;

struct UnlockCase {
    int current;  // CurrentClassicMissionNo
    bool raceUnlocked;
    bool bonusUnlocked;
};

void PrintTo(const UnlockCase& c, std::ostream* out) {
    *out << "C=" << c.current;
}

class ModeCardUnlocks : public ModeSelectionTest,
                        public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(ModeCardUnlocks, LockAndTextsFollowClassicProgress) {
    const UnlockCase& c = GetParam();
    StoreProgress(c.current);
    Open();
    const int total = game::GameDataManager::TotalClassicMissions();
    ASSERT_EQ(total, 12) << "the shipped designer data lists twelve classic missions";

    struct Expected {
        const char* card;
        bool unlocked;
        std::string info;
        float fill;
        const char* unlockText;
    } cards[] = {
        {"ClassicCard", true, std::to_string(c.current) + "/12", c.current / 12.0f,
         "TO UNLOCK THIS MODE PLAY 00 LEVELS OF CLASSIC MODE."},
        {"RaceCard", c.raceUnlocked, "0/3", 0,
         "TO UNLOCK THIS MODE PLAY 05 LEVELS OF CLASSIC MODE."},
        {"BonusCard", c.bonusUnlocked, "0/3", 0,
         "TO UNLOCK THIS MODE PLAY 10 LEVELS OF CLASSIC MODE."},
    };
    for (const Expected& e : cards) {
        SCOPED_TRACE(e.card);
        game::UIModeCard* card = ModeCard(e.card);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Unlocked(), e.unlocked);
        EXPECT_EQ(Shown(std::string(modestest::kCards) + e.card + "/Locked"), !e.unlocked);
        EXPECT_EQ(card->_levelInfoText->text, e.info);
        EXPECT_FLOAT_EQ(card->_levelsInfoSlider->FillAmount(), e.fill);
        EXPECT_EQ(card->_unlockInfoText->text, e.unlockText);
        auto* image = card->gameObject->GetComponent<engine::Image>();
        EXPECT_EQ(image->IsEnabled() && image->raycastTarget, e.unlocked)
            << "the card's button image takes taps exactly when unlocked";
    }
}

INSTANTIATE_TEST_SUITE_P(ClassicProgress, ModeCardUnlocks,
                         ::testing::Values(UnlockCase{0, false, false}, UnlockCase{4, false, false},
                                           UnlockCase{5, true, false}, UnlockCase{9, true, false},
                                           UnlockCase{10, true, true}));

// A tap on a locked card is answered by the card itself (its lock layer catches it) with
// the click alone and leads nowhere; once unlocked, the same tap leaves the mode panel.
TEST_F(ModeSelectionTest, TapsOnLockedCardsOnlyClick) {
    AddSounds();
    StoreProgress(4);
    Open();
    int clicks = Clicks();
    for (const char* name : {"RaceCard", "BonusCard"}) {
        ASSERT_TRUE(player.Tap(std::string(modestest::kCards) + name + "/Locked")) << name;
        engine.Step();
        EXPECT_EQ(Clicks(), ++clicks) << name << " answered with the click";
        EXPECT_TRUE(Shown(modestest::kModePanel)) << name << " left the mode panel while locked";
        EXPECT_FALSE(Shown(modestest::kClassicList));
    }
    // The handler itself, invoked on a locked card, runs no action either.
    game::UIModeCard* race = ModeCard("RaceCard");
    ASSERT_NE(race, nullptr);
    race->OnPlayButtonPressed();
    engine.Step();
    EXPECT_EQ(Clicks(), ++clicks);
    EXPECT_TRUE(Shown(modestest::kModePanel));
}

TEST_F(ModeSelectionTest, AnUnlockedRaceCardLeavesTheModePanel) {
    StoreProgress(5);
    Open();
    ASSERT_TRUE(player.Tap(std::string(modestest::kCards) + "RaceCard"));
    engine.Step();
    EXPECT_FALSE(Shown(modestest::kModePanel));
    EXPECT_FALSE(Shown(modestest::kClassicList)) << "the race is the menu's to open";
}

TEST_F(ModeSelectionTest, TheComingSoonCardSaysSoAndTakesNoTaps) {
    StoreProgress(10);
    Open();
    const std::string soon = std::string(modestest::kCards) + "SoonCard";
    game::UIModeCard* card = ModeCard("SoonCard");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->comingSoon);
    EXPECT_FALSE(card->Unlocked());
    EXPECT_TRUE(Shown(soon + "/ComingSoon"));
    EXPECT_FALSE(Shown(soon + "/Locked"));
    EXPECT_EQ(engine.Find(soon + "/ComingSoon/Label")->GetComponent<engine::Text>()->text,
              "COMING SOON");
    // Nothing of the card is under a finger at its centre.
    const engine::UiRect rect =
        engine.Find(soon)->GetComponent<engine::RectTransform>()->ScreenRect();
    engine::UiHit hit;
    const bool hitSomething = engine::UiSystem::Of(engine).Raycast(rect.Center(), &hit);
    if (hitSomething) {
        const engine::Transform* card = engine.Find(soon)->transform;
        EXPECT_FALSE(hit.object->transform == card || hit.object->transform->IsChildOf(card))
            << "the coming-soon card caught a tap on " << hit.object->Path();
    }
}

TEST_F(ModeSelectionTest, TheClassicCardOpensTheListAndBackReturns) {
    Open();
    ASSERT_TRUE(player.Tap(std::string(modestest::kCards) + "ClassicCard"));
    engine.Step();
    EXPECT_FALSE(Shown(modestest::kModePanel));
    EXPECT_TRUE(Shown(modestest::kClassicList));
    ASSERT_TRUE(player.Tap(modestest::kBackButton));
    engine.Step();
    EXPECT_TRUE(Shown(modestest::kModePanel));
    EXPECT_FALSE(Shown(modestest::kClassicList));
}

// The menu shows the screen again after a level: the mode panel, no level panel, the cards
// set up on the progress as it is now.
TEST_F(ModeSelectionTest, EnableModeSelectionShowsTheModesOnTodaysProgress) {
    Open();
    screen->OpenClassicLevel();
    engine.Step();
    ASSERT_TRUE(Shown(modestest::kClassicList));
    StoreProgress(6);
    screen->EnableModeSelection(true);
    engine.Step();
    EXPECT_TRUE(Shown(modestest::kModePanel));
    EXPECT_FALSE(Shown(modestest::kClassicList));
    EXPECT_TRUE(ModeCard("RaceCard")->Unlocked());
    screen->EnableModeSelection(false);
    EXPECT_FALSE(Shown(modestest::kRoot));
}

}  // namespace
