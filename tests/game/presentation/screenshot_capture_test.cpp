// Developer screenshots: where they go, that none overwrites another, and the data the
// loader refuses.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_module.h"
#include "game/presentation/screenshot_capture.h"
#include "tests/engine/render/gl_context.h"
#include "tests/support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using game::ScreenshotCapture;

// Builds a fixed local time, so that file names can be written out in full in the checks. The day
// is the same in all of them and just the clock time varies: At(5, 6, 7) ends a name in 05-06-07,
// with the zeros padded in.
std::tm At(int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    // Months count from zero in std::tm, so 2 gives the 03 seen in the file names. The day of the
    // month counts from one.
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

std::string Logged(const engine::LogCapture& log) {
    std::string text;
    for (const engine::LogLine& line : log.lines)
        text += line.text + "\n";
    return text;
}

// A run that draws offscreen at 54 x 117 pixels, its preference store in DATA.
class Screenshots : public ::testing::Test {
  public:
    // Brings the pieces up in the order they lean on each other: the window, the preference store,
    // the engine that borrows the store, then the renderer. A failed ASSERT leaves the rest
    // unmade, which TearDown has to cope with.
    void SetUp() override {
        // The window is deliberately unlike the 54 x 117 screen, so a picture of the right size
        // cannot have taken it from the window.
        window = cqtest::OpenTestWindow(16, 16);
        ASSERT_NE(window, nullptr);
        std::string error;
        // The store sits directly in the data folder, and the tests expect the pictures under that
        // same folder.
        ASSERT_TRUE(prefs.Open((data / "prefs.db").string(), &error)) << error;
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        run = std::make_unique<engine::Engine>(settings);
        // The engine holds a plain pointer to the fixture's store, so the store has to stay open
        // until the engine is gone.
        run->prefs = &prefs;
        run->input.screenSize = {54, 117};
        render = &run->GetOrAddModule<engine::RenderModule>();
        ASSERT_TRUE(render->StartRenderer({}, &error)) << error;
        // Frames are not drawn just because they are stepped, so a picture in these tests comes
        // from the capture asking for one.
        render->SetDrawEveryFrame(false);
    }
    // Takes things down in reverse: the scenes and the renderer go while the window still exists,
    // the engine goes before the store it points to, and the folder is removed last, once the
    // store in it is closed.
    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT in SetUp failed, so the engine may not
        // have been made.
        if (run != nullptr) {
            run->scenes.UnloadAll();
            render->StopRenderer();
        }
        run.reset();
        prefs.Close();
        window.reset();
        fs::remove_all(home);
    }
    // Writes a scene with a main camera and one capture component, and steps its first frame. The
    // fields are spliced in right after the type, so they must start with a comma; an empty text
    // leaves the defaults. Returns null when the loader refuses the component, and otherwise a
    // pointer the scene owns.
    ScreenshotCapture* Load(const std::string& fields) {
        assets.Write("scenes/shots.json", R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"name": "Dev", "components": [{"type": "ScreenshotCapture")" +
                                              fields + "}]}]}");
        run->scenes.LoadScene("shots");
        run->Step();
        return run->FindObjectOfType<ScreenshotCapture>();
    }

    // Must be declared before the data folder, whose path is built from it: members are
    // initialised in order of declaration.
    fs::path home = cqtest::MakeTempDir("screenshots");
    fs::path data = home / "user data";
    cqtest::TempAssets assets;
    engine::PlayerPrefs prefs;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Engine> run;
    engine::RenderModule* render = nullptr;
    engine::LogCapture log;
};

TEST_F(Screenshots, PicturesGoUnderTheUsersDataFolderInAFolderOfTheScreenSize) {
    ScreenshotCapture* capture = Load(R"(, "folderPath": "Shots/dev")");
    ASSERT_NE(capture, nullptr) << Logged(log);
    EXPECT_TRUE(fs::is_directory(data / "Shots/dev")) << "made on the first frame";
    // The call returns the file name at once, but the picture is read back only after the next
    // step, which gives the frame a chance to be drawn and saved.
    std::string file = capture->CaptureScreenshotAt(At(5, 6, 7));
    EXPECT_EQ(file, (data / "Shots/dev/54x117/screenshot_2026-03-04_05-06-07.png").string());
    run->Step();
    engine::Bitmap picture;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(file, &picture, &error)) << error << "\n" << Logged(log);
    EXPECT_EQ(picture.width, 54);
    EXPECT_EQ(picture.height, 117);
    EXPECT_NE(Logged(log).find("Screenshot saved to: " + file), std::string::npos) << Logged(log);
    EXPECT_FALSE(fs::exists(fs::current_path() / "Shots")) << "nothing beside the working folder";
}

TEST_F(Screenshots, TheMultiplierScalesThePicture) {
    ScreenshotCapture* capture = Load(R"(, "resolutionMultiplier": 2)");
    ASSERT_NE(capture, nullptr) << Logged(log);
    std::string file = capture->CaptureScreenshotAt(At(10, 0, 0));
    run->Step();
    engine::Bitmap picture;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(file, &picture, &error)) << error;
    // Both sides are multiplied: 54 * 2 = 108 here and 117 * 2 = 234 below.
    EXPECT_EQ(picture.width, 108);
    EXPECT_EQ(picture.height, 234);
}

TEST_F(Screenshots, PicturesInTheSameSecondAreAllKept) {
    ScreenshotCapture* capture = Load("");
    ASSERT_NE(capture, nullptr) << Logged(log);
    fs::path folder = data / "Screenshots/54x117";
    // One from an earlier run already holds the name of the second 12:00:01.
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // first capture. Its content is plain text, not a PNG, which makes an overwrite easy to
    // notice.
    std::ofstream(folder / "screenshot_2026-03-04_12-00-01.png") << "earlier";
    // The first use of a second gets the plain name and later ones count from _2. At 12:00:01 the
    // plain name is already on disk, so that second begins with _2, and 12:00:02 starts afresh
    // with the plain name.
    struct Shot {
        std::tm when;
        const char* file;
    } shots[] = {
        {At(12, 0, 0), "screenshot_2026-03-04_12-00-00.png"},
        {At(12, 0, 0), "screenshot_2026-03-04_12-00-00_2.png"},
        {At(12, 0, 0), "screenshot_2026-03-04_12-00-00_3.png"},
        {At(12, 0, 1), "screenshot_2026-03-04_12-00-01_2.png"},
        {At(12, 0, 1), "screenshot_2026-03-04_12-00-01_3.png"},
        {At(12, 0, 2), "screenshot_2026-03-04_12-00-02.png"},
    };
    // All six are requested before a frame is stepped, so a name has to count as taken from the
    // moment it is handed out.
    for (const Shot& shot : shots)
        EXPECT_EQ(capture->CaptureScreenshotAt(shot.when), (folder / shot.file).string());
    run->Step();
    for (const Shot& shot : shots) {
        engine::Bitmap picture;
        std::string error;
        EXPECT_TRUE(engine::ReadPng((folder / shot.file).string(), &picture, &error))
            << shot.file << ": " << error;
    }
    std::ifstream earlier(folder / "screenshot_2026-03-04_12-00-01.png");
    std::string kept((std::istreambuf_iterator<char>(earlier)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "earlier");
}

TEST_F(Screenshots, PathsLeavingTheDataFolderAndMultipliersOutOfRangeAreRefused) {
    struct Case {
        const char* fields;
        const char* expected;
    } cases[] = {
        {R"(, "folderPath": "/tmp/shots")",
         "ScreenshotCapture.folderPath: \"/tmp/shots\" is an absolute path"},
        {R"(, "folderPath": "..")", "ScreenshotCapture.folderPath: \"..\" goes up out of"},
        {R"(, "folderPath": "shots/../../elsewhere")",
         "ScreenshotCapture.folderPath: \"shots/../../elsewhere\" goes up"},
        {R"(, "folderPath": "shots\\..\\..\\up")",
         "ScreenshotCapture.folderPath: \"shots\\..\\..\\up\" goes up"},
        {R"(, "screenshotFileName": "../shot_")",
         "ScreenshotCapture.screenshotFileName: \"../shot_\" holds a folder separator"},
        {R"(, "screenshotFileName": "/shot_")",
         "ScreenshotCapture.screenshotFileName: \"/shot_\" holds a folder separator"},
        {R"(, "resolutionMultiplier": 0)",
         "ScreenshotCapture.resolutionMultiplier: 0 is out of range; give 1 to 8"},
        {R"(, "resolutionMultiplier": 9)",
         "ScreenshotCapture.resolutionMultiplier: 9 is out of range"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        // Load rewrites the same scene file for each case. Null means that the component was left
        // out altogether, not created with a corrected value.
        EXPECT_EQ(Load(c.fields), nullptr) << c.fields;
        std::string text = Logged(log);
        // The message has to lead a scene author to the mistake, so the file, the object, the
        // field and the reason are all looked for.
        EXPECT_NE(text.find("shots.json"), std::string::npos) << c.fields << "\n" << text;
        EXPECT_NE(text.find("shots.json: object 'Dev', "), std::string::npos) << c.fields << "\n"
                                                                              << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.fields << "\n" << text;
    }
    EXPECT_FALSE(fs::exists("/tmp/shots"));
    // Where the third case would have landed: from the data folder into shots, back up once to the
    // data folder, and up again to its parent.
    EXPECT_FALSE(fs::exists(home / "elsewhere"));
}

TEST_F(Screenshots, ACaptureWithNoCameraSaysSoAndWritesNothing) {
    assets.Write("scenes/blind.json", R"({"objects": [
        {"name": "Dev", "components": [{"type": "ScreenshotCapture"}]}]})");
    run->scenes.LoadScene("blind");
    run->Step();
    auto* capture = run->FindObjectOfType<ScreenshotCapture>();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->CaptureScreenshotAt(At(1, 2, 3)), "");
    // A capture that had been queued in spite of the error would be written during this frame, so
    // the folder is checked after it.
    run->Step();
    EXPECT_NE(Logged(log).find("'Dev': there is no main camera"), std::string::npos) << Logged(log);
    // The folder itself exists because the component makes it on its first frame. Being empty also
    // rules out a leftover subfolder for the screen size.
    EXPECT_TRUE(fs::is_empty(data / "Screenshots"));
}

}  // namespace
