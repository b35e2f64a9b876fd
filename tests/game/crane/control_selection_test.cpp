// The driving control scheme chosen with a finger: what an absent, a stored and a bad
// "TControls" give, the scheme button switching back and forth, and the drive_test ground's
// own button.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/vehicle/drive_buttons.h"
#include "engine/vehicle/vehicle_manager.h"
#include "support/player.h"
#include "tests/game/crane/popups_fixture.h"

namespace {

using engine::MobileInputMode;
using HapticPreset = engine::sdk::HapticPreset;

// Loads the scheme button with the driving controls and checks that input mode, visible button,
// visible controls and active gas all match the scheme. A test stores "TControls" first, then
// loads, because the stored value is applied during the load. ExpectScheme holds the full set of
// checks for either scheme, and the tests call it after loading and again after a tap and a step.
// Modes are set through VehicleManager before loading, so a mode that was applied can be told from
// one left over.
constexpr const char* kButtonsScheme = "TestCanvas/ControlSelection/ButtonsScheme";
constexpr const char* kWheelScheme = "TestCanvas/ControlSelection/WheelScheme";
constexpr const char* kWheelGas = "TestCanvas/DriveControls/Gas";
constexpr const char* kPedal = "TestCanvas/DriveControls/Pedal";

// The scheme button beside the driving controls, wired as the drive_test ground wires it.
nlohmann::json ControlsScene() {
    // The overrides point at objects by id: "drive/gas" lies inside the prefab instance with id
    // "drive", and "pedal" is the child added to it here. Renaming an id means changing the
    // override too.
    return nlohmann::json::parse(R"({"objects": [
      {"id": "hud", "name": "TestCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"prefab": "ui/control_selection",
         "overrides": {"": {"ControlSelection": {"driveMobileButtons": "drive", "steeringWheel": "drive/gas", "peddle": "pedal"}}}},
        {"prefab": "ui/driving_controls", "id": "drive", "children": [
          {"id": "pedal", "name": "Pedal", "components": [
            {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 300], "anchoredPosition": [-40, 60]},
            {"type": "Image", "sprite": "pedal_gas"},
            {"type": "DriveControl"},
            {"type": "PedalButton"}]}]}]}]})");
}

class ControlSchemes : public cranetest::PopupsRun {
  public:
    cqtest::Player player{*run};

    bool LoadControls(MobileInputMode modeBefore = MobileInputMode::TouchScreenButtons) {
        // The mode is set before the scene exists, so whatever differs afterwards was changed by
        // the load.
        engine::VehicleManager::Of(*run).SetInputMode(modeBefore);
        nlohmann::json scene = {{"objects", {SoundObject()}}};
        // The HUD joins the sound object, under which the press test looks up "Sound/Click".
        scene["objects"].push_back(ControlsScene()["objects"][0]);
        return Load(scene);
    }
    // PATH under the active canvas, also when switched off (Find sees only active objects).
    engine::GameObject* Object(const std::string& path) {
        // The path is cut at its last slash: "TestCanvas/DriveControls/Gas" gives the parent
        // "TestCanvas/DriveControls" and the child "Gas". The path needs at least one slash, and
        // the parent must be active to be found.
        const size_t cut = path.rfind('/');
        engine::GameObject* parent = run->Find(path.substr(0, cut));
        engine::GameObject* found = nullptr;
        if (parent != nullptr) {
            for (const auto& child : parent->Children())
                found =
                    found == nullptr && child->Name() == path.substr(cut + 1) ? child.get() : found;
        }
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // This reads the object's own switch and not that of its parents.
    bool Shown(const char* path) { return Object(path) != nullptr && Object(path)->ActiveSelf(); }
    MobileInputMode Mode() { return engine::VehicleManager::Of(*run).InputMode(); }
    // This is the control the vehicle input is wired to at this moment, or null when the scene has
    // no DriveButtons.
    engine::DriveControl* Gas() {
        auto* set = run->FindObjectOfType<engine::DriveButtons>();
        return set != nullptr ? set->gasButton.Get() : nullptr;
    }
    engine::DriveControl* Control(const char* path) {
        engine::GameObject* object = Object(path);
        return object != nullptr ? object->GetComponent<engine::DriveControl>() : nullptr;
    }

    // What the player sees and drives with under SCHEME (0 buttons and pedal, 1 wheel).
    void ExpectScheme(int scheme, const std::string& label) {
        const bool buttons = scheme == 0;
        EXPECT_EQ(Mode(),
                  buttons ? MobileInputMode::TouchScreenButtons : MobileInputMode::SteeringWheel)
            << label;
        EXPECT_EQ(Shown(kButtonsScheme), buttons) << label;
        EXPECT_EQ(Shown(kWheelScheme), !buttons) << label;
        EXPECT_EQ(Shown(kPedal), buttons) << label;
        EXPECT_EQ(Shown(kWheelGas), !buttons) << label;
        // Pointers are compared, so the gas must be this very control and not just one of the same
        // kind.
        EXPECT_EQ(Gas(), Control(buttons ? kPedal : kWheelGas)) << label;
        EXPECT_EQ(Shown("TestCanvas/DriveControls/Left"), buttons) << label;
        EXPECT_EQ(Shown("TestCanvas/DriveControls/SteeringWheel"), !buttons) << label;
    }
};

TEST_F(ControlSchemes, AbsentKeyGivesTheSteeringWheelWithThePedalHidden) {
    // Starting from the buttons mode makes the wheel mode below a result of the load and not a
    // leftover.
    ASSERT_TRUE(LoadControls(MobileInputMode::TouchScreenButtons)) << refused;
    EXPECT_FALSE(prefs.HasKey("TControls")) << "only a choice writes the key";
    ExpectScheme(1, "absent");
}

TEST_F(ControlSchemes, StoredSchemeIsAppliedWhenSwitchedOn) {
    for (int stored : {0, 1}) {
        // Each stored scheme is loaded over both modes, so it is checked once where the mode must
        // change and once where it already fits.
        for (MobileInputMode before :
             {MobileInputMode::TouchScreenButtons, MobileInputMode::SteeringWheel}) {
            prefs.SetInt("TControls", stored);
            ASSERT_TRUE(LoadControls(before)) << refused;
            ExpectScheme(stored, "stored " + std::to_string(stored));
        }
    }
}

// Each press clicks, reports "ChangeControls", stores the other scheme and applies it; the
// second press brings the first scheme back.
TEST_F(ControlSchemes, PressingTwiceReturnsToTheFirstScheme) {
    for (int first : {1, 0}) {
        prefs.SetInt("TControls", first);
        ASSERT_TRUE(LoadControls()) << refused;
        for (int press = 1; press <= 2; ++press) {
            // From scheme 1 the first press expects 0 and the second expects 1 again.
            const int expected = press == 1 ? 1 - first : first;
            const std::string label =
                "from " + std::to_string(first) + ", press " + std::to_string(press);
            // The list is emptied before each press so that exactly one request can be expected
            // after it.
            sdk.haptics->requests.clear();
            engine::LogCapture log;
            // The button to tap is that of the scheme in force before the press. With first 1,
            // press 1 taps the wheel's button and press 2 the buttons' one.
            ASSERT_TRUE(player.Tap(first == (press == 1 ? 0 : 1) ? kButtonsScheme : kWheelScheme));
            run->Step();
            // The fallback of -1 is no scheme, so a missing key cannot pass for a stored 0.
            EXPECT_EQ(prefs.GetInt("TControls", -1), expected) << label;
            ExpectScheme(expected, label);
            EXPECT_EQ(log.Count("ChangeControls"), 1) << label;
            ASSERT_EQ(sdk.haptics->requests.size(), 1u) << label;
            EXPECT_EQ(sdk.haptics->requests[0].preset, HapticPreset::SoftImpact) << label;
            auto* click = Object("Sound/Click")->GetComponent<engine::AudioSource>();
            EXPECT_TRUE(click->IsPlaying()) << label;
        }
    }
}

// A stored value that is no scheme leaves the input mode as it is, says so once, shows the
// button of the mode in force and drives with the wheel's gas; a press stores scheme 0.
TEST_F(ControlSchemes, BadStoredValueChangesNoModeAndAPressRepairsIt) {
    struct Case {
        const char* name;
        std::function<void(engine::PlayerPrefs&)> store;
    };
    // The decimal 1.0 equals scheme 1 in value but is stored as a float, and it is still expected
    // to count as bad.
    const Case cases[] = {
        {"2", [](engine::PlayerPrefs& p) { p.SetInt("TControls", 2); }},
        {"-1", [](engine::PlayerPrefs& p) { p.SetInt("TControls", -1); }},
        {"text", [](engine::PlayerPrefs& p) { p.SetString("TControls", "wheel"); }},
        {"decimal", [](engine::PlayerPrefs& p) { p.SetFloat("TControls", 1.0f); }},
    };
    for (const Case& c : cases) {
        for (MobileInputMode before :
             {MobileInputMode::TouchScreenButtons, MobileInputMode::SteeringWheel}) {
            const bool buttonsMode = before == MobileInputMode::TouchScreenButtons;
            c.store(prefs);
            // The capture starts before loading because the complaint is logged while the scene
            // loads.
            engine::LogCapture log;
            ASSERT_TRUE(LoadControls(before)) << refused;
            EXPECT_EQ(log.Count("\"TControls\" holds"), 1) << c.name;
            EXPECT_EQ(Mode(), before) << c.name;
            EXPECT_EQ(Shown(kButtonsScheme), buttonsMode) << c.name;
            EXPECT_EQ(Shown(kWheelScheme), !buttonsMode) << c.name;
            EXPECT_FALSE(Shown(kPedal)) << c.name;
            // The gas is the wheel's even when the buttons mode is in force, so mode and controls
            // may disagree until the press.
            EXPECT_EQ(Gas(), Control(kWheelGas)) << c.name;
            ASSERT_TRUE(player.Tap(buttonsMode ? kButtonsScheme : kWheelScheme)) << c.name;
            run->Step();
            // Both modes lead to 0. This is no plain switch to the other scheme, since a press on
            // the buttons' own scheme also stores 0.
            EXPECT_EQ(prefs.GetInt("TControls", -1), 0) << c.name;
            ExpectScheme(0, std::string(c.name) + " after a press");
        }
    }
}

// The drive_test ground carries the button too, wired to its own driving controls.
TEST_F(ControlSchemes, DriveTestGroundSwitchesItsControls) {
    // The scene file has to be in the test's own asset folder before LoadScene asks for it by
    // name.
    std::filesystem::copy_file(std::string(CQ_ASSETS_DIR) + "/scenes/drive_test.json",
                               assets.Dir() + "/scenes/drive_test.json");
    StartWith();
    run->scenes.LoadScene("drive_test");
    run->Step(2);
    ASSERT_EQ(refused, "");
    // No scheme was stored, so the wheel is in force, and the tap below must go to the wheel's
    // button.
    ExpectScheme(1, "drive_test");
    ASSERT_TRUE(player.Tap(kWheelScheme));
    run->Step();
    ExpectScheme(0, "drive_test after a press");
}

}  // namespace
