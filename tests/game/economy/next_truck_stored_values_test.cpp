// What the next-truck progress makes of its stored values and its data: the display-only
// panel shows the store and never writes it; values from outside (text, negative, beyond the
// trucks, a count past the goal) are refused or clamped with a log line, never a crash or a
// division by zero; a full bar always unlocks; data without a count for a truck is refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/prefs/player_prefs.h"
#include "next_truck_fixture.h"

namespace {

using nexttrucktest::NextTruckTest;

// Seeds the preference store with valid and damaged progress, then checks the next-truck panel in
// two roles. The display-only prefab must draw a usable bar from whatever it reads and leave the
// store as it was, which a table of stored values covers case by case. The fixture's
// level-complete panel does write, so those tests complete missions and read back the count, the
// newest truck and the garage's total. The last tests give both the running panel and its
// validator lists of mission counts that cannot work.
struct Stored {
    const char* name;
    // A function rather than a value, so that a row can choose the stored type as well as the
    // number, or store nothing.
    std::function<void(engine::PlayerPrefs&)> write;
    float fill;
    const char* current;
    const char* next;   // "" when the next truck's image is hidden
    bool max;           // the max text shows
    const char* error;  // a fragment of the logged error, or nullptr for none
};

// Fill is the stored count over the missions needed for the next truck, 3 for truck_2 and 4 for
// truck_3. With currentUnlocked 1 and lastVal 2 that is 2 / 4 = 0.5. A count of 9 toward truck_2
// is shown as 2 of 3, one short of full, because a full bar belongs to an unlock. A refused index
// or count falls back to 0.
const Stored kStored[] = {
    {"NewGame", [](engine::PlayerPrefs&) {}, 0, "truck_1", "truck_2", false, nullptr},
    {"TwoOfFourTowardTruck3",
     [](engine::PlayerPrefs& p) {
         p.SetInt("currentUnlocked", 1);
         p.SetFloat("lastVal", 2);
     },
     0.5f, "truck_2", "truck_3", false, nullptr},
    {"CountStoredAsAnInteger", [](engine::PlayerPrefs& p) { p.SetInt("lastVal", 2); }, 2.0f / 3,
     "truck_1", "truck_2", false, nullptr},
    {"EveryTruck", [](engine::PlayerPrefs& p) { p.SetInt("currentUnlocked", 4); }, 1, "truck_5", "",
     true, nullptr},
    {"HugeIndex", [](engine::PlayerPrefs& p) { p.SetInt("currentUnlocked", 2000000000); }, 1,
     "truck_5", "", true, "beyond the last truck"},
    {"NegativeIndex", [](engine::PlayerPrefs& p) { p.SetInt("currentUnlocked", -3); }, 0, "truck_1",
     "truck_2", false, "not a truck index"},
    {"FractionalIndex", [](engine::PlayerPrefs& p) { p.SetFloat("currentUnlocked", 1.5f); }, 0,
     "truck_1", "truck_2", false, "not a truck index"},
    {"TextIndex", [](engine::PlayerPrefs& p) { p.SetString("currentUnlocked", "two"); }, 0,
     "truck_1", "truck_2", false, "is not a number"},
    {"CountPastTheGoal", [](engine::PlayerPrefs& p) { p.SetFloat("lastVal", 9); }, 2.0f / 3,
     "truck_1", "truck_2", false, "at or above the 3 missions"},
    {"NegativeCount", [](engine::PlayerPrefs& p) { p.SetFloat("lastVal", -1); }, 0, "truck_1",
     "truck_2", false, "not a count of missions"},
    {"TextCount", [](engine::PlayerPrefs& p) { p.SetString("lastVal", "lots"); }, 0, "truck_1",
     "truck_2", false, "is not a number"},
};

// Joins the fixture's engine and store with one row of the table, so each row starts on a fixture
// of its own.
class DisplayOnly : public NextTruckTest, public ::testing::WithParamInterface<Stored> {};

// Flattens the store to one line per entry, with the key, the index of the variant's type and the
// value. The index makes a rewrite in another type show up, such as an integer 2 turned into a
// float 2.
std::vector<std::string> Entries(const engine::PlayerPrefs& prefs) {
    std::vector<std::string> out;
    for (const engine::PrefEntry& e : prefs.Entries())
        out.push_back(e.key + "=" + std::to_string(e.value.index()) + ":" +
                      std::visit(
                          [](const auto& v) {
                              // The choice has to be made at compile time, since std::to_string
                              // has no overload for a string and a plain if would not compile.
                              if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                                  return v;
                              else
                                  return std::to_string(v);
                          },
                          e.value));
    return out;
}

TEST_P(DisplayOnly, ShowsTheStoredProgressAndNeverWritesIt) {
    const Stored& c = GetParam();
    c.write(prefs);
    // Taken after the row's own writes and before the panel exists, so a later difference comes
    // from what ran in between.
    const std::vector<std::string> before = Entries(prefs);
    // Capturing starts before the prefab is created, because a bad value may be reported as soon
    // as the panel wakes.
    engine::LogCapture log;
    engine::GameObject* object = engine::SceneBuilder::InstantiatePrefab(
        engine, "ui/next_truck_progress", canvas->transform);
    ASSERT_NE(object, nullptr);
    auto* shown = object->GetComponent<game::NewItemUnlocked>();
    ASSERT_FALSE(shown->progress) << "the prefab alone is the display-only form";
    engine.RunSeconds(1);

    EXPECT_NEAR(shown->fillImage->FillAmount(), c.fill, 1e-4f);
    EXPECT_EQ(shown->currentItemImage->SpriteName(), c.current);
    const bool nextShown = shown->newItemImage->gameObject->ActiveSelf();
    EXPECT_EQ(nextShown, std::string(c.next) != "");
    if (nextShown) {
        EXPECT_EQ(shown->newItemImage->SpriteName(), c.next);
        EXPECT_EQ(shown->newItemImage->color, shown->_lockColor);
    }
    EXPECT_EQ(shown->_maxText->ActiveSelf(), c.max);
    EXPECT_EQ(shown->_questionMark->ActiveSelf(), !c.max);
    if (c.error != nullptr)
        EXPECT_TRUE(log.ContainsError(c.error)) << "expected an error with: " << c.error;
    else
        EXPECT_FALSE(log.ContainsError("NewItemUnlocked"));

    // Shown again (the garage opening twice), and the stored values are as they were.
    object->SetActive(false);
    object->SetActive(true);
    engine.Step();
    // Whole entries are compared, so a key added with a harmless default fails here just as a
    // changed value does.
    EXPECT_EQ(Entries(prefs), before);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Stored, DisplayOnly, ::testing::ValuesIn(kStored),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored 9 counts as 2 of 3, as in the CountPastTheGoal row, so one more mission makes 3 of 3
// and unlocks truck 2. The count then restarts at 0 and does not carry the excess over.
TEST_F(NextTruckTest, AStoredCountPastTheGoalUnlocksAtTheNextCompletion) {
    prefs.SetFloat("lastVal", 9);
    CompleteMission(0);
    EXPECT_EQ(StoredCurrentUnlocked(), 1);
    EXPECT_FLOAT_EQ(StoredLastValue(), 0);
    EXPECT_EQ(StoredUnlockedTrucks(), 1);
    ClaimReward();
    EXPECT_TRUE(popup->ActiveSelf());
}

// Steps of 1 from 1.5 give 2.5 and then 3.5, never exactly 3, so the unlock must ask whether the
// goal is reached or passed. A test for equality would let the bar run past truck 2.
TEST_F(NextTruckTest, AFractionalCountStillUnlocksWhenTheBarFills) {
    prefs.SetFloat("lastVal", 1.5f);
    CompleteMission(0);
    EXPECT_FLOAT_EQ(StoredLastValue(), 2.5f);
    EXPECT_NEAR(Fill(), 2.5f / 3, 1e-4f);
    EXPECT_EQ(StoredCurrentUnlocked(), -100) << "not yet";
    ClaimReward();
    CloseScreen();
    CompleteMission(1);  // 3.5 of 3: full, so truck 2 is unlocked rather than passed by
    EXPECT_EQ(StoredCurrentUnlocked(), 1);
    EXPECT_EQ(StoredUnlockedTrucks(), 1);
    EXPECT_FLOAT_EQ(StoredLastValue(), 0);
}

// LevelCompleted is checked without stepping the engine, so the reward panel has to be up at once,
// with no bar sequence before it.
TEST_F(NextTruckTest, AHugeStoredIndexIsEveryTruckUnlockedAndRunsNoSequence) {
    prefs.SetInt("currentUnlocked", 2000000000);
    engine::LogCapture log;
    game::GameDataManager::StartClassicMission(0);
    game::GameDataManager::CompleteClassicMission(3);
    complete->LevelCompleted(0, 3);
    EXPECT_TRUE(complete->_uiParent->ActiveSelf());
    EXPECT_TRUE(log.ContainsError("beyond the last truck"));
    EXPECT_FLOAT_EQ(Fill(), 1);
    // Asks for the key itself, since a stored 0 could not be told from a missing count by its
    // value.
    EXPECT_FALSE(prefs.HasKey("lastVal"));
    EXPECT_FALSE(prefs.HasKey("UnlockedTrucks"));
}

TEST_F(NextTruckTest, DataWithoutACountForTheNextTruckSkipsTheBarWithAnError) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        int current;
    };
    // The entry read is the one after the newest truck. In ListTooShort, current 1 needs entry 2
    // of a list that ends at entry 1. In ZeroCount, current 0 needs entry 1, which is 0 and would
    // be the divisor of the fill.
    const Case cases[] = {{"ListTooShort", {0, 3}, 1}, {"ZeroCount", {0, 0, 4, 5, 6}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->unlockNextItemOnLevel = c.steps;  // set in code, past the loader's check
        prefs.SetInt("currentUnlocked", c.current);
        prefs.SetFloat("lastVal", 0);
        engine::LogCapture log;
        complete->LevelCompleted(0, 3);
        EXPECT_TRUE(complete->_uiParent->ActiveSelf()) << "the screen goes on without the bar";
        EXPECT_FALSE(panel->gameObject->ActiveSelf()) << "and without a panel that means nothing";
        EXPECT_TRUE(log.ContainsError("no count above 0 for truck"));
        // Asks for the fill directly, past the screen that skipped it, so the panel's own refusal
        // is tested too.
        panel->MoveBar();
        engine.RunSeconds(2);
        EXPECT_FLOAT_EQ(StoredLastValue(), 0) << "nothing counted against missing data";
        // Both cases share one screen, which is closed here so the next case opens it afresh.
        CloseScreen();
    }
}

// Runs without engine or fixture, since Validate needs just a panel's fields and a problem list.
// Five trucks need entries 1 to 4, each above 0. A short list is reported under the list's name, a
// bad entry under its index.
TEST(NextTruckData, TheLoaderRefusesCountsThatCannotUnlockEveryTruck) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        float fillDuration;
        std::vector<std::string> fields;  // the fields named, in order
    };
    const Case cases[] = {
        {"Shipped", {0, 3, 4, 5, 6}, 0.6f, {}},
        {"EntryZeroIsNotUsed", {-1, 3, 4, 5, 6}, 0.6f, {}},
        {"Empty", {}, 0.6f, {"unlockNextItemOnLevel"}},
        {"TooShort", {0, 3, 4}, 0.6f, {"unlockNextItemOnLevel"}},
        {"ZeroMissions", {0, 3, 0, 5, 6}, 0.6f, {"unlockNextItemOnLevel[2]"}},
        {"NegativeMissions", {0, 3, 4, 5, -6}, 0.6f, {"unlockNextItemOnLevel[4]"}},
        {"NegativeDuration", {0, 3, 4, 5, 6}, -1, {"_fillDuration"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::NewItemUnlocked panel;
        panel.unlockNextItemOnLevel = c.steps;
        panel._fillDuration = c.fillDuration;
        engine::FieldProblems problems;
        game::NewItemUnlocked::Validate(panel, problems);
        std::vector<std::string> fields;
        for (const auto& p : problems.All())
            fields.push_back(p.field);
        // Comparing the full list also catches extra reports, and an empty one means the data was
        // accepted.
        EXPECT_EQ(fields, c.fields) << problems.Text();
    }
}

}  // namespace
