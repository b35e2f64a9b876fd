// The tip line: "HINT: " and one of the tips each time its text is shown, from the run's
// seeded random source; a list or text that cannot work is refused or said.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/hints_script.h"
#include "support/engine_fixture.h"

namespace {

// The tips must all differ, as a test compares the number of different tips seen with the size of
// this list.
const std::vector<std::string> kTips = {"Brake before the bend", "Tie every rope end",
                                        "Press PICK when the hook turns green",
                                        "Watch the damage bar", "Upgrade in the garage"};

// The tips shown by SHOWINGS showings of one text in a run seeded with SEED.
std::vector<std::string> TipsShown(uint64_t seed, int showings) {
    // Each call builds its own engine, so the result depends only on the seed and the number of
    // showings.
    engine::EngineSettings settings;
    settings.seed = seed;
    engine::Engine run(settings);
    engine::Scene& scene = run.scenes.CreateScene("tips");
    engine::GameObject* object = run.CreateGameObject("Tip", scene);
    // Kept inactive while it is put together, so the script first runs with its text and tips in
    // place.
    object->SetActive(false);
    object->AddComponent<engine::RectTransform>();
    engine::Text* text = object->AddComponent<engine::Text>();
    object->AddComponent<game::Hints_Script>()->hints = kTips;
    std::vector<std::string> shown;
    for (int i = 0; i < showings; ++i) {
        object->SetActive(true);
        // Read without a step: the line is written while the object is being activated. Switching
        // it off again makes the next activation a new showing.
        shown.push_back(text->text);
        object->SetActive(false);
    }
    return shown;
}

TEST(HintsScript, EachShowingReadsHintAndOneOfTheTips) {
    // With five tips picked evenly, 40 showings would miss one less than once in a thousand seeds,
    // and the fixed seed makes the outcome the same on every run.
    const std::vector<std::string> shown = TipsShown(1, 40);
    std::set<std::string> different;
    for (const std::string& line : shown) {
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix, whose six characters are then cut off.
        ASSERT_EQ(line.rfind("HINT: ", 0), 0u) << line;
        const std::string tip = line.substr(6);
        EXPECT_NE(std::find(kTips.begin(), kTips.end(), tip), kTips.end()) << line;
        different.insert(tip);
    }
    EXPECT_EQ(different.size(), kTips.size()) << "40 showings never picked some tips";
}

TEST(HintsScript, TheSeedDecidesTheTips) {
    EXPECT_EQ(TipsShown(7, 12), TipsShown(7, 12)) << "one seed, two different runs of tips";
    // Twelve picks from five tips give over 244 million sequences, so two seeds agreeing by chance
    // is very unlikely.
    EXPECT_NE(TipsShown(7, 12), TipsShown(8, 12)) << "the seed changes nothing";
}

class HintsScriptProblems : public cqtest::EngineTest {};

TEST_F(HintsScriptProblems, NoTipsOrNoTextIsSaidOnceAndTheTextStays) {
    struct Case {
        const char* what;
        bool withText;
        std::vector<std::string> tips;
        const char* said;
    };
    // Each case lacks one thing only, so the message can be traced to it.
    const Case cases[] = {{"an emptied list", true, {}, "the list of tips is empty"},
                          {"no text to write on", false, {"A tip"}, "no Text on the object"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* object = Make(c.what);
        object->SetActive(false);
        object->AddComponent<engine::RectTransform>();
        engine::Text* text = c.withText ? object->AddComponent<engine::Text>() : nullptr;
        if (text != nullptr)
            text->text = "Loading";
        object->AddComponent<game::Hints_Script>()->hints = c.tips;
        engine::LogCapture log;
        // Shown twice with one message expected: the second showing must stay silent.
        object->SetActive(true);
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_EQ(log.Count(c.said), 1);
        if (text != nullptr) {
            EXPECT_EQ(text->text, "Loading");
        }
    }
}

}  // namespace
