// Screenshots under the user's data folder, never overwriting one another.
#include "game/presentation/screenshot_capture.h"

#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_location.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "game/data/game_run.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// The last picture's name without its suffix and how many were taken under it: the file of
// the one before is only written at the end of the frame, so the disk cannot tell yet.
struct LastCapture {
    std::string base;
    // Holds the last number used, which also counts numbers skipped because their files were
    // already on disk.
    int count = 0;
};
LastCapture lastCapture;

// Forgetting the last picture costs nothing once its file is written: numbering starts from 1
// again and the disk check in CaptureScreenshotAt skips the names in use.
const bool kResetHooked = GameRun::AddResetHook([] { lastCapture = {}; });

// create_directories also returns false for a folder that already exists, so is_directory decides
// instead. When neither call sets an error code and the path is still no folder, the message says
// a file is in the way.
bool MakeFolder(const fs::path& folder, std::string* error) {
    std::error_code failure;
    fs::create_directories(folder, failure);
    if (!failure && fs::is_directory(folder, failure))
        return true;
    *error = "cannot create the screenshot folder '" + folder.string() + "' (" +
             (failure ? failure.message() : std::string("a file of that name is in the way")) +
             "); make the user's data folder writable";
    return false;
}

std::string Stamp(const std::tm& localTime) {
    // The stamp takes 19 characters plus the terminator for a four-digit year, so 32 is enough.
    // strftime returns 0 when the text does not fit, which would give an empty stamp.
    char text[32];
    size_t length = std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &localTime);
    return std::string(text, length);
}

}  // namespace

std::optional<fs::path> ScreenshotCapture::UserDataFolder(const engine::Engine& engine,
                                                          std::string* error) {
    const engine::PlayerPrefs* prefs = engine.prefs;
    // A store held in memory has no folder, so it is treated like a closed one and the default
    // location is used.
    if (prefs != nullptr && prefs->IsOpen() && prefs->Path() != engine::PlayerPrefs::kInMemory) {
        std::error_code failure;
        // Made absolute first because a bare relative file name has an empty parent path, which
        // would lose the folder.
        fs::path store = fs::absolute(prefs->Path(), failure);
        if (!failure)
            return store.parent_path();
    }
    std::optional<std::string> store = engine::DefaultPrefsPath(error);
    if (!store)
        return std::nullopt;
    return fs::path(*store).parent_path();
}

// The backslash and slash tests stand beside the path queries because a POSIX path treats a
// leading backslash as an ordinary character. has_root_path also catches a Windows path such as
// "C:shots", which has a drive but is not absolute.
std::string ScreenshotCapture::EscapeProblem(std::string_view text) {
    fs::path path{std::string(text)};
    if (path.is_absolute() || path.has_root_path() || text.starts_with('/') ||
        text.starts_with('\\'))
        return "\"" + std::string(text) +
               "\" is an absolute path; give a path inside the user's data folder";
    size_t start = 0;
    // Walks the text segment by segment, splitting at either kind of slash. For "a/../b" the
    // segments are "a" (0 to 1) and ".." (2 to 4), and the second is refused. A name such as
    // "v..2" passes, since only a whole segment counts. Empty text gives one empty segment and is
    // accepted.
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (text.substr(start, end - start) == "..")
            return "\"" + std::string(text) +
                   "\" goes up out of the user's data folder with \"..\"; give a path inside it";
        start = end + 1;
    }
    return "";
}

std::optional<fs::path> ScreenshotCapture::Folder() {
    std::string error;
    std::optional<fs::path> data = UserDataFolder(GetEngine(), &error);
    if (!data) {
        Debug::LogError("ScreenshotCapture on '" + gameObject->Path() + "': " + error);
        return std::nullopt;
    }
    // Joining with an absolute right-hand path would discard the data folder, which is why
    // Validate reports such a folderPath. The folder is only named here; MakeFolder creates it.
    return *data / folderPath;
}

// Creating the folder early brings a problem to the log before the first picture is wanted. A
// failure stops nothing, because each capture makes its own folder again.
void ScreenshotCapture::Start() {
    std::optional<fs::path> folder = Folder();
    std::string error;
    if (folder && !MakeFolder(*folder, &error))
        Debug::LogError("ScreenshotCapture on '" + gameObject->Path() + "': " + error);
}

void ScreenshotCapture::CaptureScreenshot() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CaptureScreenshotAt(local);
}

std::string ScreenshotCapture::CaptureScreenshotAt(const std::tm& localTime) {
    engine::Engine& run = GetEngine();
    std::string where = "ScreenshotCapture on '" + gameObject->Path() + "': ";
    auto* render = run.GetModule<engine::RenderModule>();
    engine::Camera* camera = engine::Camera::Main(run);
    // Both are checked before the disk is touched, so a capture that cannot happen leaves no empty
    // size folder behind.
    if (render == nullptr || camera == nullptr) {
        Debug::LogError(where +
                        (render == nullptr ? "this run draws nothing"
                                           : "there is no main camera to take the "
                                             "picture's size from") +
                        "; no screenshot taken");
        return "";
    }
    std::optional<fs::path> root = Folder();
    if (!root)
        return "";
    // Named after the camera's own pixels, before resolutionMultiplier: with a 1920x1080 camera,
    // pictures taken at multiplier 2 also land in "1920x1080".
    fs::path folder =
        *root / engine::Format("{0}x{1}", camera->PixelWidth(), camera->PixelHeight());
    std::string error;
    if (!MakeFolder(folder, &error)) {
        Debug::LogError(where + error);
        return "";
    }
    std::string base = (folder / (screenshotFileName + Stamp(localTime))).string();
    // Three captures within one second in an empty folder get 1, 2 and 3, so the files end in
    // ".png", "_2.png" and "_3.png". A new second or another size changes base and starts again at
    // 1.
    int number = base == lastCapture.base ? lastCapture.count + 1 : 1;
    auto fileOf = [&base](int n) {
        return n == 1 ? base + ".png" : engine::Format("{0}_{1}.png", base, n);
    };
    std::error_code failure;
    // Steps over files already on disk, such as those of an earlier run. With the plain name and
    // "_2" present, number becomes 3, and the next capture in that second starts at 4. A failed
    // query returns false and ends the loop instead of throwing.
    while (fs::exists(fileOf(number), failure))
        ++number;
    lastCapture = {base, number};
    std::string file = fileOf(number);
    render->CaptureScreenshot(file, resolutionMultiplier);
    return file;
}

void ScreenshotCapture::Reflect(engine::Reflector<ScreenshotCapture>& r) {
    r.Field("folderPath", &ScreenshotCapture::folderPath)
        .Field("screenshotFileName", &ScreenshotCapture::screenshotFileName)
        .Field("resolutionMultiplier", &ScreenshotCapture::resolutionMultiplier)
        .Method("CaptureScreenshot", &ScreenshotCapture::CaptureScreenshot)
        .Check(&ScreenshotCapture::Validate);
}

void ScreenshotCapture::Validate(const ScreenshotCapture& capture,
                                 engine::FieldProblems& problems) {
    problems.AddIfAny("folderPath", EscapeProblem(capture.folderPath));
    // Separators are handled first with their own message, so EscapeProblem is left to catch a
    // bare ".." or a drive prefix.
    if (capture.screenshotFileName.find_first_of("/\\") != std::string::npos)
        problems.Add("screenshotFileName",
                     "\"" + capture.screenshotFileName +
                         "\" holds a folder separator; give a bare file name and put the "
                         "folder in folderPath");
    else
        problems.AddIfAny("screenshotFileName", EscapeProblem(capture.screenshotFileName));
    if (capture.resolutionMultiplier < 1 || capture.resolutionMultiplier > kMaxResolutionMultiplier)
        problems.Add("resolutionMultiplier",
                     engine::Format("{0} is out of range; give 1 to {1} (times the screen's "
                                    "pixels)",
                                    capture.resolutionMultiplier, kMaxResolutionMultiplier));
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::ScreenshotCapture)
