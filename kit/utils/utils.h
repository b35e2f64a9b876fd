// Utils: small platform and coordinate helpers of the kit.
//
// Platform: the desktop build answers as the Android build does (the desktop stands in for
// the Android phone the game ships on first); an iOS build answers `ios`. There is no editor
// build, so `editor` is never chosen.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <utility>

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace Game::Scripts::Utils {

class Utils {
  public:
    // POSITION seen by CAMERA as a point in CANVAS's local 2D space (origin at the root
    // canvas's pivot). A canvas without a rect transform gives (0, 0) with an error.
    static glm::vec2 WorldToCanvasPosition(const engine::Canvas& canvas,
                                           const engine::Camera& camera, glm::vec3 position);
    // POSITION seen by CAMERA in screen pixels from the top-left corner.
    static glm::vec2 WorldToCanvasPosition2(const engine::Camera& camera, glm::vec3 position);

    enum class Platform { Android, IOS, Editor };

#if defined(__APPLE__) && defined(CQ_PLATFORM_IOS)
    static constexpr Platform BuildPlatform = Platform::IOS;
#else
    static constexpr Platform BuildPlatform = Platform::Android;
#endif

    template <class T>
    static T PlatformDefinedValue(T android, T ios, T editor) {
        if constexpr (BuildPlatform == Platform::IOS)
            return ios;
        else if constexpr (BuildPlatform == Platform::Editor)
            return editor;
        else
            return android;
    }
};

}  // namespace Game::Scripts::Utils
