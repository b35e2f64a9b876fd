// The game's pop-up canvas played headless: the random choice in a seeded run, the bounce and
// its hide time, a message shown again while still up, the haptics of each kind, empty lists
// at run time, and the scene data the loader refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/truck/truck_script.h"
#include "support/player.h"
#include "tests/game/crane/popups_fixture.h"

namespace {

using game::FeedbackTextsCanvas;
using Messages = std::vector<engine::Ref<engine::GameObject>>;
using engine::sdk::HapticPreset;

// Pairs one message list of the canvas, held as a pointer to member, with a call that puts up a
// message from that same list, so one loop body can test all the lists. The two must belong
// together: the tests call show and then look for the message through Canvas()->*c.list.
struct ListCase {
    const char* name;
    Messages FeedbackTextsCanvas::*list;
    std::function<void(FeedbackTextsCanvas&, float delay)> show;
};

// The praise row goes through ShowPopUpMsg and the warning row through ShowPopUps, so the loops
// over this table cover both entry points as well as both values of the flag.
const ListCase kLists[] = {
    {"praise", &FeedbackTextsCanvas::goodPopUpMsgs,
     [](FeedbackTextsCanvas& c, float delay) { c.ShowPopUpMsg(true, delay); }},
    {"warning", &FeedbackTextsCanvas::badPopUpMsgs,
     [](FeedbackTextsCanvas& c, float delay) { c.ShowPopUps(false, delay); }},
    {"overload", &FeedbackTextsCanvas::overloadedMsgs,
     [](FeedbackTextsCanvas& c, float delay) { c.ShowPopHeavyWeight(delay); }},
};

using FeedbackPopUps = cranetest::PopupsRun;

TEST_F(FeedbackPopUps, ShippedListsHoldDistinctHiddenMessagesWithTheirText) {
    ASSERT_TRUE(Load()) << refused;
    ASSERT_NE(Canvas(), nullptr);
    // One set serves all the lists, so a text repeated in a different list fails just like one
    // repeated within its own.
    std::set<std::string> texts;
    for (const ListCase& c : kLists) {
        const Messages& list = Canvas()->*c.list;
        EXPECT_GE(list.size(), 3u) << c.name;
        for (const auto& message : list) {
            ASSERT_NE(message.Get(), nullptr) << c.name;
            EXPECT_FALSE(message->ActiveSelf()) << message->Path();
            // The message is hidden at this point, so the search is told to take in inactive
            // objects too.
            auto* text = message->GetComponentInChildren<engine::Text>(true);
            ASSERT_NE(text, nullptr) << message->Path();
            EXPECT_FALSE(text->text.empty()) << message->Path();
            EXPECT_TRUE(texts.insert(text->text).second) << "\"" << text->text << "\" twice";
        }
    }
}

// Every entry of a longer list comes up in a seeded run, and the same seed picks the same
// messages again.
TEST_F(FeedbackPopUps, SeededRunShowsEveryEntryAndRepeatsItsChoices) {
    ASSERT_TRUE(Load()) << refused;
    for (const ListCase& c : kLists) {
        const Messages& list = Canvas()->*c.list;
        // Seeds the run's random source, then shows 60 messages one at a time and returns them in
        // order. Each stays up 0.1 s and the run advances 0.15 s, so one is gone before the next
        // is picked. The pick is read before any frame passes, so show has to activate its message
        // at once.
        auto play = [&](uint64_t seed) {
            run->random.Seed(seed);
            std::vector<engine::GameObject*> picks;
            for (int i = 0; i < 60; ++i) {
                c.show(*Canvas(), 0.1f);
                picks.push_back(Showing(list));
                run->RunSeconds(0.15f);
                EXPECT_EQ(Showing(list), nullptr) << c.name << ": still up after its delay";
            }
            return picks;
        };
        const std::vector<engine::GameObject*> first = play(11);
        std::set<engine::GameObject*> seen(first.begin(), first.end());
        // Checked apart from the size, because a nullptr from a show that put nothing up counts as
        // a member of the set. With a list of three, two messages and one nullptr would also make
        // a size of 3.
        EXPECT_EQ(seen.count(nullptr), 0u) << c.name;
        EXPECT_EQ(seen.size(), list.size()) << c.name << ": some message never came up";
        // Compares the order as well as the choice. Reseeding inside play discards whatever state
        // the first 60 picks left behind.
        EXPECT_EQ(play(11), first) << c.name;
    }
}

TEST_F(FeedbackPopUps, ListOfOneAlwaysShowsThatOne) {
    ASSERT_TRUE(Load()) << refused;
    for (const ListCase& c : kLists) {
        // Taken by reference, so the resize shortens the canvas's own list and leaves its first
        // entry as the only choice.
        Messages& list = Canvas()->*c.list;
        list.resize(1);
        for (int i = 0; i < 10; ++i) {
            c.show(*Canvas(), 0.05f);
            EXPECT_EQ(Showing(list), list[0].Get()) << c.name;
            run->RunSeconds(0.1f);
        }
    }
}

// With delay 2 the message bounces up past 1.3 (the back ease overshoots) and back, and is
// hidden when its yoyo has returned to where it started: within a frame of a twin of its
// tween completing (the routine's clock and the tween's sum the frames apart).
TEST_F(FeedbackPopUps, DelayOfTwoHidesWhenTheBounceReturns) {
    ASSERT_TRUE(Load()) << refused;
    Messages& list = Canvas()->goodPopUpMsgs;
    list.resize(1);
    engine::GameObject* message = list[0].Get();
    // The twin starts from the message's scale and gets its tween in the same frame as the message
    // is shown, so its completion marks when the message's own bounce should end.
    engine::GameObject* twin = run->CreateGameObject("Twin", *run->scenes.GetActiveScene());
    twin->transform->SetLocalScale(message->transform->LocalScale());
    // -1 stands for "not yet". Frames count from 1, because the counter goes up before each Step,
    // so the asserts after the loop can test for greater than 0.
    int frame = 0, twinDoneFrame = -1, hiddenFrame = -1;
    const float start = run->time.time;
    Canvas()->ShowPopUpMsg(true, 2);
    // Two yoyo loops go out to kPopScale and back again, so the tween completes after twice
    // kPopDuration. The callback runs inside Step and therefore records the same frame number that
    // the loop would give to a hiding in that step.
    engine::Tween::Scale(twin->transform, FeedbackTextsCanvas::kPopScale,
                         FeedbackTextsCanvas::kPopDuration)
        .SetEase(engine::Ease::InOutBack)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete([&] { twinDoneFrame = frame; });
    float peak = 0, lastShown = -1, hiddenAt = 0;
    // The 3 s limit ends the loop if the message never hides. The loop also stops at the hiding,
    // so twinDoneFrame stays -1 unless the twin completes no later than that step.
    while (hiddenFrame < 0 && run->time.time - start < 3) {
        // The scale is sampled before the step, so lastShown keeps the value from the last frame
        // the message was still up, not the one left after hiding.
        peak = std::max(peak, message->transform->LocalScale().x);
        lastShown = message->transform->LocalScale().x;
        ++frame;
        run->Step();
        if (!message->ActiveSelf()) {
            hiddenFrame = frame;
            hiddenAt = run->time.time - start;
        }
    }
    ASSERT_GT(hiddenFrame, 0) << "never hidden";
    ASSERT_GT(twinDoneFrame, 0) << "the bounce never ended";
    EXPECT_LE(std::abs(hiddenFrame - twinDoneFrame), 1);
    // Allows one frame of 1/60 s plus a little float slack, so hiding anywhere from about 1.983 s
    // to 2.017 s passes.
    EXPECT_NEAR(hiddenAt, 2.0f, 1.0f / 60 + 1e-4f);
    EXPECT_GT(peak, 1.3f);
    EXPECT_LT(peak, 1.5f);
    EXPECT_NEAR(lastShown, 0.0f, 0.05f);  // the shipped messages start from nothing
    EXPECT_EQ(message->transform->LocalScale(), glm::vec3(0));
}

// A message picked again a second into its showing restarts its bounce and stays up for
// the second showing's whole delay: the first showing's end does not hide it.
TEST_F(FeedbackPopUps, LaterShowingOfTheSameMessageIsNotCutShortByTheEarlierEnd) {
    // The showings start at 0 s and 1 s with a delay of 2 s each, so they end at 2 s and 3 s. The
    // checks fall at 2.2 s, between the two ends, and at 3.2 s, after both.
    ASSERT_TRUE(Load()) << refused;
    for (const ListCase& c : kLists) {
        Messages& list = Canvas()->*c.list;
        list.resize(1);
        engine::GameObject* message = list[0].Get();
        c.show(*Canvas(), 2);
        run->RunSeconds(1);
        c.show(*Canvas(), 2);
        run->RunSeconds(1.2f);  // past the first showing's end
        EXPECT_TRUE(message->ActiveSelf()) << c.name << ": hidden by the earlier showing";
        // Being active is not enough: an earlier end that only reset the scale to zero would leave
        // the message up but invisible.
        EXPECT_GT(message->transform->LocalScale().x, 0.1f) << c.name;
        run->RunSeconds(1);  // past the second one's
        EXPECT_FALSE(message->ActiveSelf()) << c.name;
        EXPECT_EQ(message->transform->LocalScale(), glm::vec3(0)) << c.name;
    }
}

TEST_F(FeedbackPopUps, PraiseAndWarningEachGiveTheirHapticAndOverloadNone) {
    struct Case {
        const char* name;
        std::function<void(FeedbackTextsCanvas&)> show;
        std::vector<HapticPreset> expected;
    };
    const Case cases[] = {
        {"praise",
         [](FeedbackTextsCanvas& c) { c.ShowPopUpMsg(true, 2); },
         {HapticPreset::SoftImpact}},
        {"warning",
         [](FeedbackTextsCanvas& c) { c.ShowPopUps(false, 2); },
         {HapticPreset::Warning}},
        {"overload", [](FeedbackTextsCanvas& c) { c.ShowPopHeavyWeightDelay(2); }, {}},
    };
    ASSERT_TRUE(Load()) << refused;
    for (const Case& c : cases) {
        // Drops the requests made by earlier cases or while loading, so only this show's pulses
        // are compared.
        sdk.haptics->requests.clear();
        c.show(*Canvas());
        std::vector<HapticPreset> pulses;
        for (const auto& request : sdk.haptics->requests)
            pulses.push_back(request.preset);
        // The whole sequence is compared, so a second pulse fails as well as a wrong one, and the
        // empty list for overload demands none at all.
        EXPECT_EQ(pulses, c.expected) << c.name;
    }
}

// A list emptied in code shows nothing and says so once, however often it is asked.
TEST_F(FeedbackPopUps, EmptyListAtRunTimeShowsNothingWithOneError) {
    ASSERT_TRUE(Load()) << refused;
    for (const ListCase& c : kLists) {
        Messages& list = Canvas()->*c.list;
        // The messages still exist in the scene after the list is cleared. This copy keeps hold of
        // them, since Showing on the emptied list would find nothing whatever was on screen.
        const Messages kept = list;
        list.clear();
        // A new capture for each list, so the count covers this list's three requests alone: three
        // calls, one error.
        engine::LogCapture log;
        for (int i = 0; i < 3; ++i) {
            c.show(*Canvas(), 0.1f);
            run->RunSeconds(0.2f);
        }
        EXPECT_EQ(log.Count("is empty, so no message can pop up"), 1) << c.name;
        EXPECT_EQ(Showing(kept), nullptr) << c.name;
    }
}

TEST_F(FeedbackPopUps, LoaderRefusesEmptyListsEntriesNamingNothingAndTemplatesWithoutText) {
    using nlohmann::json;
    // The overrides are keyed by component type and then by field, and each case spoils a single
    // field. The expected text is a part of the refusal that names that field.
    struct Case {
        const char* name;
        json overrides;
        const char* expected;
    };
    // An object with no Text, added to the scene in every case. The cash template case refers to
    // it by its id, "plain", while the refusal quotes its name, "Plain".
    const json plain = json::array({{{"id", "plain"}, {"name", "Plain"}}});
    const Case cases[] = {
        {"no praise",
         {{"FeedbackTextsCanvas", {{"goodPopUpMsgs", json::array()}}}},
         "object 'FeedbackCanvas', FeedbackTextsCanvas.goodPopUpMsgs: empty"},
        {"no warnings",
         {{"FeedbackTextsCanvas", {{"badPopUpMsgs", json::array()}}}},
         "FeedbackTextsCanvas.badPopUpMsgs: empty"},
        {"no overload lines",
         {{"FeedbackTextsCanvas", {{"overloadedMsgs", json::array()}}}},
         "FeedbackTextsCanvas.overloadedMsgs: empty"},
        {"an entry naming nothing",
         {{"FeedbackTextsCanvas", {{"badPopUpMsgs", {nullptr}}}}},
         "FeedbackTextsCanvas.badPopUpMsgs[0]: names no object"},
        {"cash template without text",
         {{"FeedbackCanvasScript", {{"cashPlusText", "plain"}}}},
         "FeedbackCanvasScript.cashPlusText: the template 'Plain' has no Text"},
        {"no near-miss template",
         {{"FeedbackCanvasScript", {{"nearMissText", nullptr}}}},
         "FeedbackCanvasScript.nearMissText: names no object"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(FeedbackScene(c.overrides, plain))) << c.name;
        EXPECT_NE(refused.find("popups.json"), std::string::npos) << c.name << ": " << refused;
        EXPECT_NE(refused.find(c.expected), std::string::npos) << c.name << ": " << refused;
    }
}

// The drive_test ground carries the canvas: a hard hit there pops up a warning.
TEST_F(FeedbackPopUps, DriveTestGroundShowsAWarningOnAHardHit) {
    // The fixture copies only the prefabs, so this scene must be put among the run's assets before
    // it is loaded. Load is not used here because it writes and opens a popups scene of its own.
    std::filesystem::copy_file(std::string(CQ_ASSETS_DIR) + "/scenes/drive_test.json",
                               assets.Dir() + "/scenes/drive_test.json");
    StartWith();
    run->scenes.LoadScene("drive_test");
    run->Step(2);
    ASSERT_EQ(refused, "");
    ASSERT_NE(Canvas(), nullptr);
    auto* truck = run->FindObjectOfType<game::TruckScript>();
    ASSERT_NE(truck, nullptr);
    // Places a hazard at the truck's own x and y, the given distance along world z, so the hits
    // don't depend on where the scene file puts it.
    auto ahead = [&](const char* path, float distance) {
        run->Find(path)->transform->SetPosition(truck->transform->Position() +
                                                glm::vec3(0, 0, distance));
    };
    ahead("Hazards/Cone0", 6);  // the first knock only arms the hits
    ahead("Hazards/Barrel0", 25);
    cqtest::Player player(*run);
    ASSERT_TRUE(player.Tap("TestCanvas/DriveButton"));
    ASSERT_TRUE(player.Hold("TestCanvas/DriveControls/Gas", 3));
    ASSERT_TRUE(player.RunUntil([&] { return truck->GetDamage() > 0; }, 4, "a hit"));
    run->Step();
    EXPECT_NE(Showing(Canvas()->badPopUpMsgs), nullptr);
    EXPECT_EQ(Showing(Canvas()->goodPopUpMsgs), nullptr);
}

}  // namespace
