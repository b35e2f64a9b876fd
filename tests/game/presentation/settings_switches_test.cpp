// The settings panel's switches played with a finger on the shipped menu: the pictures of a
// fresh install, what each tap stores and silences, the web buttons, the older pair of
// toggles that silence nothing, and stored values written by something else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "engine/platform/sdk/test_sdk.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/presentation/sound_manager.h"
#include "game/presentation/web_pages.h"
#include "tests/game/presentation/settings_fixture.h"

namespace {

using game::SoundManager;
using settingstest::kWindow;
using settingstest::SettingsTest;

// One switch of the panel: where its button is, the key it stores under, and the pictures for its
// two states. The stored number runs against the name: 0 is on and 1 is off, and a missing key
// counts as on.
struct SwitchCase {
    const char* name;
    const char* button;  // below the window
    const char* key;
    const char* on;
    const char* off;
    // A function, not a value, because the table is built before the test runs and the flag has to
    // be read again after each tap.
    bool (*enabled)();  // what the game does with the switch
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.name;
}

// Gives the button's name in the two forms the helpers need: the full path for looking up its
// picture, and the bare name for tapping it.
class SettingsSwitch : public SettingsTest, public ::testing::WithParamInterface<SwitchCase> {
  public:
    std::string Path() const { return std::string(kWindow) + "/" + GetParam().button; }
    std::string Button() const {
        const std::string path = GetParam().button;
        // Cuts off the row: in SoundRow/SoundButton the slash is at index 8, so the name starts at
        // 9. Without a slash, npos + 1 wraps to 0 and the whole text is kept.
        return path.substr(path.find('/') + 1);
    }
};

TEST_P(SettingsSwitch, FreshInstallShowsOnAndEachTapFlipsTheStoredStateAndThePicture) {
    const SwitchCase& c = GetParam();
    ASSERT_TRUE(OpenSettings());
    // Opening the panel must not write the default, so the picture and the flag checked next come
    // from a missing key.
    EXPECT_FALSE(prefs.HasKey(c.key));
    EXPECT_EQ(PictureOf(Path()), c.on);
    EXPECT_TRUE(c.enabled());

    ASSERT_TRUE(TapWhenReady(Button()));
    // The fallback of -1 is a value the switch does not store, so a missing key cannot pass for a
    // real 0 or 1.
    EXPECT_EQ(prefs.GetInt(c.key, -1), 1);
    EXPECT_EQ(PictureOf(Path()), c.off);
    EXPECT_FALSE(c.enabled());

    // Closing and opening again shows the stored state.
    ASSERT_TRUE(CloseSettings());
    ASSERT_TRUE(TapWhenReady("SettingsButton"));
    EXPECT_EQ(PictureOf(Path()), c.off);

    ASSERT_TRUE(TapWhenReady(Button()));
    // Switching back on stores a 0. The key is not removed, so the store now differs from a fresh
    // install although the game behaves the same.
    EXPECT_EQ(prefs.GetInt(c.key, -1), 0);
    EXPECT_EQ(PictureOf(Path()), c.on);
    EXPECT_TRUE(c.enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsSwitch,
    ::testing::Values(SwitchCase{"Sound", "SoundRow/SoundButton", "SoundState", "sound_on",
                                 "sound_off", [] { return SoundManager::CanPlaySound; }},
                      SwitchCase{"Haptic", "HapticRow/HapticButton", "HapticState", "haptic_on",
                                 "haptic_off", [] { return SoundManager::CanPlayHaptic; }}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TheSoundSwitchSilencesTheMixerAndASecondTapBringsItBack) {
    ASSERT_TRUE(OpenSettings());
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    ASSERT_TRUE(TapWhenReady("SoundButton"));
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.0f);
    // Counted after the tap that turned the sound off, so a clip started by opening the panel or
    // by that tap does not matter.
    const size_t before = PlaysSoFar();
    SoundManager::Play("Click");
    engine.Step(2);
    EXPECT_EQ(PlaysSoFar(), before) << "no sound starts while off";

    ASSERT_TRUE(TapWhenReady("SoundButton"));
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    SoundManager::Play("Click");
    engine.Step(2);
    // The count was taken before the second tap, so that tap and the Play call together may start
    // just one clip.
    EXPECT_EQ(PlaysSoFar(), before + 1);
}

TEST_F(SettingsTest, TheHapticSwitchStopsThePulses) {
    ASSERT_TRUE(OpenSettings());
    ASSERT_TRUE(TapWhenReady("HapticButton"));
    // Opening the panel and tapping the switch may have asked for pulses already, so the list is
    // emptied before the click under test.
    sdk.haptics->requests.clear();
    SoundManager::ButtonClick();
    EXPECT_TRUE(sdk.haptics->requests.empty());
    ASSERT_TRUE(TapWhenReady("HapticButton"));
    SoundManager::ButtonClick();
    // The list is not emptied again after the second tap, so this one request covers both that tap
    // and the click.
    EXPECT_EQ(sdk.haptics->requests.size(), 1u);
}

TEST_F(SettingsTest, TheWebButtonsOpenTheBuildsPagesAndChangeNothingElse) {
    const auto* pages = engine.GetResources().Load<game::WebPages>("WebPages");
    ASSERT_NE(pages, nullptr);
    // If the build's address equalled the built-in one, the comparison below could not tell which
    // of them the button had used.
    ASSERT_NE(pages->privacyPolicyLink, game::UISettingsScripts::kDefaultPrivacyPolicyLink)
        << "the shipped build sets its own addresses";
    ASSERT_TRUE(OpenSettings());
    const std::string privacy = std::string(kWindow) + "/PrivacyPolicyButton";
    EXPECT_EQ(PictureOf(privacy), "button_blue");

    ASSERT_TRUE(TapWhenReady("PrivacyPolicyButton"));
    ASSERT_TRUE(TapWhenReady("TermsOfUseButton"));
    // Each entry is one launch: the program and then its single argument, in the order of the
    // taps. Comparing the whole list also catches a page opened twice.
    const std::vector<std::vector<std::string>> expected = {{"xdg-open", pages->privacyPolicyLink},
                                                            {"xdg-open", pages->termsOfUseLink}};
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(PictureOf(privacy), "button_blue") << "a web button always shows its picture";
    EXPECT_FALSE(prefs.HasKey("SoundState"));
    EXPECT_FALSE(prefs.HasKey("HapticState"));
    EXPECT_TRUE(SoundManager::CanPlaySound);
    EXPECT_TRUE(WidgetShown("SettingsPanel")) << "the panel stays for the way back";
}

// The older pair of toggles keeps its own keys (1 is on there) and silences nothing.
struct OlderToggle {
    const char* name;
    // The method is called directly on the panel's script, without a finger or a button.
    void (*toggle)(game::UISettingsScripts&);
    const char* key;
    int logLinesPerToggle;  // "<><><><><><><>Haptic"
};

class SettingsOlderToggle : public SettingsTest,
                            public ::testing::WithParamInterface<OlderToggle> {};

TEST_P(SettingsOlderToggle, FlipsItsOwnKeyOnlyAndTheGameKeepsPlaying) {
    const OlderToggle& c = GetParam();
    ASSERT_TRUE(OpenSettings());
    // Capturing starts after the panel is open, so the count at the end covers the three toggles
    // and the frames after them.
    engine::LogCapture log;
    c.toggle(*settings);
    // No key was stored before, and the first toggle writes 0, so a missing key counts as on here
    // as well.
    EXPECT_EQ(prefs.GetInt(c.key, -1), 0);
    c.toggle(*settings);
    EXPECT_EQ(prefs.GetInt(c.key, -1), 1);
    prefs.SetInt(c.key, 5);  // any other value counts as on
    c.toggle(*settings);
    EXPECT_EQ(prefs.GetInt(c.key, -1), 0);

    // A few frames, so that an effect on the flags or the mixer that shows up later would still be
    // seen.
    engine.Step(3);
    EXPECT_TRUE(SoundManager::CanPlaySound);
    EXPECT_TRUE(SoundManager::CanPlayHaptic);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    EXPECT_FALSE(prefs.HasKey("SoundState"));
    EXPECT_FALSE(prefs.HasKey("HapticState"));
    EXPECT_EQ(PictureOf(std::string(kWindow) + "/SoundRow/SoundButton"), "sound_on");
    // Three toggles were made above, so three lines are expected from the haptic toggle and none
    // from the sound one.
    EXPECT_EQ(log.Count("<><><><><><><>Haptic"), 3 * c.logLinesPerToggle);
}

INSTANTIATE_TEST_SUITE_P(
    Toggles, SettingsOlderToggle,
    ::testing::Values(OlderToggle{"Sound", [](game::UISettingsScripts& s) { s.SetSoundSetting(); },
                                  "canPlaySound", 0},
                      OlderToggle{"Haptic", [](game::UISettingsScripts& s) { s.HapticOnOff(); },
                                  "canHaptic", 1}),
    [](const ::testing::TestParamInfo<OlderToggle>& info) { return std::string(info.param.name); });

// Values in the store that no switch wrote: the picture follows how the game reads them,
// the oddity is said once, and a tap stores a clean value.
struct StrayValue {
    const char* name;
    const char* key;
    // A function, because the stray values differ in type: a text, a whole number and a fraction,
    // each stored with its own setter.
    void (*store)(engine::PlayerPrefs&);
    const char* button;
    const char* shown;
    // The end of the message, which follows the quoted key in the log.
    const char* said;
    int afterTap;
};

class SettingsStrayValue : public SettingsTest, public ::testing::WithParamInterface<StrayValue> {};

TEST_P(SettingsStrayValue, ShowsWhatTheGameDoesSaysItOnceAndATapCleansIt) {
    const StrayValue& c = GetParam();
    // Stored before the menu is launched, so the game meets the odd value from its very first
    // read.
    c.store(prefs);
    engine::LogCapture log;
    ASSERT_TRUE(OpenSettings());
    const std::string path = std::string(kWindow) + "/" + c.button;
    EXPECT_EQ(PictureOf(path), c.shown);
    ASSERT_TRUE(CloseSettings());
    ASSERT_TRUE(TapWhenReady("SettingsButton"));
    // The panel has been opened twice by now, and the log was captured from before the launch, so
    // a count of 1 shows that reopening does not repeat the message.
    EXPECT_EQ(log.Count(std::string("the stored \"") + c.key + "\" " + c.said), 1);

    const std::string button = std::string(c.button).substr(std::string(c.button).find('/') + 1);
    ASSERT_TRUE(TapWhenReady(button));
    // The tap flips the state that was shown. A stored 7 reads as off, so the tap turns the switch
    // on and stores 0; a text reads as on, so the tap stores 1.
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.afterTap);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsStrayValue,
    ::testing::Values(StrayValue{"TextInSound", "SoundState",
                                 [](engine::PlayerPrefs& p) { p.SetString("SoundState", "loud"); },
                                 "SoundRow/SoundButton", "sound_on",
                                 "does not hold a whole number, so the switch reads it as on", 1},
                      StrayValue{"SevenInSound", "SoundState",
                                 [](engine::PlayerPrefs& p) { p.SetInt("SoundState", 7); },
                                 "SoundRow/SoundButton", "sound_off",
                                 "holds 7, which the switch reads as off", 0},
                      StrayValue{"FractionInHaptic", "HapticState",
                                 [](engine::PlayerPrefs& p) { p.SetFloat("HapticState", 0.5f); },
                                 "HapticRow/HapticButton", "haptic_on",
                                 "does not hold a whole number, so the switch reads it as on", 1}),
    [](const ::testing::TestParamInfo<StrayValue>& info) { return std::string(info.param.name); });

}  // namespace
