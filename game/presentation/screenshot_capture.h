// ScreenshotCapture: the developer's screenshot button. Pictures go under the user's data
// folder (where the preference store lives), in folderPath/WIDTHxHEIGHT/, named
// screenshotFileName + the local time (yyyy-MM-dd_HH-mm-ss); a second picture in the same
// second gets _2, _3... so none is overwritten. The render module writes the file at the end
// of the frame and logs "Screenshot saved to: FILE".
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {
class Engine;
}

namespace game {

class ScreenshotCapture : public engine::Behaviour {
  public:
    static constexpr int kMaxResolutionMultiplier = 8;

    std::string folderPath = "Screenshots";  // inside the user's data folder
    std::string screenshotFileName = "screenshot_";
    int resolutionMultiplier = 1;  // the picture is this many times the screen's pixels

    void Start() override;

    void CaptureScreenshot();
    // The same with the time stamp of LOCALTIME. Returns the file that will be written, or
    // "" when the capture could not be asked for (the reason is logged).
    std::string CaptureScreenshotAt(const std::tm& localTime);

    // The folder the preference store lives in: the open store's, else the default one's.
    static std::optional<std::filesystem::path> UserDataFolder(const engine::Engine& engine,
                                                               std::string* error);
    // Why TEXT cannot be a path inside the data folder (absolute, or going up with ".."),
    // or "" when it can.
    static std::string EscapeProblem(std::string_view text);

    static void Reflect(engine::Reflector<ScreenshotCapture>& r);
    static void Validate(const ScreenshotCapture& capture, engine::FieldProblems& problems);

  private:
    std::optional<std::filesystem::path> Folder();  // data folder / folderPath, or logs why not
};

}  // namespace game
