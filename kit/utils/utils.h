// Utils: small platform and coordinate helpers of the kit.
//
// Platform: the desktop build answers as the Android build does (the desktop stands in for
// the Android phone the game ships on first); an iOS build answers `ios`. There is no editor
// build, so `editor` is never chosen.
#pragma once

#include <utility>

namespace Game::Scripts::Utils {

class Utils {
  public:
    enum class Platform { Android, IOS, Editor };

#if defined(__APPLE__) && defined(CQ_PLATFORM_IOS)
    static constexpr Platform BuildPlatform = Platform::IOS;
#else
    static constexpr Platform BuildPlatform = Platform::Android;
#endif

    template <class T>
    static T PlatformDefinedValue(T android, T ios, T editor) {
        if constexpr (BuildPlatform == Platform::IOS)
            return std::move(ios);
        else if constexpr (BuildPlatform == Platform::Editor)
            return std::move(editor);
        else
            return std::move(android);
    }
};

}  // namespace Game::Scripts::Utils
