// Named sounds, the sound and haptics switches and the continuous haptic, on the engine's
// audio (null device) and the recording haptics stand-in.
#include <gtest/gtest.h>

#include "engine/audio/audio_module.h"
#include "engine/audio/null_audio_device.h"
#include "engine/data/check_data.h"
#include "engine/platform/asset_name_resolver.h"
#include "engine/platform/sdk/test_sdk.h"
#include "game/flow/game_manager.h"
#include "game/presentation/miral_haptic_feed_back.h"
#include "game/presentation/sound_manager.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::sdk::HapticPreset;
using engine::sdk::HapticRequest;
using game::Miral_HapticFeedBack;
using game::SoundManager;

// Plays named sounds and haptics through one small scene and reads the outcome from the null
// device's play history, the recorded haptic requests and the stored preferences. The manager
// reads its switches in its first frame, so stored values are set before the scene loads and
// sounds are played after it. A played sound starts in a later frame at the earliest, which is why
// a step stands between a play and its check, while haptic requests are recorded at once. The
// switches and the flag for a running continuous haptic are static, so they belong to no single
// manager object. Two entries share the name Hit on purpose, so that one play has two sources to
// start.
constexpr const char* kSoundScene = R"({"objects": [
    {"id": "sound", "name": "SoundManager", "components": [
        {"type": "SoundManager", "sounds": [
            {"name": "Click", "clip": "button_click"},
            {"name": "Hit", "clip": "hit", "volume": 0.5},
            {"name": "Hit", "clip": "blast"},
            {"name": "Engine", "clip": "engine_loop", "loop": true, "priority": 40}]},
        {"type": "Miral_HapticFeedBack"}]}]})";

class SoundAndHaptics : public gametest::GameTest {
  public:
    engine::sdk::TestSdk sdk;
    engine::AudioModule* audio = nullptr;

    SoundAndHaptics() {
        WriteScene("sounds", kSoundScene);
        audio = &run->AddModule<engine::AudioModule>();
        sdk.Install(*run);
        StartWith();
    }
    engine::NullAudioDevice& Device() { return *audio->NullDevice(); }
    // Names of the clips started so far, in order.
    std::vector<std::string> Played() {
        // One name per start, so a clip that was started twice is listed twice.
        std::vector<std::string> names;
        for (const engine::PlayRecord& record : Device().History())
            names.push_back(record.clip->name);
        return names;
    }
    // Loads the sound scene and runs its first frame (the switches are read then).
    void LoadSounds(engine::LoadSceneMode mode = engine::LoadSceneMode::Single) {
        run->scenes.LoadScene("sounds", mode);
        run->Step();
    }
    // A reference to the live list: it grows as requests come in, and the tests rely on its order.
    const std::vector<HapticRequest>& Haptics() { return sdk.haptics->requests; }
};

TEST_F(SoundAndHaptics, BuildsOneSilentSourcePerListedSound) {
    LoadSounds();
    engine::GameObject* manager = run->Find("SoundManager");
    ASSERT_NE(manager, nullptr);
    // One child per list entry and not per name: the two Hit entries get a child each, which makes
    // four, and Engine is at index 3.
    ASSERT_EQ(manager->transform->ChildCount(), 4);
    engine::GameObject* engineSound = manager->transform->GetChild(3)->gameObject;
    EXPECT_EQ(engineSound->Name(), "Engine");
    auto* source = engineSound->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->priority, 40);
    EXPECT_FLOAT_EQ(source->volume, 0.75f);  // the list's default
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundAndHaptics, TheDataCheckRefusesAListedSoundWithNoClip) {
    std::string scene = kSoundScene;
    // The 7 characters replaced are the five letters of the clip name and its two quotes.
    // Searching with the quotes matches the whole value only.
    scene.replace(scene.find("\"blast\""), 7, "\"blsat\"");
    WriteScene("sounds", scene);
    assets.Write("build.json", R"({"scenes": ["main", "garage", "sounds"]})");
    engine::DataCheckResult result =
        engine::CheckAllData(*run, engine::AssetNameResolver(run->AssetsDir()));
    // Exactly one problem also shows that the other three clips are known. The misspelled entry is
    // third in the list, hence sounds[2] in the message.
    ASSERT_EQ(result.problems.size(), 1u) << ::testing::PrintToString(result.problems);
    EXPECT_NE(result.problems[0].find("scenes/sounds.json: object 'SoundManager', "
                                      "SoundManager.sounds[2].clip: unknown sound 'blsat' "
                                      "(did you mean: blast"),
              std::string::npos)
        << result.problems[0];
}

TEST_F(SoundAndHaptics, FreshInstallHasSoundOnFromTheFirstFrame) {
    engine::GameObject* holder = run->CreateGameObject("Sound");
    // The object is inactive while the component is added, so the sound list is filled before the
    // manager wakes and builds its sources from it.
    holder->SetActive(false);
    auto* manager = holder->AddComponent<SoundManager>();
    manager->sounds = {game::Sound{"Click", engine::AudioClipRef("button_click")}};
    holder->SetActive(true);  // wakes: the sources exist, the switches are not read yet
    EXPECT_FALSE(SoundManager::CanPlaySound);
    EXPECT_FALSE(SoundManager::CanPlayHaptic);
    SoundManager::Play("Click");  // skipped, not queued
    // Three frames give a queued click time to show up; the history checked below stays empty.
    run->Step(3);
    EXPECT_TRUE(SoundManager::CanPlaySound);
    EXPECT_TRUE(SoundManager::CanPlayHaptic);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    // Sound is on because no value is stored, and reading the switch does not write one.
    EXPECT_FALSE(prefs.HasKey("SoundState"));
    EXPECT_TRUE(Played().empty());
    SoundManager::Play("Click");
    run->Step();
    EXPECT_EQ(Played(), (std::vector<std::string>{"button_click"}));
}

TEST_F(SoundAndHaptics, SoundSwitchOffStoresOneSilencesAndSkipsPlays) {
    LoadSounds();
    // Each call flips the switch. The stored number is 1 for off and 0 for on, so a fresh install
    // goes to 1 here and back to 0 on the second call.
    SoundManager::SetSoundState();
    // The fallback of -1 tells a key that was never written from a stored 0 or 1.
    EXPECT_EQ(prefs.GetInt("SoundState", -1), 1);
    EXPECT_FALSE(SoundManager::CanPlaySound);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.0f);
    SoundManager::Play("Click");
    run->Step(3);
    EXPECT_TRUE(Played().empty());

    SoundManager::SetSoundState();
    EXPECT_EQ(prefs.GetInt("SoundState", -1), 0);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
}

TEST_F(SoundAndHaptics, StoredSwitchValuesOtherThanZeroMeanOffAndToggleToOn) {
    // Any value but 0 counts as off, negative ones included. Toggling does not work on the number
    // itself: 5 and -2 both become 0.
    prefs.SetInt("SoundState", 5);
    prefs.SetInt("HapticState", -2);
    LoadSounds();
    EXPECT_FALSE(SoundManager::CanPlaySound);
    EXPECT_FALSE(SoundManager::CanPlayHaptic);
    SoundManager::SetSoundState();
    SoundManager::SetHapticState();
    EXPECT_EQ(prefs.GetInt("SoundState", -1), 0);
    EXPECT_EQ(prefs.GetInt("HapticState", -1), 0);
    EXPECT_TRUE(SoundManager::CanPlaySound);
    EXPECT_TRUE(SoundManager::CanPlayHaptic);
}

TEST_F(SoundAndHaptics, TogglesNeedAManager) {
    // No scene with a manager is loaded here, so the calls must return without storing anything.
    SoundManager::SetSoundState();
    SoundManager::SetHapticState();
    EXPECT_FALSE(prefs.HasKey("SoundState"));
    EXPECT_FALSE(prefs.HasKey("HapticState"));
}

TEST_F(SoundAndHaptics, PlayStartsEverySourceOfThatNameAfterItsDelay) {
    LoadSounds();
    // Starts both Hit entries, each with its own clip, after the same half second.
    SoundManager::Play("Hit", 0.5f);
    SoundManager::Play("hit");  // names are case-sensitive
    SoundManager::Play("Click", 0);
    EXPECT_TRUE(Played().empty()) << "a zero delay still waits for the next frame";
    run->Step();
    EXPECT_EQ(Played(), (std::vector<std::string>{"button_click"}));
    // One frame and 0.35 s have passed, which is short of the 0.5 s delay. The next 0.2 s bring it
    // to more than 0.55 s, and both Hit clips start in list order.
    run->RunSeconds(0.35f);
    EXPECT_EQ(Played().size(), 1u);
    run->RunSeconds(0.2f);
    EXPECT_EQ(Played(), (std::vector<std::string>{"button_click", "hit", "blast"}));
}

TEST_F(SoundAndHaptics, StopEndsThatSoundAfterItsDelay) {
    LoadSounds();
    SoundManager::Play("Engine");
    run->Step();
    auto* engineSound = run->Find("SoundManager/Engine")->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(engineSound->IsPlaying());
    // With a delay of 0.3 s the sound still plays after 0.2 s and has ended after 0.4 s. The
    // source loops, so it would not fall silent by itself.
    SoundManager::Instance()->Stop("Engine", 0.3f);
    run->RunSeconds(0.2f);
    EXPECT_TRUE(engineSound->IsPlaying());
    run->RunSeconds(0.2f);
    EXPECT_FALSE(engineSound->IsPlaying());

    SoundManager::Play("Engine");
    run->Step();
    // Unlike Stop with a delay, this takes effect within the call: the check follows without a
    // frame in between.
    SoundManager::Instance()->StopAllAudios();
    EXPECT_FALSE(engineSound->IsPlaying());
}

TEST_F(SoundAndHaptics, SourcesOfAnUnloadedManagerAreSkipped) {
    // Additive loading leaves two managers alive at once, each with its own Click source.
    // Unloading one must not leave its sources behind for Play to use, nor clear the instance that
    // the other one now provides.
    LoadMainScene();  // stays loaded while the sound scene comes, comes again and goes
    LoadSounds(engine::LoadSceneMode::Additive);
    LoadSounds(engine::LoadSceneMode::Additive);
    run->scenes.UnloadSceneAsync("sounds");  // the first of the two
    run->Step();
    ASSERT_NE(SoundManager::Instance(), nullptr);
    SoundManager::Play("Click");
    run->Step();
    EXPECT_EQ(Played(), (std::vector<std::string>{"button_click"}))
        << "only the live manager's source plays";
}

TEST_F(SoundAndHaptics, ButtonClickWithoutAManagerDoesNothing) {
    // Both switches are forced on, so the missing manager is the only thing left that can keep the
    // click silent.
    SoundManager::CanPlaySound = true;  // as if an earlier manager had switched it on
    SoundManager::CanPlayHaptic = true;
    SoundManager::ButtonClick();
    run->Step(2);
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(Haptics().empty());
}

TEST_F(SoundAndHaptics, ButtonClickPlaysTheClickAndASoftPulse) {
    LoadSounds();
    SoundManager::ButtonClick();
    run->Step();
    EXPECT_EQ(Played(), (std::vector<std::string>{"button_click"}));
    // The pulse is already recorded, and exactly one is made per click.
    ASSERT_EQ(Haptics().size(), 1u);
    EXPECT_EQ(Haptics()[0].kind, HapticRequest::Kind::Pulse);
    EXPECT_EQ(Haptics()[0].preset, HapticPreset::SoftImpact);
}

TEST_F(SoundAndHaptics, HapticsSwitchOffSilencesPulses) {
    LoadSounds();
    SoundManager::SetHapticState();
    EXPECT_EQ(prefs.GetInt("HapticState", -1), 1);
    // This request is dropped, not kept for later: once haptics are on again, the warning pulse is
    // the only one in the list.
    Miral_HapticFeedBack::GenerateVibration(HapticPreset::Failure);
    SoundManager::ButtonClick();
    EXPECT_TRUE(Haptics().empty());
    SoundManager::SetHapticState();
    Miral_HapticFeedBack::GenerateVibration(HapticPreset::Warning);
    ASSERT_EQ(Haptics().size(), 1u);
    EXPECT_EQ(Haptics()[0].preset, HapticPreset::Warning);
}

TEST_F(SoundAndHaptics, ContinuousHapticPlaysOnceUntilStopped) {
    LoadSounds();
    Miral_HapticFeedBack::StartContinousHaptic();
    Miral_HapticFeedBack::StartContinousHaptic(0.9f);  // blocked: one is running
    ASSERT_EQ(Haptics().size(), 1u);
    EXPECT_EQ(Haptics()[0].kind, HapticRequest::Kind::Continuous);
    // The values used when the start is called without arguments. The blocked second call asked
    // for 0.9, so 0.2 also shows that it did not change the running haptic.
    EXPECT_FLOAT_EQ(Haptics()[0].pattern.intensity, 0.2f);
    EXPECT_FLOAT_EQ(Haptics()[0].pattern.sharpness, 0.2f);
    EXPECT_FLOAT_EQ(Haptics()[0].pattern.duration, 100.0f);
    EXPECT_EQ(Haptics()[0].pattern.fallback, HapticPreset::SoftImpact);

    Miral_HapticFeedBack::StopContinousHaptic();
    EXPECT_FALSE(Miral_HapticFeedBack::continuosHapticStart);
    Miral_HapticFeedBack::StartContinousHaptic(0.9f);
    // The three requests are the first start, the stop and the second start. The blocked call left
    // no request.
    ASSERT_EQ(Haptics().size(), 3u);
    EXPECT_EQ(Haptics()[1].kind, HapticRequest::Kind::Stop);
    EXPECT_FLOAT_EQ(Haptics()[2].pattern.intensity, 0.9f);
}

TEST_F(SoundAndHaptics, ContinuousStartWithHapticsOffStillBlocksUntilStop) {
    prefs.SetInt("HapticState", 1);
    LoadSounds();
    Miral_HapticFeedBack::StartContinousHaptic();
    EXPECT_TRUE(Haptics().empty());
    // The flag is set even though nothing was sent to the device, so it means that a start was
    // asked for, not that the phone is vibrating.
    EXPECT_TRUE(Miral_HapticFeedBack::continuosHapticStart);

    SoundManager::SetHapticState();  // on again
    Miral_HapticFeedBack::StartContinousHaptic();
    EXPECT_TRUE(Haptics().empty()) << "the earlier start still blocks";

    Miral_HapticFeedBack::StopContinousHaptic();
    Miral_HapticFeedBack::StartContinousHaptic();
    // The first of the two requests is the stop, which is sent although no haptic ever ran. The
    // second is the start it made room for.
    ASSERT_EQ(Haptics().size(), 2u);
    EXPECT_EQ(Haptics()[1].kind, HapticRequest::Kind::Continuous);
}

TEST_F(SoundAndHaptics, HidingTheMainSceneDressingStopsTheContinuousHaptic) {
    // The manager's field refers to the second object by its id, so there is a dressing to hide.
    WriteScene("main", R"({"objects": [{"id": "m", "name": "Managers", "components": [
        {"type": "GameManager", "_mainSceneThings": "d"}]}, {"id": "d", "name": "Dressing"}]})");
    LoadMainScene();
    // Additive, because a single load would unload the main scene and its GameManager with it.
    LoadSounds(engine::LoadSceneMode::Additive);
    Miral_HapticFeedBack::StartContinousHaptic();
    game::GameManager::Instance->EnableMainSceneThings(false);
    EXPECT_FALSE(Miral_HapticFeedBack::continuosHapticStart);
    // The start and the stop. Clearing the flag alone would not do: the device must be told to
    // stop as well.
    ASSERT_EQ(Haptics().size(), 2u);
    EXPECT_EQ(Haptics()[1].kind, HapticRequest::Kind::Stop);
}

}  // namespace
